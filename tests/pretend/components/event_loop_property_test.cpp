// Random wirings of senders and receivers in a small scene, tapped through the engine's pointer
// dispatch. Each object holds an attachable whose filters answer one event with another; the wiring is
// random, loops included. Whatever the wiring, a tap must not crash; it logs exactly one warning when
// the events it starts can come back round, none otherwise; the loop the warning names is a chain of
// real answers; a tap that cannot loop delivers exactly the events the wiring says; and the next tap
// behaves the same.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/nesting_cap.h"
#include "pretend/components/ptd_scene_app.h"

namespace ptdtest {
namespace {

constexpr int kCases = 100;
constexpr int kStarter = -1;  // the tapped button, as a sender

struct Filter {
  bool internal = false;  // hears its own object's events (else every other object's)
  int fromObject = -2;    // the sender it waits for: an object, kStarter, or -2 for anyone
  int eventId = 0;
  int answer = 0;
};

// A random wiring, and what the router should do with it.
struct Wiring {
  int events = 0;
  std::vector<std::vector<Filter>> objects;  // each object's filters, in order

  static std::string Id(int e) { return "ev_" + std::to_string(e); }
  static std::string Name(int object) {
    return object == kStarter ? "Starter" : "O" + std::to_string(object);
  }
  static std::string SenderId(int object) {
    return object == kStarter ? "starter" : "o" + std::to_string(object);
  }

  static Wiring Random(unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    Wiring w;
    w.events = 2 + pick(4);
    w.objects.resize(static_cast<size_t>(2 + pick(3)));
    for (auto& filters : w.objects) {
      filters.resize(static_cast<size_t>(1 + pick(3)));
      for (Filter& f : filters) {
        f.internal = pick(5) == 0;
        // Half the filters take any sender, so that chains go on often enough to come round.
        const int from = pick(6);
        f.fromObject = from < 3 ? -2 : from == 3 ? kStarter : pick(static_cast<int>(w.objects.size()));
        f.eventId = pick(w.events);
        f.answer = pick(w.events);
      }
    }
    return w;
  }

  std::string SceneObjects() const {
    std::string out = Button("Starter", {0, -400}, SenderId(kStarter), Id(0));
    for (size_t o = 0; o < objects.size(); ++o) {
      std::string filters;
      for (const Filter& f : objects[o]) {
        const bool anyone = f.fromObject == -2;
        filters += std::string(filters.empty() ? "" : ", ") + R"({ "m_type": ")" +
                   (f.internal ? "Internal" : "Global") + R"(", "m_eventId": ")" + Id(f.eventId) +
                   R"(", "m_senderId": ")" + (anyone ? std::string() : SenderId(f.fromObject)) +
                   R"(", "m_compareSenderType": ")" + (anyone ? "Contain" : "Match") +
                   R"(", "m_onAttachedEv": )" + Ev(SenderId(static_cast<int>(o)), Id(f.answer)) + " }";
      }
      out += ", " + NodeJson(Name(static_cast<int>(o)), {-240.0f + 120.0f * static_cast<float>(o), 200},
                             {60, 60},
                             R"({ "type": "PtdObject" }, { "type": "PtdAttachable", "m_attachEvs": [ )" +
                                 filters + " ] }");
    }
    return out;
  }

  // A delivery: an event id, sent by an object.
  using State = std::pair<int, int>;

  // What the delivery of `s` makes the objects send, in delivery order: each object answers with its
  // first filter that matches (an object hears its own events only through Internal filters).
  std::vector<State> Answers(State s) const {
    std::vector<State> out;
    for (size_t o = 0; o < objects.size(); ++o) {
      const bool own = static_cast<int>(o) == s.second;
      for (const Filter& f : objects[o]) {
        if (f.internal != own || f.eventId != s.first) continue;
        if (!own && f.fromObject != -2 && f.fromObject != s.second) continue;
        out.push_back({f.answer, static_cast<int>(o)});
        break;
      }
    }
    return out;
  }

  State Tap() const { return {0, kStarter}; }

  bool CanLoop() const {
    std::set<State> onPath, done;
    std::function<bool(State)> visit = [&](State s) {
      if (onPath.contains(s)) return true;
      if (done.contains(s)) return false;
      onPath.insert(s);
      for (State next : Answers(s))
        if (visit(next)) return true;
      onPath.erase(s);
      done.insert(s);
      return false;
    };
    return visit(Tap());
  }

  // Deliveries per event id of one tap, when it cannot loop.
  std::map<std::string, size_t> Deliveries() const {
    std::map<std::string, size_t> count;
    std::function<void(State)> deliver = [&](State s) {
      ++count[Id(s.first)];
      for (State next : Answers(s)) deliver(next);
    };
    deliver(Tap());
    return count;
  }

  // Whether the warning's "ev_1 (by O0) -> ev_2 (by O1) -> ..." is a chain of answers ending where it
  // began.
  bool IsAnswerChain(const std::string& loop) const {
    std::vector<State> chain;
    for (size_t at = 0; at < loop.size();) {
      const size_t end = std::min(loop.find(" -> ", at), loop.size());
      const std::string step = loop.substr(at, end - at);  // "ev_1 (by O0)"
      const size_t by = step.find(" (by ");
      if (by == std::string::npos || step.back() != ')') return false;
      const std::string name = step.substr(by + 5, step.size() - by - 6);
      int object = kStarter;
      for (size_t o = 0; o < objects.size(); ++o)
        if (name == Name(static_cast<int>(o))) object = static_cast<int>(o);
      chain.push_back({std::stoi(step.substr(3, by - 3)), object});
      at = end + 4;
    }
    if (chain.size() < 2 || chain.front().first != chain.back().first) return false;
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
      const std::vector<State> answers = Answers(chain[i]);
      if (std::find(answers.begin(), answers.end(), chain[i + 1]) == answers.end()) return false;
    }
    return true;
  }

  std::string Describe() const {
    std::string out;
    for (size_t o = 0; o < objects.size(); ++o) {
      out += Name(static_cast<int>(o)) + ":";
      for (const Filter& f : objects[o])
        out += " [" + std::string(f.internal ? "own " : "") + Id(f.eventId) + " from " +
               (f.fromObject == -2 ? std::string("anyone") : Name(f.fromObject)) + " -> " + Id(f.answer) +
               "]";
      out += "\n";
    }
    return out;
  }
};

TEST(EventLoopProperty, AnyWiringIsSafeAndWarnsExactlyWhenItLoops) {
  constexpr const char* kStopped = "so the chain is stopped: ";
  int looping = 0;
  for (int seed = 0; seed < kCases; ++seed) {
    const Wiring wiring = Wiring::Random(static_cast<unsigned>(seed));
    SCOPED_TRACE("seed " + std::to_string(seed) + "\n" + wiring.Describe());
    const bool loops = wiring.CanLoop();
    looping += loops;

    PtdSceneApp t;
    t.PlayScene(wiring.SceneObjects());
    t.Start();
    engine::LogCapture capture;
    for (int tap = 1; tap <= 2; ++tap) {
      t.Spy()->seen.clear();
      capture.Clear();
      t.input().Tap(t.Next(), kCentre + engine::Vec2{0, -400});
      t.RunInput();

      ASSERT_EQ(capture.Count(engine::LogLevel::Warning), loops ? 1u : 0u) << "tap " << tap;
      if (loops) {
        const std::string& text = capture.Lines()[0].text;
        const size_t at = text.find(kStopped);
        ASSERT_NE(at, std::string::npos) << text;
        EXPECT_TRUE(wiring.IsAnswerChain(text.substr(at + std::string(kStopped).size()))) << text;
        // Stopped, not run on every branch up to the cap.
        EXPECT_LE(t.Spy()->seen.size(), 4 * engine::kMaxNesting * wiring.objects.size());
      } else {
        std::map<std::string, size_t> seen;
        for (const auto& s : t.Spy()->seen) ++seen[s.id];
        EXPECT_EQ(seen, wiring.Deliveries()) << "tap " << tap;
      }
    }
  }
  // The generator makes both kinds of wiring often enough for the property to say something.
  EXPECT_GE(looping, kCases / 10);
  EXPECT_LE(looping, kCases - kCases / 10);
}

}  // namespace
}  // namespace ptdtest
