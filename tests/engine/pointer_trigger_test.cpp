/*
 * Clicks a PointerTrigger whose listeners append words to a shared list, so the order and number
 * of the words show which listeners ran and when. Several listeners connect, disconnect or add
 * entries from inside the event, which checks that a dispatch survives changes to what it is
 * walking. The later tests use a small behaviour with reflected methods to check how authored
 * calls find a method by name and argument kind, pass their argument and look methods up by
 * registered type.
 */
#include "engine/pointer_trigger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/authored_call.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Member order matters: `trigger` is initialised from `world`, and `kept` is destroyed first,
// while the trigger and `heard` still exist.
struct TriggerFixture {
  World world;
  PointerTrigger* trigger = world.CreateRoot("Pad")->AddBehaviour<PointerTrigger>();
  std::vector<std::string> heard;
  std::vector<Connection> kept;
  // The callback holds the fixture's address, so the fixture must not be copied or moved while a
  // listener may still run.
  PointerCallback Record(std::string what) {
    return [this, what](const PointerEventData&) { heard.push_back(what); };
  }
  void Click() { trigger->OnPointer(PointerEventKind::Click, {}); }
};

TEST(PointerTrigger, HandlesExactlyTheKindsItHasEntriesFor) {
  TriggerFixture f;
  EXPECT_FALSE(f.trigger->HandlesPointer(PointerEventKind::Click));
  f.kept.push_back(f.trigger->AddListener(PointerEventKind::Drag, f.Record("drag")));
  f.trigger->EntryFor(PointerEventKind::Up);  // an authored entry with no calls still claims the kind
  EXPECT_TRUE(f.trigger->HandlesPointer(PointerEventKind::Drag));
  EXPECT_TRUE(f.trigger->HandlesPointer(PointerEventKind::Up));
  EXPECT_FALSE(f.trigger->HandlesPointer(PointerEventKind::BeginDrag));
  EXPECT_FALSE(f.trigger->HandlesPointer(PointerEventKind::Click));
  // Two entries: Drag from AddListener and Up from EntryFor. Asking about Click and BeginDrag
  // added none.
  EXPECT_EQ(f.trigger->entries().size(), 2u);
}

TEST(PointerTrigger, AConnectionAssignedOverReplacesItsEarlierListener) {
  TriggerFixture f;
  Connection a = f.trigger->AddListener(PointerEventKind::Click, f.Record("a1"));
  Connection b = f.trigger->AddListener(PointerEventKind::Click, f.Record("b"));
  a = f.trigger->AddListener(PointerEventKind::Click, f.Record("a2"));  // moves to the end
  f.Click();
  EXPECT_THAT(f.heard, ElementsAre("b", "a2"));
  // Three AddListener calls for the same kind share one entry.
  EXPECT_EQ(f.trigger->entries().size(), 1u);
  b.Disconnect();
  f.heard.clear();
  f.Click();
  EXPECT_THAT(f.heard, ElementsAre("a2"));
}

TEST(PointerTrigger, ListenersMayChangeTheListWhileItIsCalled) {
  TriggerFixture f;
  PointerTrigger* t = f.trigger;
  // A removes C (not called this time), adds D (called from the next event), and replaces itself;
  // it keeps using its own captured state after that, which must still be alive.
  const std::string tag = "a-still-alive";
  // Declared after the fixture and outside the lambda, because the running listener assigns to
  // them by reference.
  Connection a, b, c, d;
  a = t->AddListener(PointerEventKind::Click, [&f, &a, &c, &d, t, tag](const PointerEventData&) {
    c.Disconnect();
    d = t->AddListener(PointerEventKind::Click, f.Record("d"));
    // This disconnects the listener that is now running; the next line then reads `tag` from its
    // captures.
    a = t->AddListener(PointerEventKind::Click, f.Record("a-new"));
    f.heard.push_back(tag);
  });
  b = t->AddListener(PointerEventKind::Click, f.Record("b"));
  c = t->AddListener(PointerEventKind::Click, f.Record("c"));
  f.Click();
  // The list was a, b, c when the click began: c was removed before its turn, and d and a-new were
  // added too late for this event.
  EXPECT_THAT(f.heard, ElementsAre("a-still-alive", "b"));
  f.heard.clear();
  f.Click();
  EXPECT_THAT(f.heard, ElementsAre("b", "d", "a-new"));
  // b, d and a-new remain; c and the first a are gone.
  EXPECT_EQ(t->FindEntry(PointerEventKind::Click)->listeners.ConnectionCount(), 3u);
}

TEST(PointerTrigger, ListenerMayAddEntriesWhileItRuns) {
  TriggerFixture f;
  PointerTrigger* t = f.trigger;
  const std::string tag = "first-done";
  // The Click entry is the only one when the event starts, and five more are added while its
  // listeners are being called.
  f.kept.push_back(t->AddListener(PointerEventKind::Click, [&f, t, tag](const PointerEventData&) {
    // Enough new entries to make the entry vector move.
    for (PointerEventKind k : {PointerEventKind::Down, PointerEventKind::Up, PointerEventKind::BeginDrag,
                               PointerEventKind::Drag, PointerEventKind::EndDrag})
      f.kept.push_back(t->AddListener(k, f.Record("other")));
    f.heard.push_back(tag);
  }));
  // Comes after the listener that makes the vector grow, so hearing it shows the dispatch still
  // finds its place after the move.
  f.kept.push_back(t->AddListener(PointerEventKind::Click, f.Record("second")));
  f.Click();
  EXPECT_THAT(f.heard, ElementsAre("first-done", "second"));
  // Click plus the five kinds added by the listener.
  EXPECT_EQ(t->entries().size(), 6u);
}

TEST(PointerTrigger, ListenerMayClearTheListItIsCalledFrom) {
  TriggerFixture f;
  // This reference stays valid because every later call uses Click, which already has its entry,
  // so the entry vector does not grow.
  PointerSignal& list = f.trigger->EntryFor(PointerEventKind::Click).listeners;
  Connection a = f.trigger->AddListener(PointerEventKind::Click, [&](const PointerEventData&) {
    f.trigger->EntryFor(PointerEventKind::Click).listeners.DisconnectAll();
    f.heard.push_back("a");
  });
  Connection b = f.trigger->AddListener(PointerEventKind::Click, f.Record("b"));
  f.Click();
  // b was connected when the click began, yet clearing the list stops it from being called in that
  // same event.
  EXPECT_THAT(f.heard, ElementsAre("a"));
  EXPECT_FALSE(list.HasConnections());
  EXPECT_FALSE(a.IsConnected());
}

TEST(PointerTrigger, AuthoredCallsRunAfterListenersForEveryEntryOfTheKind) {
  TriggerFixture f;
  f.kept.push_back(f.trigger->AddListener(PointerEventKind::Click, f.Record("listener")));
  // A second authored entry of the same kind (content may hold one).
  f.trigger->entries().emplace_back();
  // Appended straight to the vector, since EntryFor would give back the Click entry that already
  // exists.
  f.trigger->entries().back().kind = PointerEventKind::Click;
  AuthoredCall press;
  auto* button = f.world.CreateRoot("Other")->AddBehaviour<Button>();
  // Press is observed through the button's own click listeners, so "button" is heard only if the
  // authored call reached it.
  f.kept.push_back(button->clickListeners.Connect(f.Record("button")));
  press.target = Ref<Behaviour>(button);
  press.method = "Press";
  f.trigger->entries().back().calls.calls.push_back(press);
  f.Click();
  EXPECT_THAT(f.heard, ElementsAre("listener", "button"));
}

TEST(PointerTrigger, KindNamesAreTheContentSpellings) {
  std::vector<std::string> names;
  for (const EnumEntry& e : EnumEntriesOf(PointerEventKind{})) {
    names.push_back(std::string(e.name));
    // Values must run from 0 without gaps in listing order: Click is 0 and EndDrag is 5.
    EXPECT_EQ(e.value, static_cast<int>(names.size()) - 1);
  }
  EXPECT_THAT(names, ElementsAre("Click", "Down", "Up", "BeginDrag", "Drag", "EndDrag"));
}

// --- method lookup ---------------------------------------------------------------------------

class Lamp final : public Behaviour {
  QF_BEHAVIOUR(PointerTriggerTestLamp)

 public:
  float level = 0.0f;
  bool on = false;
  Node* target = nullptr;
  int32_t brightness = 0;
  // `brightness` is reflected as a field so that a lookup can show it is not taken for a method.
  // The order of the Method calls is the order in which MethodsOf lists them.
  void Reflect(Fields& f) override {
    f.Field("brightness", brightness);
    f.Method("SetLevel", this, &Lamp::SetLevel);
    f.Method("Switch", this, &Lamp::Switch);
    f.Method("Point", this, &Lamp::Point);
  }
  void SetLevel(float v) { level = v; }
  void Switch(bool v) { on = v; }
  void Point(Node* n) { target = n; }
};

TEST(AuthoredCall, FindsMethodsByNameAndArgumentKind) {
  World world;
  Node* n = world.CreateRoot("Lamp");
  auto* lamp = n->AddBehaviour<Lamp>();
  EXPECT_TRUE(FindMethod(*lamp, "SetLevel", CallArgKind::Float));
  // The name alone is not enough: an Int argument is not converted to match a Float method.
  EXPECT_FALSE(FindMethod(*lamp, "SetLevel", CallArgKind::Int));
  EXPECT_FALSE(FindMethod(*lamp, "setlevel", CallArgKind::Float));  // names are exact
  EXPECT_FALSE(FindMethod(*lamp, "brightness", CallArgKind::Int));  // fields are not methods
  const std::vector<MethodInfo> methods = MethodsOf(*lamp);
  ASSERT_EQ(methods.size(), 3u);
  EXPECT_EQ(methods[1].name, "Switch");
  EXPECT_EQ(methods[1].argKind, CallArgKind::Bool);
  EXPECT_EQ(methods[2].argKind, CallArgKind::Reference);
}

TEST(AuthoredCall, InvokePassesFloatBoolAndReferenceArguments) {
  World world;
  Node* n = world.CreateRoot("Lamp");
  auto* lamp = n->AddBehaviour<Lamp>();
  Node* other = world.CreateRoot("Other");
  CallList list;
  // One call object is reused: push_back stores a copy, the target carries over, and each step
  // sets the kind with its matching value. The earlier values stay in `arg`, so `kind` decides
  // which one is passed.
  AuthoredCall c;
  c.target = Ref<Behaviour>(lamp);
  c.method = "SetLevel";
  c.arg.kind = CallArgKind::Float;
  c.arg.floatValue = 0.25f;
  list.calls.push_back(c);
  c.method = "Switch";
  c.arg.kind = CallArgKind::Bool;
  c.arg.boolValue = true;
  list.calls.push_back(c);
  c.method = "Point";
  c.arg.kind = CallArgKind::Reference;
  c.arg.reference = NodeRef(other);
  list.calls.push_back(c);
  LogCapture log;
  list.Invoke();
  EXPECT_EQ(lamp->level, 0.25f);
  EXPECT_TRUE(lamp->on);
  EXPECT_EQ(lamp->target, other);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(AuthoredCall, TypeHasMethodAsksTheRegisteredType) {
  TypeRegistry registry;
  // No Lamp or Button is created by the test; the lookup starts from the registered name, which
  // for Lamp is the one given to QF_BEHAVIOUR.
  registry.Register<Lamp>();
  registry.Register<Button>();
  EXPECT_TRUE(TypeHasMethod(registry, "PointerTriggerTestLamp", "Switch", CallArgKind::Bool));
  EXPECT_FALSE(TypeHasMethod(registry, "PointerTriggerTestLamp", "Switch", CallArgKind::None));
  EXPECT_TRUE(TypeHasMethod(registry, "Button", "Press", CallArgKind::None));
  // An unregistered type name answers false, just as a missing method does.
  EXPECT_FALSE(TypeHasMethod(registry, "NoSuchType", "Press", CallArgKind::None));
}

}  // namespace
}  // namespace engine
