// Tap to place in small pretend-play scenes, through the engine's pointer dispatch: a tap lifts a
// draggable object that has somewhere to go, a tap on that place puts it there through the drag's own
// drop rules, and everything else (a tap elsewhere, a swipe, a second finger, the back key, five
// seconds of nothing) puts it back where it was lifted from. Dragging is unchanged, and what is
// saved while lifted is the place it was lifted from.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pretend/components/drag.h"
#include "pretend/components/ptd_scene_app.h"
#include "pretend/components/tap_lift.h"

namespace ptdtest {
namespace {

using vantrel::pretend::PtdDragDrop;
using vantrel::pretend::PtdDraggable;
using vantrel::pretend::TapLift;

engine::Vec2 V(float x, float y) {
  return {x, y};
}

constexpr engine::Vec2 kToyHome{-200, 300};
// Screen points (the canvas centre is at kCentre).
const engine::Vec2 kToyOnScreen = kCentre + kToyHome;
const engine::Vec2 kWaterOnScreen = kCentre + V(0, -300);
const engine::Vec2 kNowhere = kCentre + V(240, 450);

// A saveable toy that a drop into the water keeps there, and the water.
std::string ToyAndWater(const std::string& toyFields = "") {
  return NodeJson("Water", {0, -300}, {300, 150}, R"({ "type": "Image" }, { "type": "PtdObject" })") + ", " +
         NodeJson("Toy", kToyHome, {100, 100},
                  R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true },
                     { "type": "PtdDragDrop", "m_dropTarget": "@Canvas/Main/Objects/Water",
                       "m_snapBackDuration": 0.2, "m_beginDragSfx": { "m_sfxName": "pick" },
                       "m_endDragSfx": { "m_sfxName": "drop" },
                       "m_hasSuccessDropEv": true, "m_successDropEv": )" +
                      Ev("toy", "ev_in_water") + toyFields + " }");
}

TapLift* Holder(PtdSceneApp& t) {
  return t.Get<TapLift>("Canvas/Main/TapLift");
}

bool Lifted(PtdSceneApp& t) {
  TapLift* holder = Holder(t);
  return holder && holder->IsLifting();
}

// Taps at `pos` and runs until the tap has been delivered, plus `after` frames.
void TapAt(PtdSceneApp& t, engine::Vec2 pos, int after = 1) {
  t.input().Tap(t.Next(), pos);
  t.RunInput(after);
}

void ExpectAtRestAtHome(PtdSceneApp& t, const char* why) {
  engine::Node* toy = t.Obj("Toy");
  EXPECT_EQ(PtdSceneApp::Pos(toy), kToyHome) << why;
  EXPECT_FLOAT_EQ(toy->rect().localScale.x, 1.0f) << why;
  EXPECT_FLOAT_EQ(toy->rect().localEulerAngles.z, 0.0f) << why;
  EXPECT_FALSE(t.Ptd(toy)->IsInAction()) << why;
  EXPECT_FALSE(Lifted(t)) << why;
}

TEST(TapPlaceScene, ATapLiftsTheToyWithALookAndASoundAndATapOnTheWaterDropsItThere) {
  PtdSceneApp t;
  t.PlayScene(ToyAndWater());
  t.Start();
  engine::Node* toy = t.Obj("Toy");

  TapAt(t, kToyOnScreen, 20);
  ASSERT_TRUE(Lifted(t));
  EXPECT_TRUE(t.Get<PtdDragDrop>("Canvas/Main/Objects/Toy")->IsLifted());
  EXPECT_EQ(t.Plays("pick"), 1u);
  // Risen, grown, in action (idle animations hold still), ringed by the glow.
  EXPECT_GT(PtdSceneApp::Pos(toy).y, kToyHome.y + 10.0f);
  EXPECT_GT(toy->rect().localScale.x, 1.05f);
  EXPECT_TRUE(t.Ptd(toy)->IsInAction());
  engine::Node* glow = t.N("Canvas/Main/TapLift/Glow");
  ASSERT_NE(glow, nullptr);
  EXPECT_TRUE(glow->ActiveInHierarchy());
  // It wobbles: the angle changes from frame to frame.
  const float angle = toy->rect().localEulerAngles.z;
  t.Frames(7);
  EXPECT_NE(toy->rect().localEulerAngles.z, angle);
  EXPECT_EQ(t.Count("ev_in_water"), 0u);

  TapAt(t, kWaterOnScreen);
  EXPECT_EQ(t.Count("ev_in_water"), 1u);
  EXPECT_FALSE(Lifted(t));
  EXPECT_FALSE(glow->ActiveInHierarchy());
  // Let go on the tapped point, with the drag's drop sound and not a second pick.
  EXPECT_EQ(PtdSceneApp::ScreenOf(toy), kWaterOnScreen);
  EXPECT_FLOAT_EQ(toy->rect().localScale.x, 1.0f);
  EXPECT_FLOAT_EQ(toy->rect().localEulerAngles.z, 0.0f);
  EXPECT_EQ(t.Plays("pick"), 1u);
  EXPECT_EQ(t.Plays("drop"), 1u);
  EXPECT_FALSE(t.Ptd(toy)->IsInAction());
}

// Every way a lift ends without a place: the toy glides back to where it was lifted from and nothing
// is dropped.
struct PutBackCase {
  const char* name;
  void (*act)(PtdSceneApp& t);
};

const PutBackCase kPutBackCases[] = {
    {"TapElsewhere", [](PtdSceneApp& t) { TapAt(t, kNowhere); }},
    {"TapOnTheLiftedToy", [](PtdSceneApp& t) { TapAt(t, kToyOnScreen + V(0, TapLift::kRise)); }},
    {"SwipeOverTheWater",
     [](PtdSceneApp& t) {
       t.input().Drag(t.Next(), {kNowhere, kWaterOnScreen}, 6);
       t.RunInput(0);
     }},
    {"TwoFingersOnTheWater",
     [](PtdSceneApp& t) {
       const long f = t.Next();
       t.input().Tap(f, kWaterOnScreen, 0, 4);
       t.input().Tap(f + 1, kWaterOnScreen + V(40, 0), 1, 1);
       t.RunInput();
     }},
    {"BackKey",
     [](PtdSceneApp& t) {
       t.input().Press(t.Next(), engine::Key::Back);
       t.RunInput();
     }},
    {"FiveSecondsWithoutATouch",
     [](PtdSceneApp& t) {
       // How long it takes is ATouchRestartsTheFiveSeconds' business.
       for (int i = 0; i < 6 * 64 && Lifted(t); ++i) t.Frames(1);
     }},
};

class TapPlacePutBack : public ::testing::TestWithParam<PutBackCase> {};

TEST_P(TapPlacePutBack, GlidesBackToWhereItWasLifted) {
  PtdSceneApp t;
  t.PlayScene(ToyAndWater());
  t.Start();
  TapAt(t, kToyOnScreen, 20);
  ASSERT_TRUE(Lifted(t));

  GetParam().act(t);
  EXPECT_FALSE(Lifted(t));
  // With motion: not back at once, then at rest at home.
  t.Frames(2);
  EXPECT_GT(PtdSceneApp::Pos(t.Obj("Toy")).y, kToyHome.y);
  t.Frames(static_cast<int>(TapLift::kPutBackTime * 64) + 2);
  ExpectAtRestAtHome(t, GetParam().name);
  EXPECT_EQ(t.Count("ev_in_water"), 0u);

  // Ready to be lifted again.
  TapAt(t, kToyOnScreen, 2);
  EXPECT_TRUE(Lifted(t));
}

INSTANTIATE_TEST_SUITE_P(Ways, TapPlacePutBack, ::testing::ValuesIn(kPutBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A small child rests the wrist on the bottom edge while tapping with a finger. The wrist's touch
// (here shifting a little, as a resting hand does) is neither a tap elsewhere nor a second finger.
TEST(TapPlaceScene, AWristRestingOnTheBottomEdgeNeitherPutsBackNorStopsAFingerPlacing) {
  PtdSceneApp t;
  t.PlayScene(ToyAndWater());
  t.Start();
  TapAt(t, kToyOnScreen, 20);
  ASSERT_TRUE(Lifted(t));
  constexpr int kWrist = 5;
  const engine::Vec2 wristFrom{300, 30}, wristTo{330, 45};

  // The wrist alone, down and up again.
  t.input().Drag(t.Next(), {wristFrom, wristTo}, 10, kWrist);
  t.RunInput(2);
  EXPECT_TRUE(Lifted(t)) << "a resting wrist put the toy back";
  t.input().Tap(t.Next(), wristFrom, kWrist, 3);
  t.RunInput(2);
  EXPECT_TRUE(Lifted(t)) << "a still wrist put the toy back";

  // The wrist resting while a finger taps the water.
  const long f = t.Next();
  t.input().Drag(f, {wristFrom, wristTo}, 30, kWrist);
  t.input().Tap(f + 10, kWaterOnScreen);
  t.RunInput(2);
  EXPECT_EQ(t.Count("ev_in_water"), 1u);
  EXPECT_FALSE(Lifted(t));
  EXPECT_EQ(PtdSceneApp::ScreenOf(t.Obj("Toy")), kWaterOnScreen);
}

TEST(TapPlaceScene, ATouchRestartsTheFiveSeconds) {
  PtdSceneApp t;
  t.PlayScene(ToyAndWater());
  t.Start();
  TapAt(t, kToyOnScreen);
  t.Frames(4 * 64);
  ASSERT_TRUE(Lifted(t));
  // A finger goes down and stays: no tap yet, but a touch.
  t.input().Pointer(t.Next(), 3, engine::PointerPhase::Down, kNowhere);
  t.RunInput();
  t.Frames(4 * 64);
  EXPECT_TRUE(Lifted(t)) << "nine seconds after the lift, four after the touch";
  t.Frames(64 + 2);
  EXPECT_FALSE(Lifted(t));
}

TEST(TapPlaceScene, DraggingIsUnchangedAndATapThatStartsADragLiftsNothing) {
  PtdSceneApp t;
  t.PlayScene(ToyAndWater());
  t.Start();
  t.input().Drag(t.Next(), {kToyOnScreen, kWaterOnScreen}, 20);
  t.RunInput(2);
  EXPECT_EQ(t.Count("ev_in_water"), 1u);
  EXPECT_FALSE(Lifted(t));
  EXPECT_EQ(t.Plays("pick"), 1u);
  EXPECT_EQ(PtdSceneApp::ScreenOf(t.Obj("Toy")), kWaterOnScreen);
}

TEST(TapPlaceScene, AnAuthorCanSwitchItOffForOneObject) {
  PtdSceneApp t;
  t.PlayScene(ToyAndWater(R"(, "m_tapToPlace": false)"));
  t.Start();
  TapAt(t, kToyOnScreen, 10);
  EXPECT_FALSE(Lifted(t));
  EXPECT_EQ(PtdSceneApp::Pos(t.Obj("Toy")), kToyHome);
  TapAt(t, kWaterOnScreen);
  EXPECT_EQ(t.Count("ev_in_water"), 0u);
}

TEST(TapPlaceScene, AnObjectWithNowhereToGoIsNotLifted) {
  PtdSceneApp t;
  t.PlayScene(NodeJson("Ball", {0, 0}, {100, 100},
                       R"({ "type": "Image" }, { "type": "PtdObject" }, { "type": "PtdDragSnapBack" })"));
  t.Start();
  TapAt(t, kCentre, 10);
  EXPECT_FALSE(Lifted(t));
  EXPECT_EQ(PtdSceneApp::Pos(t.Obj("Ball")), V(0, 0));
}

TEST(TapPlaceScene, OnlyOneObjectIsLiftedAtATime) {
  PtdSceneApp t;
  t.PlayScene(ToyAndWater() + ", " +
              NodeJson("Boat", {200, 300}, {100, 100},
                       R"({ "type": "Image" }, { "type": "PtdObject" },
                          { "type": "PtdDragDrop", "m_dropTarget": "@Canvas/Main/Objects/Water" })"));
  t.Start();
  TapAt(t, kToyOnScreen, 5);
  ASSERT_TRUE(Lifted(t));
  // The boat is under the holder while the toy is lifted: the tap puts the toy back and lifts nothing.
  TapAt(t, kCentre + V(200, 300), 30);
  EXPECT_FALSE(Lifted(t));
  EXPECT_FALSE(t.Get<PtdDraggable>("Canvas/Main/Objects/Boat")->IsLifted());
  ExpectAtRestAtHome(t, "the toy went back");
  // Then the boat lifts and lands by itself.
  TapAt(t, kCentre + V(200, 300), 5);
  EXPECT_TRUE(t.Get<PtdDraggable>("Canvas/Main/Objects/Boat")->IsLifted());
  TapAt(t, kWaterOnScreen);
  EXPECT_EQ(PtdSceneApp::ScreenOf(t.Obj("Boat")), kWaterOnScreen);
  EXPECT_EQ(PtdSceneApp::Pos(t.Obj("Toy")), kToyHome);
}

TEST(TapPlaceScene, LeavingTheSceneWhileLiftedSavesWhereItWasLiftedFrom) {
  PtdSceneApp t;
  t.PlayScene(ToyAndWater());
  t.Start();
  TapAt(t, kToyOnScreen, 20);
  ASSERT_TRUE(Lifted(t));
  ASSERT_NE(PtdSceneApp::Pos(t.Obj("Toy")), kToyHome);

  t.Controller()->ToScene("other");
  t.Frames(2);
  ASSERT_EQ(t.Obj("Toy"), nullptr);
  t.Controller()->ToScene("play");
  t.Frames(2);
  ExpectAtRestAtHome(t, "back in the scene");
  EXPECT_FLOAT_EQ(t.Obj("Toy")->rect().localScale.x, 1.0f);
}

// A sticker that sticks to the shirt by its collision trigger: a place is wherever that trigger
// would fire, read from the colliders without firing anything.
TEST(TapPlaceScene, AStickerTappedOntoTheShirtSticksThroughItsCollisionTrigger) {
  PtdSceneApp t;
  t.PlayScene(
      NodeJson("Shirt", {0, -200}, {300, 300},
               R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true },
                  { "type": "PtdCollider", "m_colliders": [ { "m_id": "clothes", "m_area": "@Canvas/Main/Objects/Shirt" } ] })") +
      ", " +
      NodeJson(
          "Sticker", {200, 300}, {80, 80},
          R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true }, { "type": "PtdDraggable" },
                  { "type": "PtdCollider", "m_colliders": [ { "m_id": "star", "m_area": "@Canvas/Main/Objects/Sticker" } ],
                    "m_collisionTriggers": [ { "m_colliderId": "star", "m_otherColliderId": "clothes",
                                               "m_senderEv": )" +
              Ev("star", "ev_on_clothes") + R"( } ] },
                  { "type": "PtdStickable", "m_stickEvs": [ { "m_type": "Internal", "m_eventId": "ev_on_clothes", "m_duration": 0.1 } ] })"));
  t.Start();
  const engine::Vec2 sticker = kCentre + V(200, 300);
  TapAt(t, sticker, 5);
  ASSERT_TRUE(Lifted(t));
  // Beside the shirt is no place: back it goes.
  TapAt(t, kCentre + V(-250, -200), 40);
  EXPECT_FALSE(Lifted(t));
  EXPECT_EQ(t.Count("ev_on_clothes"), 0u);
  EXPECT_EQ(PtdSceneApp::Pos(t.Obj("Sticker")), V(200, 300));

  TapAt(t, sticker, 5);
  TapAt(t, kCentre + V(50, -150), 30);
  EXPECT_EQ(t.Count("ev_on_clothes"), 1u);
  engine::Node* stuck = t.N("Canvas/Main/Objects/Shirt/Sticker");
  ASSERT_NE(stuck, nullptr) << "the sticker lies on the shirt";
  EXPECT_EQ(t.Ptd(stuck)->Parent(), t.Ptd(t.Obj("Shirt")));
}

}  // namespace
}  // namespace ptdtest
