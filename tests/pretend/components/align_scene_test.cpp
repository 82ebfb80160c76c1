// Rows and stacks: the layout helpers on plain rects, and the row and stack components in small
// pretend-play scenes, where a third item dragged onto a tray with a scripted finger sticks into its
// row and the row is laid out again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/world.h"
#include "placement_test_support.h"
#include "pretend/components/align.h"
#include "pretend/components/stack.h"

namespace ptdtest {
namespace {

using vantrel::pretend::CAllignable;
using vantrel::pretend::CAlligner;
using vantrel::pretend::CStacker;
using vantrel::pretend::PtdAllignable;

// Items of the given sizes under one root, at the given x.
struct Items {
  engine::World world;
  std::vector<engine::RectTransform*> rects;
  Items(const std::vector<engine::Vec2>& sizes, const std::vector<float>& xs) {
    engine::Node* root = world.CreateRoot("Root");
    for (size_t i = 0; i < sizes.size(); ++i) {
      engine::Node* n = root->AddChild("Item" + std::to_string(i));
      n->rect().sizeDelta = sizes[i];
      n->rect().anchoredPosition = {i < xs.size() ? xs[i] : 0.0f, 0.0f};
      rects.push_back(&n->rect());
    }
  }
};

TEST(CAllignable, MovesLinearlyAndStaysAtTheEnd) {
  Items items({{10, 10}}, {-40});
  CAllignable unit(items.rects[0], {60, 20}, 0.5f);
  struct Step {
    float dt;
    engine::Vec2 pos;
  };
  for (const Step& s :
       {Step{0.125f, {-15, 5}}, Step{0.125f, {10, 10}}, Step{0.25f, {60, 20}}, Step{1.0f, {60, 20}}}) {
    unit.Arrange(s.dt);
    EXPECT_FLOAT_EQ(items.rects[0]->anchoredPosition.x, s.pos.x);
    EXPECT_FLOAT_EQ(items.rects[0]->anchoredPosition.y, s.pos.y);
  }
}

TEST(CAllignable, AZeroTimeJumpsOnTheFirstStep) {
  Items items({{10, 10}}, {-40});
  CAllignable unit(items.rects[0], {60, 20}, 0.0f);
  unit.Arrange(0.0f);  // no time at all: still at the start
  EXPECT_EQ(items.rects[0]->anchoredPosition, (engine::Vec2{-40, 0}));
  unit.Arrange(kDt);
  EXPECT_EQ(items.rects[0]->anchoredPosition, (engine::Vec2{60, 20}));
}

TEST(CAlligner, CentresARowSortedByXWithEqualGaps) {
  // Child order C, A, B; x order A, B, C.
  Items items({{40, 30}, {40, 50}, {60, 80}}, {200, -200, 5});
  CAlligner row(items.rects, 0.1f, 10.0f);
  ASSERT_EQ(row.m_units.size(), 3u);
  EXPECT_EQ(row.m_units[0].m_uiRect, items.rects[1]);
  EXPECT_EQ(row.m_units[1].m_uiRect, items.rects[2]);
  EXPECT_EQ(row.m_units[2].m_uiRect, items.rects[0]);
  row.Arrange(0.2f);
  EXPECT_EQ(items.rects[1]->anchoredPosition, (engine::Vec2{-60, 25}));
  EXPECT_EQ(items.rects[2]->anchoredPosition, (engine::Vec2{0, 40}));
  EXPECT_EQ(items.rects[0]->anchoredPosition, (engine::Vec2{60, 15}));
  EXPECT_FLOAT_EQ(CAlligner::GetY(*items.rects[2]), 40.0f);
}

TEST(CAlligner, OneItemSitsOnTheCentre) {
  Items items({{70, 30}}, {123});
  CAlligner row(items.rects, 0.0f, 10.0f);
  row.Arrange(kDt);
  EXPECT_EQ(items.rects[0]->anchoredPosition, (engine::Vec2{0, 15}));
}

struct StackCase {
  const char* name;
  int axis;
  int direction;
  float spacing;
  std::vector<engine::Vec2> sizes;
  std::vector<engine::Vec2> ends;
};

void PrintTo(const StackCase& c, std::ostream* os) {
  *os << c.name;
}

class CStackerCases : public ::testing::TestWithParam<StackCase> {};

TEST_P(CStackerCases, PlacesEachItemAfterThePreviousOne) {
  const StackCase& c = GetParam();
  Items items(c.sizes, {});
  CStacker stack(items.rects, {100, -50}, c.axis, c.direction, c.spacing, 0.25f);
  ASSERT_EQ(stack.m_units.size(), c.ends.size());
  for (size_t i = 0; i < c.ends.size(); ++i) EXPECT_EQ(stack.m_units[i].m_end, c.ends[i]) << i;
  stack.Arrange(0.25f);
  for (size_t i = 0; i < c.ends.size(); ++i) EXPECT_EQ(items.rects[i]->anchoredPosition, c.ends[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CStackerCases,
    ::testing::Values(
        StackCase{"RightwardsAlongX",
                  0,
                  1,
                  10,
                  {{50, 20}, {30, 20}, {20, 20}},
                  {{100, -50}, {160, -50}, {200, -50}}},
        // The spacing is added as it is: the second item is 50 - 10 = 40 units left of the first.
        StackCase{
            "LeftwardsAlongX", 0, -1, 10, {{50, 20}, {50, 20}, {50, 20}}, {{100, -50}, {60, -50}, {20, -50}}},
        StackCase{
            "UpwardsAlongY", 1, 1, 5, {{10, 30}, {10, 50}, {10, 20}}, {{100, -50}, {100, -15}, {100, 40}}}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

TEST(CStacker, AnAxisOtherThanXOrYIsRefused) {
  for (int axis : {-1, 2}) {
    engine::LogCapture log;
    Items items({{50, 20}, {50, 20}}, {7, 9});
    CStacker stack(items.rects, {0, 0}, axis, 1, 10, 0.1f);
    EXPECT_TRUE(stack.m_units.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid Vector2 index!"));
    stack.Arrange(1.0f);
    EXPECT_EQ(items.rects[0]->anchoredPosition, (engine::Vec2{7, 0}));
  }
}

// --- the row on a tray ------------------------------------------------------------------------------

// A tray whose row holds two 40 x 40 items, C first in child order but right of A, and a 60 x 60
// object below that sticks into the row (centred) when dropped on it.
std::string TrayScene() {
  const std::string tray = NodeJson(
      "Tray", {0, 200}, {400, 120},
      R"({ "type": "Image" }, { "type": "PtdObject" }, )" + Collider({{"row", "Tray/Row"}}),
      R"("children": [ )" +
          NodeJson("Row", {0, 0}, {400, 120},
                   R"({ "type": "PtdAllignable", "m_duration": 0.1, "m_spacing": 10 })",
                   R"("children": [ )" + NodeJson("C", {150, 0}, {40, 40}, R"({ "type": "Image" })") + ", " +
                       NodeJson("A", {-150, 0}, {40, 40}, R"({ "type": "Image" })") + " ]") +
          " ]");
  const std::string b = NodeJson(
      "B", {0, -300}, {60, 60},
      R"({ "type": "Image" }, { "type": "PtdObject" }, { "type": "PtdDraggable" }, )" +
          Collider({{"b", "B"}}, Trigger("b", "row", "b", "ev_in_row")) +
          R"(, { "type": "PtdStickable", "m_stickEvs": [ { "m_type": "Internal", "m_eventId": "ev_in_row",
               "m_centerToParent": true, "m_onStickedEv": )" +
          Ev("b", "ev_b_stuck") + " } ] }");
  return tray + ", " + b;
}

TEST(PtdAllignableScene, AThirdItemDroppedIntoTheRowLinesUpAllThree) {
  PlacementApp t;
  t.PlayScene(TrayScene());
  t.Start();
  engine::Node* a = t.N("Canvas/Main/Objects/Tray/Row/A");
  engine::Node* c = t.N("Canvas/Main/Objects/Tray/Row/C");
  auto* row = t.N("Canvas/Main/Objects/Tray/Row")->GetBehaviour<PtdAllignable>();

  // The two authored items are laid out first, sorted by x: widths 40 + 10 + 40 around the centre.
  t.Frames(12);
  EXPECT_EQ(PtdSceneApp::Pos(a), (engine::Vec2{-25, 20}));
  EXPECT_EQ(PtdSceneApp::Pos(c), (engine::Vec2{25, 20}));

  // Straight up into the row: it sticks there, between the two.
  engine::Node* b = t.Obj("B");
  DragNodeTo(t, b, {0, 200}, 30, 0);
  ASSERT_TRUE(RunUntilSeen(t, "ev_b_stuck", 100));
  EXPECT_EQ(b->parent(), t.N("Canvas/Main/Objects/Tray/Row"));
  t.Frames(10);
  ASSERT_NE(row->Arranger(), nullptr);
  ASSERT_EQ(row->Arranger()->m_units.size(), 3u);
  // Widths 40, 60, 40 with gaps of 10 land at -60, 0 and 60, each at half its own height.
  EXPECT_EQ(PtdSceneApp::Pos(a), (engine::Vec2{-60, 20}));
  EXPECT_EQ(PtdSceneApp::Pos(b), (engine::Vec2{0, 30}));
  EXPECT_EQ(PtdSceneApp::Pos(c), (engine::Vec2{60, 20}));

  // Moving an item without changing the number of items does not make a new row: the old one keeps
  // its places.
  const auto* arranger = row->Arranger();
  c->rect().anchoredPosition = {-180, 0};
  t.Frames(3);
  EXPECT_EQ(row->Arranger(), arranger);
  EXPECT_EQ(PtdSceneApp::Pos(c), (engine::Vec2{60, 20}));
}

TEST(PtdAllignableScene, AddingAChildRelaysOutFromWhereTheItemsAre) {
  PlacementApp t;
  t.PlayScene(TrayScene());
  t.Start();
  t.Frames(12);
  engine::Node* rowNode = t.N("Canvas/Main/Objects/Tray/Row");
  engine::Node* a = rowNode->FindChild("A");
  engine::Node* added = rowNode->AddChild("D");
  added->rect().sizeDelta = {40, 40};
  added->rect().anchoredPosition = {300, 0};
  // The new row is built in the next update and starts arranging in the one after: halfway through
  // the 0.1 s move, A is halfway from -25 to its new place.
  t.Frames(1);
  EXPECT_EQ(PtdSceneApp::Pos(a), (engine::Vec2{-25, 20}));
  const float newX = -(40 * 3 + 10 * 2) / 2.0f + 20;
  // 0.1 s is 6.4 frames: after 3 frames 3/6.4 of the way.
  t.Frames(3);
  EXPECT_NEAR(PtdSceneApp::Pos(a).x, -25 + (newX - -25) * (3 * kDt / 0.1f), 1e-3f);
  t.Frames(5);
  EXPECT_EQ(PtdSceneApp::Pos(a), (engine::Vec2{newX, 20}));
  EXPECT_EQ(PtdSceneApp::Pos(added), (engine::Vec2{-newX, 20}));
}

TEST(PtdStackableScene, StacksTheChildrenOfItsNodeUpwards) {
  PlacementApp t;
  t.PlayScene(NodeJson(
      "Shelf", {0, 0}, {200, 400}, R"({ "type": "Image" }, { "type": "PtdObject" })",
      R"("children": [ )" +
          NodeJson("Pile", {0, 0}, {200, 400},
                   R"({ "type": "PtdStackable", "m_axis": "Vertical", "m_direction": 1, "m_spacing": 5,
                        "m_startPos": [0, -100], "m_duration": 0.25 })",
                   R"("children": [ )" + NodeJson("P0", {0, 0}, {80, 30}, R"({ "type": "Image" })") + ", " +
                       NodeJson("P1", {0, 0}, {80, 50}, R"({ "type": "Image" })") + ", " +
                       NodeJson("P2", {0, 0}, {80, 20}, R"({ "type": "Image" })") + " ]") +
          " ]"));
  t.Start();
  t.Frames(40);
  EXPECT_EQ(PtdSceneApp::Pos(t.N("Canvas/Main/Objects/Shelf/Pile/P0")), (engine::Vec2{0, -100}));
  EXPECT_EQ(PtdSceneApp::Pos(t.N("Canvas/Main/Objects/Shelf/Pile/P1")), (engine::Vec2{0, -65}));
  EXPECT_EQ(PtdSceneApp::Pos(t.N("Canvas/Main/Objects/Shelf/Pile/P2")), (engine::Vec2{0, -10}));
  // Emptying the pile drops the stack.
  auto* pile = t.N("Canvas/Main/Objects/Shelf/Pile");
  for (const char* name : {"P0", "P1", "P2"}) pile->FindChild(name)->SetParent(t.N("Canvas/Main"), false);
  t.Frames(1);
  EXPECT_EQ(pile->GetBehaviour<vantrel::pretend::PtdStackable>()->Stacker(), nullptr);
}

}  // namespace
}  // namespace ptdtest
