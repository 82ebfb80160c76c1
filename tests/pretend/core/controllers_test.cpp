// The ground, destruction, layer and drawing controllers, played headless in small scene files with
// test components in the roles those controllers drive.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller_test_support.h"

namespace pretendtest {
namespace {

constexpr const char* kObjects = "@Canvas/Main/Objects/";
std::string Path(const std::string& rel) {
  return kObjects + rel;
}

class ControllersTest : public PretendSceneTest {};

// --- ground --------------------------------------------------------------------------------------

// 10 units per frame at 60 frames per second.
const std::string kGravity = R"({ "type": "TestGravity", "m_fallSpeed": 600, "m_restFrames": 2 })";
const std::string kGround = R"({ "type": "TestGround" })";

TEST_F(ControllersTest, ADroppedObjectFallsLandsAndIsAskedToRestFromTheNextFrameOn) {
  Start(ObjectJson("Ball", {0, 200}, {50, 50}, kGravity) + ", " +
        ObjectJson("Floor", {0, -100}, {600, 20}, kGround) + ", " +
        ObjectJson("Other", {0, 0}, {10, 10}, ""));
  auto* ball = Comp<TestGravity>("Ball");
  auto* ground = Controller<pt::PtdGroundController>();
  ASSERT_EQ(ground->Groundables().size(), 1u);

  // Dropping an object without a gravityable changes nothing.
  Drop("Other");
  EXPECT_TRUE(ground->Gravityables().empty());

  Drop("Ball", /*clearBusy=*/false);
  EXPECT_TRUE(ball->ShouldFall());
  EXPECT_TRUE(Obj("Ball")->IsInAction());
  ASSERT_EQ(ground->Gravityables().size(), 1u);

  int frames = 0;
  while (ball->landedAtFrame < 0 && frames < 100) {
    Frame();
    ++frames;
    EXPECT_EQ(ball->fallingCalls, frames);
    EXPECT_EQ(ball->groundedCalls, 0);
  }
  ASSERT_GE(ball->landedAtFrame, 0) << "never touched the floor";
  // Bottom at 175 - 10 n reaches the floor's top (-90) in frame 27.
  EXPECT_EQ(frames, 27);
  const float yAtContact = Obj("Ball")->RootUiRect()->anchoredPosition.y;

  Frame();  // first rest test: not yet at rest
  EXPECT_EQ(ball->fallingCalls, frames);
  EXPECT_EQ(ball->groundedCalls, 1);
  EXPECT_TRUE(ball->ShouldFall());
  EXPECT_TRUE(Obj("Ball")->IsInAction());

  Frame();  // at rest
  EXPECT_EQ(ball->groundedCalls, 2);
  EXPECT_FALSE(ball->ShouldFall());
  EXPECT_FALSE(Obj("Ball")->IsInAction());
  EXPECT_FLOAT_EQ(Obj("Ball")->RootUiRect()->anchoredPosition.y, yAtContact);

  Frame(3);  // resting: skipped, but still held until another controller takes it over
  EXPECT_EQ(ball->groundedCalls, 2);
  EXPECT_EQ(ball->fallingCalls, frames);
  EXPECT_EQ(ground->Gravityables().size(), 1u);

  // A second drop starts a new fall.
  Drop("Ball");
  Frame();
  EXPECT_EQ(ball->fallingCalls, frames + 1);
  EXPECT_EQ(ground->Gravityables().size(), 1u);
}

TEST_F(ControllersTest, TheFirstSurfaceThatAnswersEndsTheQuestioning) {
  Start(ObjectJson("Ball", {0, 0}, {50, 50}, kGravity) + ", " +
        ObjectJson("Far", {0, -500}, {600, 20}, kGround) + ", " +
        ObjectJson("Under", {0, -20}, {600, 20}, kGround) + ", " +
        ObjectJson("Also", {0, -20}, {600, 20}, kGround));
  Drop("Ball");
  Frame();
  EXPECT_TRUE(Comp<TestGravity>("Ball")->BeganLanded());
  EXPECT_EQ(Comp<TestGround>("Far")->askedCount, 1);
  EXPECT_EQ(Comp<TestGround>("Under")->askedCount, 1);
  EXPECT_EQ(Comp<TestGround>("Also")->askedCount, 0);
}

// The ball falls onto a box on its way to the floor. The collision controller runs first in the
// frame, finds the contact and reports it; the ground controller then stops the fall before it
// moves the ball again.
TEST_F(ControllersTest, ACollisionStopsAFallInTheFrameItIsFound) {
  const std::string ballCollider =
      ColliderJson({{"ball", Path("Ball")}}, TriggerJson("ball", "box", "ev_in_box"));
  Start(ObjectJson("Ball", {0, 200}, {50, 50},
                   kGravity + ", " + ballCollider + R"(, { "type": "TestEventLog" })") +
        ", " + ObjectJson("Box", {0, -100}, {100, 100}, ColliderJson({{"box", Path("Box")}})) + ", " +
        ObjectJson("Floor", {0, -400}, {600, 20}, kGround));
  auto* ball = Comp<TestGravity>("Ball");
  auto* log = Comp<TestEventLog>("Ball");
  Drop("Ball");  // as the drag does: the drop ends the drag's busy state, the fall goes on
  ASSERT_EQ(Controller<pt::PtdCollisionController>()->PendingTaskCount(), 1u);

  int fallsBefore = 0;
  float yBefore = 0.0f;
  for (int i = 0; i < 100 && log->received.empty(); ++i) {
    fallsBefore = ball->fallingCalls;
    yBefore = Obj("Ball")->RootUiRect()->anchoredPosition.y;
    Frame();
  }
  ASSERT_FALSE(log->received.empty()) << "never hit the box";
  EXPECT_EQ(ball->fallingCalls, fallsBefore) << "no fall step in the frame of the collision";
  EXPECT_FLOAT_EQ(Obj("Ball")->RootUiRect()->anchoredPosition.y, yBefore);
  EXPECT_FALSE(ball->ShouldFall());
  EXPECT_FALSE(ball->BeganLanded());
  EXPECT_TRUE(Controller<pt::PtdGroundController>()->Gravityables().empty());
  EXPECT_EQ(Controller<pt::PtdCollisionController>()->PendingTaskCount(), 0u);
  // The ball's bottom (y - 25) has just reached the box's top (-50).
  EXPECT_LE(yBefore - 25.0f, -50.0f);
  EXPECT_GT(yBefore - 25.0f + 10.0f, -50.0f);

  Frame(5);
  EXPECT_EQ(ball->fallingCalls, fallsBefore);
  EXPECT_EQ(Comp<TestGround>("Floor")->askedCount, fallsBefore);
}

// While the dropped object is busy falling its task is not checked; once it has landed the ground
// controller reports it, and the collision controller drops the task.
TEST_F(ControllersTest, ABusyFallingObjectIsNotCheckedAndItsTaskEndsWhenItLands) {
  const std::string ballCollider =
      ColliderJson({{"ball", Path("Ball")}}, TriggerJson("ball", "box", "ev_in_box"));
  Start(ObjectJson("Ball", {0, -50}, {50, 50},
                   R"({ "type": "TestGravity", "m_fallSpeed": 600, "m_restFrames": 1 }, )" + ballCollider +
                       R"(, { "type": "TestEventLog" })") +
        ", " +
        ObjectJson("Box", {0, -100}, {100, 100}, ColliderJson({{"box", Path("Box")}}) + ", " + kGround));
  auto* collision = Controller<pt::PtdCollisionController>();
  Drop("Ball", /*clearBusy=*/false);
  ASSERT_EQ(collision->PendingTaskCount(), 1u);
  Frame();  // falls and touches: landing begins
  EXPECT_TRUE(Comp<TestGravity>("Ball")->BeganLanded());
  EXPECT_EQ(collision->PendingTaskCount(), 1u);
  Frame();  // rests: reported processed
  EXPECT_FALSE(Obj("Ball")->IsInAction());
  EXPECT_EQ(collision->PendingTaskCount(), 0u);
  Frame(3);
  EXPECT_TRUE(Comp<TestEventLog>("Ball")->received.empty());
}

// --- destruction -----------------------------------------------------------------------------------

TEST_F(ControllersTest, ADestroyedObjectIsReinitialisedThenRespawnsFrameByFrame) {
  Start(ObjectJson("Vase", {0, 0}, {50, 50},
                   R"({ "type": "TestRespawn", "m_respawnFrames": 3 }, { "type": "TestEventLog" }, )" +
                       ColliderJson({{"vase", Path("Vase")}})) +
        ", " + ObjectJson("Calm", {300, 0}, {50, 50}, R"({ "type": "TestRespawn" })"));
  pt::PtdObject* vase = Obj("Vase");
  auto* respawn = Comp<TestRespawn>("Vase");
  auto* log = Comp<TestEventLog>("Vase");
  auto* collision = Controller<pt::PtdCollisionController>();
  ASSERT_EQ(Controller<pt::PtdDestructionController>()->Destroyables().size(), 2u);

  // Destroyed while busy (its destroy animation runs): left alone.
  Drop("Vase");
  ASSERT_EQ(collision->PendingTaskCount(), 1u);
  log->SetIsActive(false);
  vase->SetIsDestroyed(true);
  vase->SetIsInAction(true);
  Frame(2);
  EXPECT_FALSE(respawn->HasRespawned());
  EXPECT_EQ(respawn->reinitCount, 0);

  vase->SetIsInAction(false);
  Frame();  // reinitialised: every component back to its authored state, the return starts next frame
  EXPECT_TRUE(respawn->HasRespawned());
  EXPECT_EQ(respawn->reinitCount, 1);
  EXPECT_EQ(log->reinitCount, 1);
  EXPECT_TRUE(log->IsActive());
  EXPECT_EQ(respawn->respawnCalls, 0);
  EXPECT_TRUE(vase->IsDestroyed());

  Frame(2);  // on its way back
  EXPECT_EQ(respawn->respawnCalls, 2);
  EXPECT_TRUE(vase->IsDestroyed());
  EXPECT_TRUE(respawn->HasRespawned());
  EXPECT_EQ(collision->PendingTaskCount(), 1u);

  Frame();  // done: whole again and reported
  EXPECT_EQ(respawn->respawnCalls, 3);
  EXPECT_FALSE(vase->IsDestroyed());
  EXPECT_FALSE(respawn->HasRespawned());
  EXPECT_EQ(collision->PendingTaskCount(), 0u);

  Frame(3);
  EXPECT_EQ(respawn->respawnCalls, 3);
  EXPECT_EQ(respawn->reinitCount, 1);
  // An object that was never destroyed is never touched.
  EXPECT_EQ(Comp<TestRespawn>("Calm")->reinitCount, 0);
  EXPECT_EQ(Comp<TestRespawn>("Calm")->respawnCalls, 0);
}

// --- layers ----------------------------------------------------------------------------------------

// Pivots: Low -300 (under another parent at first), High -120, Child -500 (nested in High, so it has
// a parent object and is never moved or sorted).
std::string LayerScene() {
  const std::string layer = R"({ "type": "TestLayer" })";
  return ObjectJson("Plain", {0, 0}, {10, 10}, "") + ", " +
         ObjectJson("High", {0, -70}, {100, 100}, layer, ObjectJson("Child", {0, -450}, {100, 100}, layer));
}
std::string LowElsewhere() {
  return R"({ "name": "Elsewhere", "children": [ )" +
         ObjectJson("Low", {0, -250}, {100, 100}, R"({ "type": "TestLayer" })") + " ] }";
}

TEST_F(ControllersTest, AtStartFreeObjectsMoveUnderTheLayerGroupAndTheLowestIsDrawnInFront) {
  Start(LayerScene(), LowElsewhere());
  engine::Node* group = NodeAt("Canvas/Main/Objects");
  engine::Node* low = Obj("Low")->node();
  engine::Node* high = Obj("High")->node();
  EXPECT_EQ(low->parent(), group);
  EXPECT_EQ(Obj("Child")->node()->parent(), high);
  EXPECT_GT(low->SiblingIndex(), high->SiblingIndex());
  EXPECT_EQ(group->Child(group->ChildCount() - 1), low);
  EXPECT_EQ(Comp<TestLayer>("Low")->sortCalls, 1);
  EXPECT_EQ(Comp<TestLayer>("High")->sortCalls, 1);
  EXPECT_EQ(Comp<TestLayer>("Child")->sortCalls, 0);
  const auto& list = Controller<pt::PtdLayerController>()->Layerables();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].m_component, Comp<TestLayer>("Child"));
  EXPECT_EQ(list[1].m_component, Comp<TestLayer>("Low"));
  EXPECT_EQ(list[2].m_component, Comp<TestLayer>("High"));
}

TEST_F(ControllersTest, AProcessedObjectIsReSortedOnceItIsNoLongerBusy) {
  Start(LayerScene(), LowElsewhere());
  auto* layers = Controller<pt::PtdLayerController>();
  auto* collision = Controller<pt::PtdCollisionController>();
  engine::Node* low = Obj("Low")->node();
  engine::Node* high = Obj("High")->node();
  ASSERT_GT(low->SiblingIndex(), high->SiblingIndex());

  // High moves below Low and is reported while still busy: nothing happens yet. (Low's report, made
  // just before, is replaced; handled, it would have sorted the whole list.)
  Obj("High")->RootUiRect()->anchoredPosition.y = -400;
  Obj("High")->SetIsInAction(true);
  Game()->OnComponentProcessed(collision, Comp<TestLayer>("Low"));
  Game()->OnComponentProcessed(collision, Comp<TestLayer>("High"));
  Frame(2);
  EXPECT_GT(low->SiblingIndex(), high->SiblingIndex());
  EXPECT_EQ(layers->ProcessedComponent(), Comp<TestLayer>("High"));

  Obj("High")->SetIsInAction(false);
  Frame();
  EXPECT_GT(high->SiblingIndex(), low->SiblingIndex());
  EXPECT_EQ(layers->ProcessedComponent(), nullptr);
  EXPECT_EQ(Comp<TestLayer>("High")->sortCalls, 2);
  EXPECT_EQ(Comp<TestLayer>("Child")->sortCalls, 0);
}

TEST_F(ControllersTest, AProcessedObjectWithAParentOrWithoutLayerableIsForgottenUnsorted) {
  Start(LayerScene(), LowElsewhere());
  auto* layers = Controller<pt::PtdLayerController>();
  auto* collision = Controller<pt::PtdCollisionController>();
  Obj("High")->RootUiRect()->anchoredPosition.y = -400;
  Obj("High")->SetParent(Obj("Plain"));
  Game()->OnComponentProcessed(collision, Comp<TestLayer>("High"));
  Frame();
  EXPECT_EQ(layers->ProcessedComponent(), nullptr);
  EXPECT_EQ(Comp<TestLayer>("Low")->sortCalls, 1);
  EXPECT_EQ(Comp<TestLayer>("High")->sortCalls, 1);
}

// --- drawing -------------------------------------------------------------------------------------

TEST_F(ControllersTest, ADraggedDrawerDrawsOnEveryCanvasItsTipIsOver) {
  const auto canvas = [](const std::string& name) {
    return R"({ "type": "TestCanvas", "m_canvasArea": ")" + Path(name) + R"(" })";
  };
  Start(ObjectJson("PaperA", {0, 0}, {200, 200}, canvas("PaperA")) + ", " +
        ObjectJson("PaperB", {150, 0}, {200, 200}, canvas("PaperB")) + ", " +
        ObjectJson("PaperFar", {0, 400}, {200, 200}, canvas("PaperFar")) + ", " +
        ObjectJson("Crayon", {60, 0}, {20, 80},
                   R"({ "type": "TestDrawer", "m_drawArea": ")" + Path("Crayon/Tip") +
                       R"(", "m_color": [1, 0, 0, 1] })",
                   AreaJson("Tip", {0, -30}, {10, 10})) +
        ", " + ObjectJson("Sponge", {0, 0}, {20, 20}, ""));
  auto* drawing = Controller<pt::PtdDrawingController>();
  ASSERT_EQ(drawing->Canvases().size(), 3u);
  auto* a = Comp<TestCanvas>("PaperA");
  auto* b = Comp<TestCanvas>("PaperB");
  auto* far = Comp<TestCanvas>("PaperFar");

  Frame();
  EXPECT_TRUE(a->dots.empty()) << "nothing draws before a drag begins";

  Game()->BeginComponentInteraction(Obj("Crayon"));
  Frame();
  ASSERT_EQ(a->dots.size(), 1u);
  ASSERT_EQ(b->dots.size(), 1u);
  EXPECT_TRUE(far->dots.empty());
  EXPECT_EQ(a->dots[0].frame, b->dots[0].frame);
  const Vec2 tip = NodeAt("Canvas/Main/Objects/Crayon/Tip")->rect().WorldPosition();
  EXPECT_FLOAT_EQ(a->dots[0].pos.x, tip.x);
  EXPECT_FLOAT_EQ(a->dots[0].pos.y, tip.y);
  EXPECT_EQ(a->dots[0].color, (engine::Color{1, 0, 0, 1}));

  // Moved off PaperA, still over PaperB.
  Obj("Crayon")->RootUiRect()->anchoredPosition = {210, 0};
  Frame();
  EXPECT_EQ(a->dots.size(), 1u);
  EXPECT_EQ(b->dots.size(), 2u);

  Game()->ProcessComponentInteraction(Obj("Crayon"));
  Frame(2);
  EXPECT_EQ(b->dots.size(), 2u);
  EXPECT_EQ(drawing->Drawer(), nullptr);

  // An interaction with an object without a drawer draws nothing.
  Game()->BeginComponentInteraction(Obj("Sponge"));
  EXPECT_EQ(drawing->Drawer(), nullptr);
  Frame();
  EXPECT_EQ(a->dots.size(), 1u);
}

}  // namespace
}  // namespace pretendtest
