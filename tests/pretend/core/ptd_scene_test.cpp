// Pretend-play scenes played headless: object gathering and parents, event scopes, nested delivery,
// the lifecycle order, registration of duplicate ids, saving and restoring across scene changes, and
// the S and back keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/rect_transform.h"
#include "ptd_test_support.h"
#include "tween/i_tween.h"
#include "tween/tween_chainer.h"

namespace {

using namespace ptdtest;

// The comma is added only when there are extra fields, so Reactor() still yields valid JSON with
// the type alone.
std::string Reactor(const std::string& extra = "") {
  return R"({ "type": "PtdTestReactor")" + (extra.empty() ? std::string() : ", " + extra) + " }";
}
// A recorder logs each event it hears as object, component index, event id and scope, for example
// "P.0 ev Sibling".
std::string Recorder() {
  return Reactor(R"("m_record": true)");
}

// The log belongs to the fixture and the scenes are locals of the tests, so the log outlives the
// components that write to it through the pointer.
class PtdSceneTest : public ::testing::Test {
 protected:
  CallLog m_log;
};

TEST_F(PtdSceneTest, NestedObjectsGetTheirParentsAndEventsTheirScopes) {
  PtdScene s(&m_log);
  s.Scene("a", ObjectNode("G", Recorder(), ObjectNode("P", Recorder(), ObjectNode("C", Recorder()))));
  s.Start("a");
  PtdObject* g = s.Object("G");
  PtdObject* p = s.Object("P");
  PtdObject* c = s.Object("C");
  ASSERT_TRUE(g && p && c);
  EXPECT_EQ(g->Parent(), nullptr);
  EXPECT_EQ(p->Parent(), g);
  EXPECT_EQ(c->Parent(), p);

  // The order is the same G, P, C in each case, since delivery follows the hierarchy and not the
  // distance from the sender. Only the scope changes with the object that sends.
  struct Case {
    const char* sender;
    CallLog expected;
  } cases[] = {
      // C's parent is P: P sees a sibling event; G is neither C's parent nor shares it.
      {"C", {"G.0 ev Global", "P.0 ev Sibling", "C.0 ev Internal"}},
      // P's parent is G: G sees a sibling event; C's parent (P) is neither G nor P's parent.
      {"P", {"G.0 ev Sibling", "P.0 ev Internal", "C.0 ev Global"}},
      // G has no parent: P, whose parent is G, sees a sibling event; C does not.
      {"G", {"G.0 ev Internal", "P.0 ev Sibling", "C.0 ev Global"}},
  };
  for (const Case& k : cases) {
    m_log.clear();
    // The sender id in the event is "someone" throughout, so the scope can only come from the
    // object that owns the sending component.
    s.Comp(k.sender)->BroadcastEvent(BaseSenderEv("someone", "ev"));
    EXPECT_EQ(m_log, k.expected) << "sent by " << k.sender;
  }
}

TEST_F(PtdSceneTest, ComponentsOfPlainChildNodesJoinTheEnclosingObjectInWalkOrder) {
  PtdScene s(&m_log);
  // Box: two own components, a plain child "Lid" with one and its plain child "Knob" with one, and a
  // child object "Toy" (with a plain child "Wheel") that keeps its own.
  const std::string wheel = R"({ "name": "Wheel", "behaviours": [ )" + Reactor() + R"( ] })";
  const std::string knob = R"({ "name": "Knob", "behaviours": [ )" + Reactor() + R"( ] })";
  const std::string tween = R"({ "type": "TweenScale", "m_tweenData": { "m_id": "tw_wobble" } })";
  const std::string lid = R"({ "name": "Lid", "active": false, "behaviours": [ )" + Reactor() + ", " + tween +
                          R"( ], "children": [ )" + knob + " ] }";
  // Toy stands before Lid among Box's children, so gathering for Box has to pass over a whole
  // nested object and then go on with the plain node behind it.
  s.Scene("a", ObjectNode("Box", tween + ", " + Reactor() + ", " + Reactor(),
                          ObjectNode("Toy", Reactor() + ", " + tween, wheel) + ", " + lid));
  s.Start("a");
  PtdObject* box = s.Object("Box");
  PtdObject* toy = s.Object("Toy");
  ASSERT_TRUE(box && toy);
  engine::Node* boxNode = box->node();
  // The behaviours given to ObjectNode start at index 1 of the node. For Box that is the tween,
  // followed by its two reactors at 2 and 3; the two from Lid and Knob come after them.
  const std::vector<engine::Behaviour*> expectedBox = {
      boxNode->behaviours()[2].get(), boxNode->behaviours()[3].get(),
      boxNode->FindPath("Lid")->behaviours()[0].get(), boxNode->FindPath("Lid/Knob")->behaviours()[0].get()};
  ASSERT_EQ(box->ComponentSystem().Components.size(), 4u);
  for (size_t i = 0; i < expectedBox.size(); ++i) {
    auto* comp = box->ComponentSystem().Components[i];
    EXPECT_EQ(dynamic_cast<engine::Behaviour*>(comp), expectedBox[i]) << i;
    // Ids are counted per object and not per node: Knob's reactor is the first on its own node but
    // gets "3", because three of Box's components come before it.
    EXPECT_EQ(comp->ComponentId(), std::to_string(i));
    EXPECT_EQ(comp->Owner(), box);
  }
  ASSERT_EQ(toy->ComponentSystem().Components.size(), 2u);
  EXPECT_EQ(toy->ComponentSystem().Components[1]->ComponentId(), "1");
  EXPECT_EQ(dynamic_cast<engine::Behaviour*>(toy->ComponentSystem().Components[1]),
            toy->node()->FindPath("Wheel")->behaviours()[0].get());
  EXPECT_EQ(toy->Parent(), box);
  // Lid is switched off as a node, yet its reactor and Knob's are among the four. Whether a
  // component is active is kept apart from the state of its node.
  EXPECT_EQ(box->ActiveComps().size(), 4u);
  EXPECT_EQ(box->UpdateableComps().size(), 4u);
  // Tweens join the same way: the object's own and its plain child's, not the nested object's.
  const std::vector<vantrel::ITween*> boxTweens = {
      dynamic_cast<vantrel::ITween*>(boxNode->behaviours()[1].get()),
      dynamic_cast<vantrel::ITween*>(boxNode->FindPath("Lid")->behaviours()[1].get())};
  EXPECT_EQ(box->Tweener()->Tweens(), boxTweens);
  ASSERT_EQ(toy->Tweener()->Tweens().size(), 1u);
  EXPECT_EQ(toy->Tweener()->Tweens()[0], dynamic_cast<vantrel::ITween*>(toy->node()->behaviours()[2].get()));
}

TEST_F(PtdSceneTest, AnEventSentDuringADeliveryReachesEveryObjectBeforeTheOuterDeliveryGoesOn) {
  PtdScene s(&m_log);
  // A reacts to C's ev_first by sending ev_second; B reacts to ev_second by sending ev_third.
  const std::string aReactor =
      Reactor(R"("m_filters": [)" + Filter("Global", "ev_first", "c") +
              R"(], "m_hasSendEv": true, "m_sendEv": { "m_senderId": "a", "m_eventId": "ev_second" })");
  const std::string bReactor =
      Reactor(R"("m_filters": [)" + Filter("Global", "ev_second", "a") +
              R"(], "m_hasSendEv": true, "m_sendEv": { "m_senderId": "b", "m_eventId": "ev_third" })");
  s.Scene("a", ObjectNode("A", Recorder() + ", " + aReactor) + ", " +
                   ObjectNode("B", Recorder() + ", " + bReactor) + ", " + ObjectNode("C", Recorder()));
  s.Start("a");
  s.Comp("C")->BroadcastEvent(BaseSenderEv("c", "ev_first"));
  // Delivery goes depth first. A.1 takes ev_first and sends ev_second at once; B.1 takes that and
  // sends ev_third, which reaches A, B and C. Then ev_second goes on with C, and last ev_first
  // goes on with B and C. A queue would instead put both remaining ev_first lines before the first
  // ev_second line.
  const CallLog expected = {
      "A.0 ev_first Global",  "A.1 took ev_first",   "A.0 ev_second Internal", "B.0 ev_second Global",
      "B.1 took ev_second",   "A.0 ev_third Global", "B.0 ev_third Internal",  "C.0 ev_third Global",
      "C.0 ev_second Global", "B.0 ev_first Global", "C.0 ev_first Internal",
  };
  EXPECT_EQ(m_log, expected);
}

TEST_F(PtdSceneTest, EventsWithoutIdsAreDropped) {
  PtdScene s(&m_log);
  s.Scene("a", ObjectNode("A", Recorder()));
  s.Start("a");
  s.Comp("A")->BroadcastEvent(BaseSenderEv("", ""));
  // The controller is called directly as well, so the drop does not depend on going through a
  // component.
  s.Controller()->BroadcastEvent(s.Object("A"), BaseSenderEv());
  EXPECT_TRUE(m_log.empty());
  // An event id without a sender id is enough to be delivered; only an event with both empty is
  // dropped here.
  s.Controller()->BroadcastEvent(s.Object("A"), BaseSenderEv("ev_only"));
  EXPECT_EQ(m_log, CallLog{"A.0 ev_only Internal"});
}

TEST_F(PtdSceneTest, LifecycleRunsSetupWakeInitLoadStartThenControllersAndFramesControllersFirst) {
  PtdScene s(&m_log);
  const std::string lifecycle = Reactor(R"("m_logLifecycle": true)");
  // X is saveable, free and layerable; Y is nested in X and not saveable.
  s.Scene("a",
          ObjectNode("X", lifecycle + R"(, { "type": "PtdTestPhysics" })", ObjectNode("Y", lifecycle), true));
  s.Start("a");
  // The id is still empty at wake-up, because component ids are given out at init. Code that needs
  // its id, such as for a saved key, therefore cannot run in the wake-up step.
  const CallLog expectedStart = {
      "X. awake id=",    "Y. awake id=",    // set-up and wake-up, object by object
      "X.0 init id=0",   "Y.0 init id=0",   // init with component ids
      "X.0 loaded id=0",                    // load: saveable objects only
      "X.0 start id=0",  "Y.0 start id=0",  // objects start
      "X sort",                             // then the controllers (the layer controller sorts free objects)
  };
  EXPECT_EQ(m_log, expectedStart);

  // A dropped object falls: the ground controller runs before the objects' updates.
  m_log.clear();
  // Puts X in action without any pointer input, which is what makes the ground controller move it
  // in the next frame.
  s.Controller()->ProcessComponentInteraction(s.Object("X"));
  EXPECT_TRUE(s.Object("X")->IsInAction());
  s.app().RunFrame();
  const CallLog expectedFrame = {"X fall", "X.0 update", "Y.0 update"};
  EXPECT_EQ(m_log, expectedFrame);
}

TEST_F(PtdSceneTest, ADuplicateIdIsLoggedAndTheSecondObjectStaysOutOfEverything) {
  PtdScene s(&m_log);
  const std::string rec = Reactor(R"("m_record": true, "m_logLifecycle": true)");
  // Both Ducks log under the same name, so a second registered one would show up as repeated lines
  // in the log.
  s.Scene("a", ObjectNode("Duck", rec) + ", " + ObjectNode("Pond", "", ObjectNode("Duck", rec)));
  engine::LogCapture capture;
  s.Start("a");
  std::vector<std::string> errors;
  // Other levels are ignored, while the comparison below still demands exactly one error with this
  // text.
  for (const engine::LogLine& l : capture.Lines())
    if (l.level == engine::LogLevel::Error) errors.push_back(l.text);
  EXPECT_EQ(errors, std::vector<std::string>{"ptd object with game object name = Duck already exists"});

  // A lookup by id yields the first Duck, so the rejected one has to be reached through its place
  // in the hierarchy.
  engine::Node* second = s.world().FindPath("Canvas/Main/Objects/Pond/Duck");
  auto* secondComp = second->GetBehaviour<PtdTestReactor>();
  PtdObject* first = s.Object("Duck");
  ASSERT_NE(first->node(), second);
  EXPECT_EQ(s.Controller()->Objects().size(), 2u);  // Duck and Pond

  m_log.clear();
  s.Comp("Pond", 0);  // Pond has no components
  s.Controller()->BroadcastEvent(s.Object("Pond"), BaseSenderEv("pond", "ev_rain"));
  s.app().RunFrame();
  // One line for the event and one for the update: the second Duck neither hears nor runs, though
  // its node is in the scene.
  EXPECT_EQ(m_log, (CallLog{"Duck.0 ev_rain Global", "Duck.0 update"}));
  EXPECT_EQ(secondComp->updates, 0);
  EXPECT_EQ(secondComp->ComponentId(), "");  // never initialised
  // The log cannot tell two Ducks apart, so the counters on the components settle which of them
  // was updated.
  EXPECT_EQ(dynamic_cast<PtdTestReactor*>(first->ComponentSystem().Components[0])->updates, 1);
}

TEST_F(PtdSceneTest, AnInactiveObjectNodeIsRegisteredLikeAnActiveOne) {
  PtdScene s(&m_log);
  std::string sleeping = ObjectNode("Sleeping", Recorder());
  // Position 1 is just behind the opening brace, so the field becomes the first one of the object
  // node.
  sleeping.insert(1, R"("active": false, )");
  s.Scene("a", sleeping);
  s.Start("a");
  ASSERT_NE(s.Object("Sleeping"), nullptr);
  s.Controller()->BroadcastEvent(s.Object("Sleeping"), BaseSenderEv("x", "ev"));
  EXPECT_EQ(m_log, CallLog{"Sleeping.0 ev Internal"});
}

TEST_F(PtdSceneTest, ActivatorFiltersSwitchAnInactiveComponentAndWriteTheRecordAtOnce) {
  PtdScene s(&m_log);
  // The filter with m_flag true switches the component on and the one without it switches it off.
  // The flag is inserted behind the filter's opening brace.
  s.Scene("a",
          ObjectNode("Lamp", Reactor(R"("m_isInactive": true, "m_activateEvs": [)" +
                                     Filter("Global", "ev_on", "switch").insert(1, R"("m_flag": true, )") +
                                     ", " + Filter("Global", "ev_off", "switch") + R"(], "m_filters": [)" +
                                     Filter("Global", "ev_light", "switch") + "]")) +
              ", " + ObjectNode("Switch"));
  s.Start("a");
  auto* lamp = s.Comp("Lamp");
  PtdObject* sw = s.Object("Switch");
  EXPECT_FALSE(lamp->IsActive());
  s.Controller()->BroadcastEvent(sw, BaseSenderEv("switch", "ev_light"));
  EXPECT_TRUE(m_log.empty());  // inactive: its own filters do not react
  // The filter names the sender "switch" and the event says "Switch": ids match regardless of case
  // here too.
  s.Controller()->BroadcastEvent(sw, BaseSenderEv("Switch", "ev_on"));
  EXPECT_TRUE(lamp->IsActive());
  std::string value;
  // The key is "active" followed by the component id, so component 0 uses active0. It is in the
  // record right after the event, with no save in between.
  ASSERT_TRUE(s.Object("Lamp")->ObjectData().TryGetString("active0", value));
  EXPECT_EQ(value, "1");
  s.Controller()->BroadcastEvent(sw, BaseSenderEv("switch", "ev_light"));
  EXPECT_EQ(m_log, CallLog{"Lamp.0 took ev_light"});
  s.Controller()->BroadcastEvent(sw, BaseSenderEv("switch", "ev_off"));
  EXPECT_FALSE(lamp->IsActive());
  // Switching off replaces the earlier "1". Were the pair added instead, both values would be
  // listed and a later load would meet two answers.
  EXPECT_EQ(s.Object("Lamp")->ObjectData().GetStrings("active0"), std::vector<std::string>{"0"});
  lamp->Reinit();
  EXPECT_FALSE(lamp->IsActive());  // back to the authored state
}

// Scene a: a saveable Box holding a Slot area (and answering which area holds its saved children), a
// saveable Toy with an activator-switched component that writes a colour, and an unsaved Ball.
class PtdRoundTripTest : public PtdSceneTest {
 protected:
  // Call this before Start. Scene b serves only as somewhere to go, so that scene a is torn down
  // and built again.
  void Build(PtdScene& s) {
    const std::string slot = R"({ "name": "Slot", "rect": { "pos": [30, 10], "size": [50, 50] } })";
    const std::string toyReactor =
        Reactor(R"("m_isInactive": true, "m_activateEvs": [)" +
                Filter("Global", "ev_on", "", "Match", "Contain").insert(1, R"("m_flag": true, )") +
                R"(], "m_filters": [)" + Filter("Global", "ev_paint", "", "Match", "Contain") +
                R"(], "m_writeKey": "color", "m_writeValue": "red")");
    const std::string ballReactor =
        Reactor(R"("m_filters": [)" + Filter("Global", "ev_paint", "", "Match", "Contain") +
                R"(], "m_writeKey": "color", "m_writeValue": "blue")");
    s.Scene("a", ObjectNode("Box",
                            R"({ "type": "PtdTestSlotProvider", "m_slot": "@Canvas/Main/Objects/Box/Slot" })",
                            slot, true) +
                     ", " + ObjectNode("Toy", toyReactor, "", true) + ", " + ObjectNode("Ball", ballReactor) +
                     ", " + ObjectNode("Sender"));
    s.Scene("b", ObjectNode("Other"));
  }
};

TEST_F(PtdRoundTripTest, LeavingThroughToSceneAndComingBackRestoresTheSavedState) {
  PtdScene s(&m_log);
  Build(s);
  s.Start("a");
  PtdObject* box = s.Object("Box");
  PtdObject* toy = s.Object("Toy");
  PtdObject* sender = s.Object("Sender");
  // Saved positions are whole numbers cut toward zero: -20.5 becomes -20, 40.2 becomes 40, 12.7
  // becomes 12 and -3.9 becomes -3. Rounding down would give -21 and -4 for the negative ones.
  box->RootUiRect()->anchoredPosition = {-20.5f, 40.2f};
  toy->RootUiRect()->anchoredPosition = {12.7f, -3.9f};
  toy->SetParent(box);
  // The order matters: Toy starts inactive and would ignore ev_paint if ev_on had not switched it
  // on first.
  s.Controller()->BroadcastEvent(sender, BaseSenderEv("x", "ev_on"));
  s.Controller()->BroadcastEvent(sender, BaseSenderEv("x", "ev_paint"));
  // Ball did react and has a colour in its record, so its absence from the file is due to not
  // being saveable and not to a lack of data.
  EXPECT_EQ(s.Object("Ball")->ObjectData().GetStrings("color"), std::vector<std::string>{"blue"});

  s.Controller()->ToScene("b");
  EXPECT_EQ(s.app().scenes().activeScene(), "a");  // the load waits for the end of the frame
  const std::string file = s.t.DataFile("ptddata.txt").value_or("");
  // Pairs keep the order in which they were inserted. For Toy active0 and color come from play and
  // stand first; position, parent, in_root and sibling are added at the save. SetParent has not
  // moved the node, so Toy still counts as in the root, at place 1 behind Box.
  EXPECT_NE(
      file.find(
          R"({"m_sceneId":"a","m_saveables":[)"
          R"({"id":"Box","kv":[{"k":"x","v":"-20"},{"k":"y","v":"40"},{"k":"parent","v":""},)"
          R"({"k":"in_root","v":"1"},{"k":"sibling","v":"0"}]},)"
          R"({"id":"Toy","kv":[{"k":"active0","v":"1"},{"k":"color","v":"red"},{"k":"x","v":"12"},)"
          R"({"k":"y","v":"-3"},{"k":"parent","v":"Box"},{"k":"in_root","v":"1"},{"k":"sibling","v":"1"}]}]})"),
      std::string::npos)
      << file;
  EXPECT_EQ(file.find("Ball"), std::string::npos);
  s.app().RunFrame();
  ASSERT_EQ(s.app().scenes().activeScene(), "b");

  s.Controller()->ToScene("a");
  s.app().RunFrame();
  ASSERT_EQ(s.app().scenes().activeScene(), "a");
  // The scene was built anew, so the objects have to be looked up again; the earlier pointers
  // belong to the scene that was left.
  box = s.Object("Box");
  toy = s.Object("Toy");
  ASSERT_TRUE(box && toy);
  EXPECT_EQ(toy->Parent(), box);
  // The saved parent is Box, but the node goes below Slot, because Box's slot provider names the
  // area that holds its restored children.
  EXPECT_EQ(toy->node()->parent(), s.world().FindPath("Canvas/Main/Objects/Box/Slot"));
  EXPECT_EQ(toy->RootUiRect()->anchoredPosition.x, 12.0f);
  EXPECT_EQ(toy->RootUiRect()->anchoredPosition.y, -3.0f);
  EXPECT_EQ(box->RootUiRect()->anchoredPosition.x, -20.0f);
  EXPECT_EQ(box->RootUiRect()->anchoredPosition.y, 40.0f);
  EXPECT_TRUE(s.Comp("Toy")->IsActive());  // authored inactive, switched on before leaving
  EXPECT_EQ(toy->ObjectData().GetStrings("color"), std::vector<std::string>{"red"});
  // The object holds the very record the persister keeps.
  EXPECT_EQ(toy->ObjectDataPtr(), s.Persister()->GetObjectData("Toy"));
  // Not saveable: nothing kept between visits.
  EXPECT_TRUE(s.Object("Ball")->ObjectData().GetStrings("color").empty());
  EXPECT_FALSE(s.Comp("Ball")->m_isInactive);
}

TEST_F(PtdRoundTripTest, AFreeObjectForgetsWhereItWasStuck) {
  PtdScene s(&m_log);
  Build(s);
  s.Start("a");
  PtdObject* toy = s.Object("Toy");
  toy->ObjectData().InsertPair(KVData("collider_area", "Slot"));
  toy->ObjectData().InsertPair(KVData("stick_to_other", "ev_attach"));
  toy->ObjectData().InsertPair(KVData("kept", "1"));
  // Without a parent the object is free, so OnSave removes the two pairs about where it was stuck
  // and leaves unrelated pairs such as "kept" alone.
  SaveObjectDataPtr saved = toy->OnSave();
  EXPECT_EQ(saved->TryGetPair("collider_area"), nullptr);
  EXPECT_EQ(saved->TryGetPair("stick_to_other"), nullptr);
  EXPECT_NE(saved->TryGetPair("kept"), nullptr);
  toy->SetParent(s.Object("Box"));
  toy->ObjectData().InsertPair(KVData("collider_area", "Slot"));
  // With a parent the same pair stays, since the area is still needed to put the object back.
  EXPECT_NE(toy->OnSave()->TryGetPair("collider_area"), nullptr);
}

TEST_F(PtdRoundTripTest, AParentIdThatNamesNoObjectIsIgnored) {
  PtdScene s(&m_log);
  Build(s);
  s.t.Data(
      "ptddata.txt",
      R"({"m_sceneData":[{"m_sceneId":"a","m_saveables":[{"id":"Toy","kv":[{"k":"parent","v":"Nobody"},{"k":"x","v":"5"},{"k":"y","v":"6"}]}]}]})");
  s.Start("a");
  PtdObject* toy = s.Object("Toy");
  EXPECT_EQ(toy->Parent(), nullptr);
  // An unknown parent costs only the attachment: the node stays where it was authored, and x and y
  // from the same record are still applied.
  EXPECT_EQ(toy->node()->parent()->name(), "Objects");
  EXPECT_EQ(toy->RootUiRect()->anchoredPosition.x, 5.0f);
  EXPECT_EQ(toy->RootUiRect()->anchoredPosition.y, 6.0f);
}

TEST_F(PtdRoundTripTest, AnObjectTakenOutOfItsAuthoredParentComesBackUnderTheMainRoot) {
  PtdScene s(&m_log);
  s.Scene("a", ObjectNode("Holder", "", ObjectNode("Cup", "", "", true), true) + ", " +
                   ObjectNode("Plate", "", "", true));
  // Neither record has an in_root pair. The empty parent alone moves Cup out of Holder, because
  // Cup was authored with a parent object and was saved without one.
  s.t.Data("ptddata.txt",
           R"({"m_sceneData":[{"m_sceneId":"a","m_saveables":[)"
           R"({"id":"Cup","kv":[{"k":"x","v":"5"},{"k":"y","v":"6"},{"k":"parent","v":""}]},)"
           R"({"id":"Plate","kv":[{"k":"x","v":"7"},{"k":"y","v":"8"},{"k":"parent","v":""}]}]}]})");
  s.Start("a");
  PtdObject* cup = s.Object("Cup");
  EXPECT_EQ(cup->Parent(), nullptr);
  EXPECT_EQ(cup->node()->parent(), s.world().FindPath("Canvas/Main/Objects"));
  EXPECT_EQ(cup->RootUiRect()->anchoredPosition.x, 5.0f);
  EXPECT_EQ(cup->RootUiRect()->anchoredPosition.y, 6.0f);
  // An object that never had a parent stays where it was authored.
  EXPECT_EQ(s.Object("Plate")->node()->parent(), s.world().FindPath("Canvas/Main/Objects"));
}

// --- drawing order and holders across a save ---------------------------------------------------------

// Under the main root: saveable Duck and Boat, an unsaved Bear, and the plain nodes Water and Paw.
std::string BathTub() {
  // The authored order is Duck 0, Bear 1, Water 2, Boat 3 and Paw 4; the cases below count from
  // these places. Bear, Water and Paw have no record and take whatever places are left.
  return ObjectNode("Duck", "", "", true) + ", " + ObjectNode("Bear") + R"(, { "name": "Water" }, )" +
         ObjectNode("Boat", "", "", true) + R"(, { "name": "Paw" })";
}

// Children are listed from back to front, since the last sibling is drawn on top.
std::vector<std::string> ChildNames(engine::Node* n) {
  std::vector<std::string> names;
  for (const auto& c : n->children()) names.push_back(c->name());
  return names;
}

TEST_F(PtdSceneTest, ObjectsComeBackInTheDrawingOrderTheyWereLeftIn) {
  PtdScene s(&m_log);
  s.Scene("a", BathTub());
  s.Scene("b", ObjectNode("Other"));
  s.Start("a");
  engine::Node* objects = s.world().FindPath("Canvas/Main/Objects");
  // The child puts the boat into the water in front of everything, then the duck in front of it.
  s.Object("Boat")->node()->SetAsLastSibling();
  s.Object("Duck")->node()->SetAsLastSibling();
  // Moving Boat last gives Duck, Bear, Water, Paw, Boat; moving Duck last then gives this order.
  // Boat is saved with place 3 and Duck with place 4.
  const std::vector<std::string> left = {"Bear", "Water", "Paw", "Boat", "Duck"};
  ASSERT_EQ(ChildNames(objects), left);

  s.Controller()->ToScene("b");
  s.app().RunFrame();
  s.Controller()->ToScene("a");
  s.app().RunFrame();
  ASSERT_EQ(s.app().scenes().activeScene(), "a");
  EXPECT_EQ(ChildNames(s.world().FindPath("Canvas/Main/Objects")), left) << "after a revisit";
  s.Controller()->ToScene("b");
  s.app().RunFrame();
  // Stopping throws away what is in memory, so the second start can get the order only from the
  // file.
  s.t.Stop();
  s.Start("a");
  EXPECT_EQ(ChildNames(s.world().FindPath("Canvas/Main/Objects")), left) << "after a restart";
}

TEST_F(PtdSceneTest, ASavedPlaceAmongSiblingsIsRestoredWhenThereIsOneAndIgnoredWhenBroken) {
  // An empty sibling leaves the whole pair out, like a record without that key, rather than
  // writing an empty value.
  auto record = [](const std::string& id, const std::string& sibling) {
    return R"({"id":")" + id + R"(","kv":[{"k":"x","v":"0"},{"k":"y","v":"0"},{"k":"parent","v":""})" +
           (sibling.empty() ? std::string() : R"(,{"k":"sibling","v":")" + sibling + R"("})") + "]}";
  };
  // With Duck at 4 and Boat at 0 the other three fill places 1 to 3. When both ask for 1, Bear
  // takes 0, Duck comes first in the hierarchy and gets 1, and Boat follows at 2. The place 99 is
  // cut to the end, while -1 and "front" count as no place at all.
  struct Case {
    const char* what;
    std::string duck, boat;  // the "sibling" values ("": no key)
    std::vector<std::string> order;
  } cases[] = {
      {"records without the key keep the authored order", "", "", {"Duck", "Bear", "Water", "Boat", "Paw"}},
      {"saved places", "4", "0", {"Boat", "Bear", "Water", "Paw", "Duck"}},
      {"one place asked twice: hierarchy order", "1", "1", {"Bear", "Duck", "Boat", "Water", "Paw"}},
      {"a place beyond the end is the last", "99", "", {"Bear", "Water", "Boat", "Paw", "Duck"}},
      {"a negative or unreadable place is ignored", "-1", "front", {"Duck", "Bear", "Water", "Boat", "Paw"}},
  };
  for (const Case& c : cases) {
    // A new scene for each case, with the file written before Start, keeps one case's order from
    // leaking into the next.
    PtdScene s(&m_log);
    s.Scene("a", BathTub());
    s.t.Data("ptddata.txt", R"({"m_sceneData":[{"m_sceneId":"a","m_saveables":[)" + record("Duck", c.duck) +
                                "," + record("Boat", c.boat) + "]}]}");
    s.Start("a");
    EXPECT_EQ(ChildNames(s.world().FindPath("Canvas/Main/Objects")), c.order) << c.what;
  }
}

TEST_F(PtdSceneTest, AFreeObjectSavedUnderTheMainRootLeavesTheGroupItWasAuthoredIn) {
  // The parent is empty in each case, so in_root alone decides between the main root and the
  // group.
  struct Case {
    const char* what;
    std::string inRoot;  // the "in_root" pair ("": none, as records written before it)
    const char* holder;
  } cases[] = {
      {"saved under the main root", R"(,{"k":"in_root","v":"1"})", "Canvas/Main/Objects"},
      {"saved inside its group", R"(,{"k":"in_root","v":"0"})", "Canvas/Main/Objects/Group"},
      {"an older record without the key", "", "Canvas/Main/Objects/Group"},
  };
  for (const Case& c : cases) {
    PtdScene s(&m_log);
    s.Scene("a", R"({ "name": "Group", "rect": { "pos": [100, 100], "size": [10, 10] }, "children": [ )" +
                     ObjectNode("Toy", "", "", true) + " ] }");
    s.t.Data("ptddata.txt", R"({"m_sceneData":[{"m_sceneId":"a","m_saveables":[{"id":"Toy","kv":[)"
                            R"({"k":"x","v":"-40"},{"k":"y","v":"30"},{"k":"parent","v":""})" +
                                c.inRoot + "]}]}]}");
    s.Start("a");
    PtdObject* toy = s.Object("Toy");
    EXPECT_EQ(toy->node()->parent(), s.world().FindPath(c.holder)) << c.what;
    // The position is taken as it stands for whichever holder results: (-40, 30) is not shifted by
    // the group's own (100, 100).
    EXPECT_EQ(toy->RootUiRect()->anchoredPosition, (engine::Vec2{-40, 30})) << c.what;
  }
}

TEST_F(PtdRoundTripTest, AnObjectLoadsTheFirstRecordWhoseIdMatchesIgnoringCase) {
  PtdScene s(&m_log);
  Build(s);
  // The scene id "A" matches scene a. The record with the empty id is passed over, and "toy" comes
  // before the exact "Toy", so 7 and 8 load and not 9 and 9. Among objects the first match wins,
  // whereas among scenes it is the last.
  s.t.Data("ptddata.txt", R"({"m_sceneData":[{"m_sceneId":"A","m_saveables":[)"
                          R"({"id":"","kv":[{"k":"x","v":"1"},{"k":"y","v":"1"}]},)"
                          R"({"id":"toy","kv":[{"k":"x","v":"7"},{"k":"y","v":"8"}]},)"
                          R"({"id":"Toy","kv":[{"k":"x","v":"9"},{"k":"y","v":"9"}]}]}]})");
  s.Start("a");
  PtdObject* toy = s.Object("Toy");
  EXPECT_EQ(toy->RootUiRect()->anchoredPosition.x, 7.0f);
  EXPECT_EQ(toy->RootUiRect()->anchoredPosition.y, 8.0f);
  EXPECT_EQ(toy->ObjectDataPtr(), s.Persister()->GetObjectData("Toy"));
  // Box has no record: a new empty one with its id, which is not in the scene's list until saved.
  EXPECT_EQ(s.Object("Box")->ObjectData().id, "Box");
  EXPECT_EQ(s.Object("Box")->ObjectData().Count(), 0u);
  // Having a record in hand does not mean that it is kept: until a save hands it over, a lookup by
  // id in the persister finds nothing.
  EXPECT_EQ(s.Persister()->GetObjectData("Box"), nullptr);
}

TEST_F(PtdRoundTripTest, ASceneThePretendSystemRefusesLeavesEverythingAsItWas) {
  PtdScene s(&m_log);
  Build(s);
  s.Start("a");
  std::vector<std::string> asked;
  // This condition agrees and notes the question. It is still asked although the next one refuses,
  // so conditions are not cut short and the last answer counts.
  s.System()->OpenSceneConditions.Add([&asked](const std::string& id) {
    asked.push_back(id);
    return true;
  });
  s.System()->OpenSceneConditions.Add(
      [](const std::string& id) { return id != "b"; });  // the last one decides
  const std::string before = s.t.DataFile("ptddata.txt").value_or("");
  // An unsaved move makes a wrong save visible: if ToScene wrote the file before asking the
  // conditions, the text would differ from the one read above.
  s.Object("Toy")->RootUiRect()->anchoredPosition = {99.0f, 99.0f};
  s.Controller()->ToScene("b");
  s.app().RunFrame();
  EXPECT_EQ(asked, std::vector<std::string>{"b"});
  EXPECT_EQ(s.app().scenes().activeScene(), "a");
  EXPECT_EQ(s.t.DataFile("ptddata.txt").value_or(""), before);
}

TEST_F(PtdRoundTripTest, ABrokenSaveFileIsKeptAsideAndTheSceneStartsFromDefaults) {
  PtdScene s(&m_log);
  Build(s);
  s.t.Data("ptddata.txt",
           R"({"m_language":"fr","m_sceneData":[{"m_sceneId":"a","m_saveables":[{"id":"Toy","kv":[)");
  engine::LogCapture capture;
  s.Start("a");
  EXPECT_TRUE(capture.Contains("ptd data doesnt exist, create new"));
  EXPECT_EQ(s.Persister()->Language(), "en");
  EXPECT_EQ(s.Object("Toy")->RootUiRect()->anchoredPosition.x, 0.0f);
  // No active0 pair survived from the broken file, so the component keeps its authored, inactive
  // state.
  EXPECT_FALSE(s.Comp("Toy")->IsActive());
  bool keptAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(s.t.dataDir()))
    if (entry.path().filename() != "ptddata.txt")
      keptAside = keptAside || s.t.DataFile(entry.path().filename().string()).value_or("").find("\"fr\"") !=
                                   std::string::npos;
  EXPECT_TRUE(keptAside);
  const std::string file = s.t.DataFile("ptddata.txt").value_or("");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // prefix ends at the opening bracket of the scene list, which leaves open what the started scene
  // has put in it.
  EXPECT_EQ(
      file.rfind(
          R"({"m_language":"en","m_soundVolume":1.0,"m_bgmVolume":1.0,"m_kioskMode":false,"m_sceneData":[])",
          0),
      0u)
      << file;
}

TEST_F(PtdSceneTest, ASceneChangeAskedForDuringADeliveryHappensAtTheEndOfTheFrame) {
  PtdScene s(&m_log);
  // In its first update A sends ev_go; B reacts by leaving for scene b; C, after B, still receives it.
  s.Scene(
      "a",
      ObjectNode(
          "A",
          Reactor(
              R"("m_sendOnUpdate": 1, "m_hasSendEv": true, "m_sendEv": { "m_senderId": "a", "m_eventId": "ev_go" })")) +
          ", " +
          ObjectNode(
              "B", Reactor(R"("m_filters": [)" + Filter("Global", "ev_go", "a") + R"(], "m_toScene": "b")")) +
          ", " + ObjectNode("C", Recorder() + R"(, { "type": "PtdTestReactor", "m_logLifecycle": true })"));
  s.Scene("b", ObjectNode("Other"));
  s.Start("a");
  // Drops the lifecycle lines that C logged during the start, so that the log covers one frame.
  m_log.clear();
  s.app().RunFrame();
  // C comes after B and still gets both the event and its update in this frame. Switching scenes
  // inside the delivery would destroy the objects that the loops are still walking over.
  EXPECT_EQ(m_log, (CallLog{"B.0 took ev_go", "C.0 ev_go Global", "C.1 update"}));
  EXPECT_EQ(s.app().scenes().activeScene(), "b");
  EXPECT_NE(s.Object("Other"), nullptr);
}

TEST_F(PtdSceneTest, TheSKeySavesAfterTheObjectsHaveBeenUpdated) {
  PtdScene s(&m_log);
  s.Scene("a", ObjectNode("Clock", Reactor(R"("m_countUpdatesKey": "n")"), "", true));
  // Frames count from 0, so the two frames run in the loop below are 0 and 1, and the key goes
  // down in the third.
  s.t.backend().input.Press(2, engine::Key::S);
  s.Start("a");
  for (int i = 0; i < 2; ++i) s.app().RunFrame();
  EXPECT_EQ(s.t.DataFile("ptddata.txt").value_or("").find("Clock"), std::string::npos);  // not saved yet
  s.app().RunFrame();  // frame 2: the key goes down
  const std::string saved = s.t.DataFile("ptddata.txt").value_or("");
  // The counter reads 3 because the update of the key's frame is already in it. A save ahead of
  // the updates would have written 2.
  EXPECT_NE(saved.find(R"({"id":"Clock","kv":[{"k":"n","v":"3"},{"k":"x","v":"0"})"), std::string::npos)
      << saved;
  s.app().RunFrame();
  s.app().RunFrame();
  // Two further updates have raised the counter in memory, so an unwanted second save would change
  // the text.
  EXPECT_EQ(s.t.DataFile("ptddata.txt").value_or(""), saved);  // only the frame the key went down
}

TEST_F(PtdSceneTest, SavingWithSAndTappingWithBackInOneFrameSavesFirst) {
  PtdScene s(&m_log);
  s.Scene("a", ObjectNode("ButtonHome", R"({ "type": "PtdTestTapTarget" })", "", true));
  // Both keys go down in frame 1; the first of the two RunFrame calls below has no key event.
  s.t.backend().input.KeyEvent(1, engine::Key::S, true);
  s.t.backend().input.KeyEvent(1, engine::Key::Back, true);
  s.Start("a");
  s.app().RunFrame();
  s.app().RunFrame();
  EXPECT_EQ(m_log, CallLog{"ButtonHome tapped 0,0"});
  EXPECT_EQ(s.Object("ButtonHome")->ObjectData().GetStrings("tapped"), std::vector<std::string>{"1"});
  const std::string saved = s.t.DataFile("ptddata.txt").value_or("");
  EXPECT_NE(saved.find(R"("id":"ButtonHome")"), std::string::npos);
  // The tap left its mark in the record but not in the file, though the button is saveable. This
  // is the proof that the save ran before the tap.
  EXPECT_EQ(saved.find("tapped"), std::string::npos);
}

TEST_F(PtdSceneTest, TheBackKeyTapsTheHomeOrBackButtonUnlessTheRatePromptIsShowing) {
  const std::string tap = R"({ "type": "PtdTestTapTarget" })";
  const std::string deaf = R"({ "type": "PtdTestTapTarget", "m_listen": false })";
  // The first button found decides. A ButtonHome that cannot be tapped, for want of listeners or
  // of a gesture handler, ends the search, and the back button beside it is not tried. A showing
  // prompt takes the key before either button is looked at, even when it is in transition and is
  // not hidden.
  struct Case {
    const char* what;
    std::string objects;
    bool promptShowing;
    bool promptTransitioning;
    CallLog expected;
    int hides;
  } cases[] = {
      {"home wins over back",
       ObjectNode("BackButtonGame", tap) + ", " + ObjectNode("ButtonHome", tap),
       false,
       false,
       {"ButtonHome tapped 0,0"},
       0},
      {"back button alone",
       ObjectNode("BackButtonGame", tap),
       false,
       false,
       {"BackButtonGame tapped 0,0"},
       0},
      {"neither", ObjectNode("Sponge", tap), false, false, {}, 0},
      {"ids are exact", ObjectNode("buttonhome", tap), false, false, {}, 0},
      {"a home button without listeners is left alone",
       ObjectNode("ButtonHome", deaf) + ", " + ObjectNode("BackButtonGame", tap),
       false,
       false,
       {},
       0},
      {"a home button without a gesture handler is left alone",
       ObjectNode("ButtonHome") + ", " + ObjectNode("BackButtonGame", tap),
       false,
       false,
       {},
       0},
      {"the showing prompt is hidden instead", ObjectNode("ButtonHome", tap), true, false, {}, 1},
      {"a transitioning prompt is left alone and nothing is tapped",
       ObjectNode("ButtonHome", tap),
       true,
       true,
       {},
       0},
  };
  for (const Case& c : cases) {
    m_log.clear();
    {
      PtdScene s(&m_log, /*withRatePrompt=*/true);
      s.Scene("a", c.objects);
      s.t.backend().input.Press(1, engine::Key::Back);
      s.Start("a");
      // The prompt's state is set after the start and before the first frame, so it is in place
      // when the key arrives in frame 1.
      s.RatePrompt()->showing = c.promptShowing;
      s.RatePrompt()->transitioning = c.promptTransitioning;
      // The key acts in the second of the three frames; the third shows that neither the tap nor
      // the hiding is repeated.
      for (int i = 0; i < 3; ++i) s.app().RunFrame();
      EXPECT_EQ(m_log, c.expected) << c.what;
      EXPECT_EQ(s.RatePrompt()->hides, c.hides) << c.what;
    }
  }
}

}  // namespace
