/*
 * Tests reordering a row of units by dragging. OnArrangeStart compares the held unit with its
 * neighbours and swaps indices and list places when it has passed one. The displaced neighbour is
 * then flagged as arranging, and UpdateArrangeable glides it to its new slot over several calls.
 * OnArrangeEnd sends the released unit to its own slot in the same way.
 */
#include "foundation/arrangeable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/node.h"
#include "engine/world.h"

namespace vantrel {
namespace {

using engine::Vec2;

// A minimal unit that stores the index, flag and glide progress it is given, and takes its
// position and width from a real node's rect.
class Unit : public IArrangeable {
 public:
  Unit(engine::Node* node, int index) : m_node(node), m_index(index) {}
  int ArrangeIndex() const override { return m_index; }
  void SetArrangeIndex(int index) override { m_index = index; }
  bool IsArranging() const override { return m_arranging; }
  void SetIsArranging(bool arranging) override { m_arranging = arranging; }
  engine::RectTransform* ArrangeTransform() const override { return &m_node->rect(); }
  float DeltaArrange() const override { return m_delta; }
  void SetDeltaArrange(float delta) override { m_delta = delta; }
  float X() const { return m_node->rect().anchoredPosition.x; }
  void SetX(float x) { m_node->rect().anchoredPosition.x = x; }

 private:
  engine::Node* m_node;
  int m_index;
  bool m_arranging = false;
  float m_delta = 0.0f;
};

// A row of three units, 100 wide, at x = 0, 100 and 200 (y = 30), indices 0, 1, 2.
class CArrangeableTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Node* row = world.CreateRoot("Row");
    for (int i = 0; i < 3; ++i) {
      engine::Node* n = row->AddChild("U" + std::to_string(i));
      n->rect().sizeDelta = {100, 80};
      n->rect().anchoredPosition = {100.0f * static_cast<float>(i), 30};
      units.push_back(std::make_unique<Unit>(n, i));
      // The units live on the heap, so these borrowed pointers stay valid when the owning vector
      // grows.
      pointers.push_back(units.back().get());
    }
  }
  Unit& U(int i) { return *units[static_cast<size_t>(i)]; }
  engine::World world;
  std::vector<std::unique_ptr<Unit>> units;
  std::vector<IArrangeable*> pointers;
};

TEST_F(CArrangeableTest, SlotsFollowTheWidthsFromTheLeftEdge) {
  CArrangeable row(pointers);
  // The left edge is the first unit's centre less half its width: 0 - 50 = -50.
  EXPECT_EQ(row.m_anchorPos, Vec2(-50, 30));
  EXPECT_EQ(row.GetToPos(0), Vec2(0, 30));
  EXPECT_EQ(row.GetToPos(1), Vec2(100, 30));
  EXPECT_EQ(row.GetToPos(2), Vec2(200, 30));
  // A slot's centre is the left edge plus the widths before it plus half its own width, so
  // resizing unit 1 also shifts slot 2.
  U(1).ArrangeTransform()->sizeDelta = {50, 80};
  U(2).ArrangeTransform()->sizeDelta = {200, 80};
  EXPECT_EQ(row.GetToPos(1), Vec2(75, 30));   // -50 + 100 + 25
  EXPECT_EQ(row.GetToPos(2), Vec2(200, 30));  // -50 + 150 + 100
}

TEST_F(CArrangeableTest, DraggingPastTheRightNeighbourSwapsAndGlides) {
  CArrangeable row(pointers);
  U(1).SetX(250);  // dragged past unit 2
  row.OnArrangeStart(&U(1));
  EXPECT_EQ(U(1).ArrangeIndex(), 2);
  EXPECT_EQ(U(2).ArrangeIndex(), 1);
  EXPECT_TRUE(U(2).IsArranging());
  EXPECT_FALSE(U(0).IsArranging());
  EXPECT_EQ(U(0).ArrangeIndex(), 0);
  // The list is reordered together with the indices, so a unit's place in it matches its
  // ArrangeIndex.
  EXPECT_EQ(row.m_arrangeUnits, (std::vector<IArrangeable*>{&U(0), &U(2), &U(1)}));

  // Unit 2 glides to slot 1 (x = 100) by the growing fraction 0.25, 0.5, 0.75 of the way left.
  const float expected[] = {175.0f, 137.5f, 109.375f};
  // Each 0.125 s adds 0.25 to the fraction, which applies to the distance still left: 200 - 100 *
  // 0.25 = 175, then 175 - 75 * 0.5 = 137.5, then 137.5 - 37.5 * 0.75 = 109.375.
  for (float x : expected) {
    row.UpdateArrangeable(0.125f);
    EXPECT_FLOAT_EQ(U(2).X(), x);
    EXPECT_TRUE(U(2).IsArranging());
  }
  row.UpdateArrangeable(0.125f);  // the fraction reaches 1: the glide ends where it is, no snap
  EXPECT_FALSE(U(2).IsArranging());
  EXPECT_EQ(U(2).DeltaArrange(), 0.0f);
  EXPECT_FLOAT_EQ(U(2).X(), 109.375f);
  EXPECT_EQ(U(1).X(), 250.0f);  // the dragged unit is not moved while it is held
}

TEST_F(CArrangeableTest, DraggingPastTheLeftNeighbourSwapsWithItOnly) {
  CArrangeable row(pointers);
  // 50 is less than unit 1's x of 100 but more than unit 0's x of 0, so just one neighbour is
  // passed.
  U(2).SetX(50);  // left of unit 1, still right of unit 0
  row.OnArrangeStart(&U(2));
  EXPECT_EQ(U(2).ArrangeIndex(), 1);
  EXPECT_EQ(U(1).ArrangeIndex(), 2);
  EXPECT_TRUE(U(1).IsArranging());
  EXPECT_EQ(U(0).ArrangeIndex(), 0);
  EXPECT_EQ(row.m_arrangeUnits, (std::vector<IArrangeable*>{&U(0), &U(2), &U(1)}));
}

TEST_F(CArrangeableTest, NeighboursThatAreGlidingOrNotPassedStay) {
  CArrangeable row(pointers);
  // Set by hand to stand for a glide in progress. At x = 250 unit 1 has passed unit 2, so the flag
  // alone prevents the swap.
  U(2).SetIsArranging(true);
  U(1).SetX(250);
  row.OnArrangeStart(&U(1));  // unit 2 is busy gliding: no swap
  EXPECT_EQ(U(1).ArrangeIndex(), 1);
  U(2).SetIsArranging(false);
  U(1).SetX(150);  // between its neighbours: nothing passed
  row.OnArrangeStart(&U(1));
  EXPECT_EQ(U(1).ArrangeIndex(), 1);
  EXPECT_EQ(U(2).ArrangeIndex(), 2);
}

TEST_F(CArrangeableTest, EndOfDragGlidesTheUnitIntoItsSlot) {
  CArrangeable row(pointers);
  U(1).SetX(180);
  row.OnArrangeEnd(&U(1));
  EXPECT_TRUE(U(1).IsArranging());
  // 0.25 s gives a fraction of 0.5: 180 - 80 * 0.5 = 140.
  row.UpdateArrangeable(0.25f);  // half the way to x = 100
  EXPECT_FLOAT_EQ(U(1).X(), 140.0f);
}

}  // namespace
}  // namespace vantrel
