// The signal's rules for a list that changes while it is walked, its connections' lifetime, and its
// allocation-free emit. Allocation is counted (only while a counting scope is open) by the counting
// operator new of tests/support.
#include "engine/signal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/allocation_count.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using Heard = std::vector<std::string>;

using testsupport::AllocationCount;

// Slots that record their name, connected by name so a case can reach any connection.
struct Rig {
  Signal<int> signal;
  Heard heard;
  std::map<std::string, Connection> connections;

  void Add(const std::string& name) {
    connections[name] = signal.Connect([this, name](int) { heard.push_back(name); });
  }
  Heard Emit() {
    heard.clear();
    signal.Emit(0);
    return heard;
  }
};

// --- changes made while the signal is emitting ----------------------------------------------------

// A, B and C are connected in that order; B makes the change the first time it runs.
struct ChangeCase {
  const char* name;
  std::function<void(Rig&)> change;
  Heard during;  // what the emit in which B makes the change calls
  Heard after;   // what the next emit calls
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class SignalChangeDuringEmit : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(SignalChangeDuringEmit, AdditionsWaitForTheNextEmitAndRemovalsTakeEffectAtOnce) {
  const ChangeCase& c = GetParam();
  Rig rig;
  rig.Add("A");
  bool changed = false;
  rig.connections["B"] = rig.signal.Connect([&](int) {
    rig.heard.push_back("B");
    if (changed) return;
    changed = true;
    c.change(rig);
  });
  rig.Add("C");
  EXPECT_THAT(rig.Emit(), ElementsAreArray(c.during));
  EXPECT_THAT(rig.Emit(), ElementsAreArray(c.after));
  EXPECT_EQ(rig.signal.ConnectionCount(), c.after.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignalChangeDuringEmit,
    ::testing::Values(
        ChangeCase{
            "DisconnectALaterSlot", [](Rig& r) { r.connections["C"].Disconnect(); }, {"A", "B"}, {"A", "B"}},
        ChangeCase{"DisconnectAnEarlierSlot",
                   [](Rig& r) { r.connections["A"].Disconnect(); },
                   {"A", "B", "C"},
                   {"B", "C"}},
        ChangeCase{
            "DisconnectItself", [](Rig& r) { r.connections["B"].Disconnect(); }, {"A", "B", "C"}, {"A", "C"}},
        ChangeCase{
            "DestroyItsOwnConnection", [](Rig& r) { r.connections.erase("B"); }, {"A", "B", "C"}, {"A", "C"}},
        ChangeCase{
            "DestroyALaterConnection", [](Rig& r) { r.connections.erase("C"); }, {"A", "B"}, {"A", "B"}},
        ChangeCase{"ConnectANewSlot", [](Rig& r) { r.Add("D"); }, {"A", "B", "C"}, {"A", "B", "C", "D"}},
        ChangeCase{"ConnectAndDisconnectANewSlot",
                   [](Rig& r) {
                     r.Add("D");
                     r.connections["D"].Disconnect();
                   },
                   {"A", "B", "C"},
                   {"A", "B", "C"}},
        ChangeCase{"ReplaceItself", [](Rig& r) { r.Add("B"); }, {"A", "B", "C"}, {"A", "C", "B"}},
        ChangeCase{"ReplaceALaterSlot", [](Rig& r) { r.Add("C"); }, {"A", "B"}, {"A", "B", "C"}},
        ChangeCase{"DisconnectAll", [](Rig& r) { r.signal.DisconnectAll(); }, {"A", "B"}, {}},
        ChangeCase{"DisconnectAllThenConnect",
                   [](Rig& r) {
                     r.signal.DisconnectAll();
                     r.Add("D");
                   },
                   {"A", "B"},
                   {"D"}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// --- emits from inside a slot -----------------------------------------------------------------------

TEST(Signal, AnInnerEmitRunsThroughThenTheOuterOneGoesOn) {
  Rig rig;
  rig.Add("A");
  int depth = 0;
  rig.connections["B"] = rig.signal.Connect([&](int level) {
    rig.heard.push_back("B" + std::to_string(level));
    if (level == 0 && depth++ == 0) rig.signal.Emit(1);
  });
  rig.Add("C");
  EXPECT_THAT(rig.Emit(), ElementsAre("A", "B0", "A", "B1", "C", "C"));
}

TEST(Signal, NestedEmitsSeeEarlierAdditionsAndHonourEveryRemoval) {
  // B, in the outer emit: connects D, then emits again. The inner emit began after D was connected,
  // so it calls D; the outer one does not. In the inner emit B disconnects C, which neither emit
  // calls afterwards.
  Rig rig;
  rig.Add("A");
  rig.connections["B"] = rig.signal.Connect([&](int level) {
    rig.heard.push_back("B" + std::to_string(level));
    if (level == 0 && !rig.connections.contains("D")) {
      rig.Add("D");
      rig.signal.Emit(1);
    } else if (level == 1) {
      rig.connections["C"].Disconnect();
    }
  });
  rig.Add("C");
  EXPECT_THAT(rig.Emit(), ElementsAre("A", "B0", "A", "B1", "D"));
  EXPECT_THAT(rig.Emit(), ElementsAre("A", "B0", "D"));
}

TEST(Signal, ASlotMayEmitAnotherSignalThatEmitsThisOne) {
  Signal<> ping;
  Signal<> pong;
  Heard heard;
  int pings = 0;
  Connection a = ping.Connect([&] {
    heard.push_back("ping");
    if (++pings < 3) pong.Emit();
  });
  Connection b = pong.Connect([&] {
    heard.push_back("pong");
    ping.Emit();
  });
  ping.Emit();
  EXPECT_THAT(heard, ElementsAre("ping", "pong", "ping", "pong", "ping"));
}

// --- connections and lifetime -----------------------------------------------------------------------

TEST(Signal, AConnectionThatOutlivesItsSignalIsSafe) {
  Connection kept;
  Connection destroyedLater;
  {
    Signal<int> signal;
    kept = signal.Connect([](int) {});
    destroyedLater = signal.Connect([](int) {});
    EXPECT_TRUE(kept.IsConnected());
  }
  EXPECT_FALSE(kept.IsConnected());
  kept.Disconnect();
  kept.Disconnect();
  EXPECT_FALSE(kept.IsConnected());
  // destroyedLater is destroyed at the end of the test, long after its signal.
}

TEST(Signal, AMovedConnectionCarriesTheSlotAndTheMovedFromOneIsEmpty) {
  Rig rig;
  rig.Add("A");
  Connection moved = std::move(rig.connections["A"]);
  EXPECT_FALSE(rig.connections["A"].IsConnected());
  EXPECT_TRUE(moved.IsConnected());
  rig.connections["A"].Disconnect();  // the empty one disconnects nothing
  EXPECT_THAT(rig.Emit(), ElementsAre("A"));
  { const Connection last = std::move(moved); }  // destroyed: disconnects
  EXPECT_THAT(rig.Emit(), IsEmpty());
  EXPECT_EQ(rig.signal.ConnectionCount(), 0u);
}

TEST(Signal, AssigningOverALiveConnectionDisconnectsItsSlot) {
  Signal<> signal;
  Heard heard;
  Connection c = signal.Connect([&] { heard.push_back("old"); });
  Connection other = signal.Connect([&] { heard.push_back("other"); });
  c = signal.Connect([&] { heard.push_back("new"); });
  signal.Emit();
  EXPECT_THAT(heard, ElementsAre("other", "new"));
  c = std::move(c);  // self-assignment keeps the connection
  EXPECT_TRUE(c.IsConnected());
}

TEST(Signal, ConnectionsFollowAMovedSignal) {
  Heard heard;
  Signal<> first;
  Connection c = first.Connect([&] { heard.push_back("slot"); });
  Signal<> second = std::move(first);
  first.Emit();  // the moved-from signal is empty
  EXPECT_THAT(heard, IsEmpty());
  second.Emit();
  EXPECT_THAT(heard, ElementsAre("slot"));
  EXPECT_TRUE(c.IsConnected());
  c.Disconnect();
  EXPECT_FALSE(second.HasConnections());

  // A signal assigned over drops the slots it had.
  Connection d = second.Connect([&] { heard.push_back("dropped"); });
  second = Signal<>();
  EXPECT_FALSE(d.IsConnected());
}

TEST(Signal, AnEmptyCallableConnectsNothing) {
  Signal<int> signal;
  const Connection c = signal.Connect(nullptr);
  EXPECT_FALSE(c.IsConnected());
  EXPECT_FALSE(signal.HasConnections());
  signal.Emit(1);
}

// Sets a flag when the slot's callable (which holds it) is destroyed.
struct DeathFlag {
  bool* dead;
  explicit DeathFlag(bool* d) : dead(d) {}
  ~DeathFlag() {
    if (dead) *dead = true;
  }
};

TEST(Signal, ASlotThatDisconnectsItselfKeepsItsCapturesUntilTheEmitEnds) {
  Signal<> signal;
  Connection self;
  bool dead = false;
  bool deadWhileRunning = true;
  auto flag = std::make_shared<DeathFlag>(&dead);
  self = signal.Connect([&self, &dead, &deadWhileRunning, flag] {
    self.Disconnect();
    deadWhileRunning = dead;
  });
  flag.reset();  // the callable holds the only reference now
  signal.Emit();
  EXPECT_FALSE(deadWhileRunning);
  EXPECT_TRUE(dead);  // released once the emit ended
}

TEST(Signal, ASignalDestroyedByItsOwnSlotCallsNothingMore) {
  auto signal = std::make_unique<Signal<>>();
  Heard heard;
  Connection a = signal->Connect([&] {
    heard.push_back("a");
    signal.reset();
  });
  Connection b = signal->Connect([&] { heard.push_back("b"); });
  signal->Emit();
  EXPECT_THAT(heard, ElementsAre("a"));
  EXPECT_FALSE(a.IsConnected());
  EXPECT_FALSE(b.IsConnected());
}

TEST(Signal, ReleasingACallableMayDisconnectOthers) {
  // The slot's captured state disconnects another slot when it is destroyed: releasing one slot
  // leads to releasing the next, which must not disturb the release in progress.
  Signal<> signal;
  Heard heard;
  Connection other = signal.Connect([&] { heard.push_back("other"); });
  struct DisconnectOnDeath {
    Connection* target;
    ~DisconnectOnDeath() { target->Disconnect(); }
  };
  auto hook = std::make_shared<DisconnectOnDeath>(&other);
  Connection first = signal.Connect([hook] {});
  hook.reset();
  Connection last = signal.Connect([&] { heard.push_back("last"); });
  first.Disconnect();
  EXPECT_FALSE(other.IsConnected());
  signal.Emit();
  EXPECT_THAT(heard, ElementsAre("last"));
  EXPECT_EQ(signal.ConnectionCount(), 1u);
}

// --- allocation ------------------------------------------------------------------------------------

TEST(Signal, EmittingWithUnchangedConnectionsAllocatesNothing) {
  Signal<const std::string&, int> signal;
  size_t total = 0;
  std::vector<Connection> connections;
  size_t connectAllocations = 0;
  {
    AllocationCount counter;
    // Captures larger than any small-buffer optimisation, so each callable lives on the heap.
    for (int i = 0; i < 4; ++i) {
      const std::array<size_t, 8> weights{1, 2, 3, 4, 5, 6, 7, static_cast<size_t>(i)};
      connections.push_back(signal.Connect(
          [&total, weights](const std::string& s, int n) { total += s.size() * n + weights[7]; }));
    }
    connectAllocations = counter.count();
  }
  EXPECT_GT(connectAllocations, 0u);  // the counter sees the connections being made

  const std::string word = "a word too long for the small string buffer";
  signal.Emit(word, 1);  // warm
  size_t allocations = 0;
  {
    AllocationCount counter;
    for (int i = 0; i < 100; ++i) signal.Emit(word, 2);
    allocations = counter.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_EQ(total, 4 * word.size() + 6 + 100 * (4 * 2 * word.size() + 6));
}

}  // namespace
}  // namespace engine
