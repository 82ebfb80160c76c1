// PtdScrollable in a small pretend-play scene: a shelf of objects that scrolls when its background or
// an object on it is swiped, within its limits, and stops scrolling for an object lifted off it.

#include <gtest/gtest.h>

#include <string>

#include "pretend/components/ptd_scene_app.h"
#include "pretend/components/scroll.h"

namespace ptdtest {
namespace {

using vantrel::pretend::PtdScrollable;

// Shelf (an object) > Content (the scrolled strip, x in [-300, 300]) > Jar (draggable) and Can.
std::string ShelfScene() {
  return NodeJson(
      "Shelf", {0, 0}, {640, 300}, R"({ "type": "PtdObject" })",
      R"("children": [ )" +
          NodeJson(
              "Content", {0, 0}, {1200, 200},
              R"({ "type": "Image" }, { "type": "PtdScrollable", "m_axis": "Horizontal", "m_min": -300, "m_max": 300 })",
              R"("children": [ )" +
                  NodeJson("Jar", {-100, 0}, {100, 100},
                           R"({ "type": "Image" }, { "type": "PtdObject" }, { "type": "PtdDraggable" })") +
                  ", " +
                  NodeJson("Can", {100, 0}, {100, 100}, R"({ "type": "Image" }, { "type": "PtdObject" })") +
                  " ]") +
          " ]");
}

class PtdScrollableScene : public ::testing::Test {
 protected:
  PtdSceneApp t;
  engine::Node* content = nullptr;
  PtdScrollable* shelf = nullptr;

  void SetUp() override {
    t.PlayScene(ShelfScene());
    t.Start();
    content = t.N("Canvas/Main/Objects/Shelf/Content");
    shelf = content->GetBehaviour<PtdScrollable>();
    ASSERT_NE(shelf, nullptr);
  }
  float ContentX() const { return content->rect().anchoredPosition.x; }
  // Swipes from `from` by `by` pixels in `frames` steps; returns the strip's x just before the release.
  float Swipe(engine::Vec2 from, engine::Vec2 by, int frames) {
    const long up = t.input().Drag(t.Next(), {from, from + by}, frames);
    t.RunThrough(up - 1);
    const float x = ContentX();
    t.RunInput(60);  // let it coast to rest
    return x;
  }
};

TEST_F(PtdScrollableScene, SwipingAnObjectOnTheShelfScrollsTheShelf) {
  ASSERT_EQ(shelf->Cells().size(), 2u);
  const engine::Vec2 can = PtdSceneApp::ScreenOf(t.Obj("Shelf/Content/Can"));
  EXPECT_FLOAT_EQ(Swipe(can, {-200, 0}, 20), -Followed(200, 20));
  // It coasted on in the same direction after the release, but not past its limit.
  EXPECT_LT(ContentX(), -Followed(200, 20));
  EXPECT_GE(ContentX(), -300.0f);
  // The shelf's own background scrolls it too, and the limits hold.
  const engine::Vec2 background = kCentre + engine::Vec2{-250, -80};
  Swipe(background, {-600, 0}, 30);
  EXPECT_FLOAT_EQ(ContentX(), -300.0f);
  Swipe(background, {1200, 0}, 40);
  EXPECT_FLOAT_EQ(ContentX(), 300.0f);
}

TEST_F(PtdScrollableScene, AnObjectLiftedOffTheShelfNoLongerScrollsIt) {
  engine::Node* jar = t.Obj("Shelf/Content/Jar");
  const engine::Vec2 jar0 = PtdSceneApp::ScreenOf(jar);
  Swipe(jar0, {0, 300}, 15);
  // The drag lifted the jar to the main root; the shelf stayed where it was.
  EXPECT_EQ(jar->parent(), t.N("Canvas/Main/Objects"));
  EXPECT_FLOAT_EQ(ContentX(), 0.0f);
  EXPECT_FALSE(shelf->Cells()[0]->IsListenerAdded());
  EXPECT_TRUE(shelf->Cells()[1]->IsListenerAdded());

  // Swiped again off the shelf: the jar moves, the shelf does not.
  const engine::Vec2 jar1 = PtdSceneApp::ScreenOf(jar);
  Swipe(jar1, {-200, 0}, 20);
  EXPECT_FLOAT_EQ(ContentX(), 0.0f);
  // It went the whole 200 px with the finger.
  EXPECT_FLOAT_EQ(jar1.x - PtdSceneApp::ScreenOf(jar).x, 200);
  // The can is still on the shelf and still scrolls it.
  EXPECT_FLOAT_EQ(Swipe(PtdSceneApp::ScreenOf(t.Obj("Shelf/Content/Can")), {200, 0}, 20), Followed(200, 20));

  // Put back on the shelf (as a sticker would put it), it scrolls the shelf again from the next frame.
  auto* jarObj = t.Ptd(jar);
  jarObj->SetParent(t.Ptd(t.Obj("Shelf")));
  t.Frames(1);
  EXPECT_TRUE(shelf->Cells()[0]->IsListenerAdded());
}

}  // namespace
}  // namespace ptdtest
