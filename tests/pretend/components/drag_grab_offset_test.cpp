// Every dragging component keeps the point where the child took hold of the object under the finger,
// from the first drag update it accepts to the release: the movement made before the engine's drag
// threshold and the gesture handler's swipe threshold were crossed is made up at once, however large
// the finger's steps are.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pretend/components/drag.h"
#include "pretend/components/ptd_scene_app.h"

namespace ptdtest {
namespace {

using vantrel::pretend::PtdDraggable;

struct FollowCase {
  const char* component;
  float step;  // finger pixels per frame, along a 3:4 diagonal
};

void PrintTo(const FollowCase& c, std::ostream* os) {
  *os << c.component << " " << c.step;
}

class PtdDragFollowsTheFinger : public ::testing::TestWithParam<FollowCase> {};

TEST_P(PtdDragFollowsTheFinger, TheGrabbedPointStaysUnderTheFingerFromTheFirstUpdate) {
  const FollowCase& c = GetParam();
  PtdSceneApp t;
  // The toy sits in a holder, so the drag also lifts it out under the main root on the way.
  t.PlayScene(NodeJson("Box", {-150, -200}, {300, 300}, R"({ "type": "Image" }, { "type": "PtdObject" })",
                       R"("children": [ )" +
                           NodeJson("Toy", {20, 10}, {100, 100},
                                    R"({ "type": "Image" }, { "type": "PtdObject" }, { "type": ")" +
                                        std::string(c.component) + R"(" })") +
                           " ]"));
  t.Start();
  engine::Node* toy = t.N("Canvas/Main/Objects/Box/Toy");
  auto* drag = toy->GetBehaviour<PtdDraggable>();
  ASSERT_NE(drag, nullptr);

  const engine::Vec2 grabOffset{30, -20};  // the finger lands off the toy's centre
  const engine::Vec2 press = PtdSceneApp::ScreenOf(toy) + grabOffset;
  const engine::Vec2 dir{0.6f, 0.8f};
  const int steps = static_cast<int>(280.0f / c.step);
  auto finger = [&](int i) { return press + dir * (c.step * static_cast<float>(i)); };
  const long f = t.Next();
  t.input().Pointer(f, 0, engine::PointerPhase::Down, press);
  for (int i = 1; i <= steps; ++i) t.input().Pointer(f + i, 0, engine::PointerPhase::Move, finger(i));
  t.input().Pointer(f + steps + 1, 0, engine::PointerPhase::Up, finger(steps));

  for (int i = 1; i <= steps; ++i) {
    t.RunThrough(f + i);
    if (!drag->HasDragged()) continue;  // not a swipe yet: nothing has moved
    SCOPED_TRACE("after " + std::to_string(i) + " steps");
    const engine::Vec2 centre = PtdSceneApp::ScreenOf(toy);
    EXPECT_NEAR(centre.x, finger(i).x - grabOffset.x, 1.0f);
    EXPECT_NEAR(centre.y, finger(i).y - grabOffset.y, 1.0f);
  }
  // Held at the last sample, 280 px from where it was taken.
  EXPECT_TRUE(drag->HasDragged());
  EXPECT_EQ(toy->parent(), t.N("Canvas/Main/Objects"));
  t.RunInput();
  EXPECT_FALSE(drag->HasDragged());
}

std::vector<FollowCase> EveryComponentAtEveryStep() {
  std::vector<FollowCase> cases;
  for (const char* component :
       {"PtdDraggable", "PtdDragSnapBack", "PtdDragCol", "PtdDragCounter", "PtdDragDrop", "PtdDragStay"})
    for (float step : {5.0f, 40.0f, 140.0f}) cases.push_back({component, step});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Steps, PtdDragFollowsTheFinger, ::testing::ValuesIn(EveryComponentAtEveryStep()),
                         [](const ::testing::TestParamInfo<FollowCase>& info) {
                           return std::string(info.param.component) + "Step" +
                                  std::to_string(static_cast<int>(info.param.step));
                         });

// A toy switched off while a finger holds it never hears that finger's release. The next finger to
// drag it ends that lost drag first and then takes the toy with its own grip.
TEST(PtdDragGrip, AToySwitchedOffWhileHeldIsTakenWithTheNextFingersGrip) {
  PtdSceneApp t;
  t.PlayScene(NodeJson(
      "Toy", {-100, 0}, {100, 100},
      R"({ "type": "Image" }, { "type": "PtdObject" }, { "type": "PtdDraggable", "m_hasEndEv": true, "m_endEv": )" +
          Ev("toy", "ev_toy_end") + " }"));
  t.Start();
  engine::Node* toy = t.Obj("Toy");
  auto* drag = toy->GetBehaviour<PtdDraggable>();
  const engine::Vec2 start = PtdSceneApp::ScreenOf(toy);
  const long f = t.Next();
  t.input().Pointer(f, 1, engine::PointerPhase::Down, start);
  for (int i = 1; i <= 5; ++i)
    t.input().Pointer(f + i, 1, engine::PointerPhase::Move,
                      start + engine::Vec2{20.0f * static_cast<float>(i), 0});
  t.input().Pointer(f + 7, 1, engine::PointerPhase::Up, start + engine::Vec2{100, 0});
  t.RunThrough(f + 5);
  ASSERT_TRUE(drag->HasDragged());
  toy->SetActive(false);
  t.RunThrough(f + 7);
  toy->SetActive(true);
  EXPECT_TRUE(drag->HasDragged());  // the release went unheard
  EXPECT_EQ(t.Count("ev_toy_end"), 0u);

  const engine::Vec2 grabOffset{-25, 30};
  const engine::Vec2 press = PtdSceneApp::ScreenOf(toy) + grabOffset;
  const engine::Vec2 to = press + engine::Vec2{-150, 200};
  const long up = t.input().Drag(t.Next(), {press, to}, 10, 2);
  t.RunThrough(up - 1);
  EXPECT_EQ(t.Count("ev_toy_end"), 1u);  // the lost drag ended when the new one began
  EXPECT_TRUE(drag->HasDragged());
  EXPECT_NEAR(PtdSceneApp::ScreenOf(toy).x, to.x - grabOffset.x, 1.0f);
  EXPECT_NEAR(PtdSceneApp::ScreenOf(toy).y, to.y - grabOffset.y, 1.0f);
  t.RunInput();
  EXPECT_EQ(t.Count("ev_toy_end"), 2u);
  EXPECT_FALSE(t.Ptd(toy)->IsInAction());
}

}  // namespace
}  // namespace ptdtest
