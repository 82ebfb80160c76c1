/*
 * Checks child traversal and the creation of children with a behaviour on a small node tree. The
 * fixture builds the same tree for each test, and Visit records the names in the order
 * IterateChildren reports them. The callback's answer decides whether the walk goes below the node
 * just reported, so a recorded sequence shows both the order and the places of descent.
 */
#include "foundation/node_ext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui_elements.h"
#include "engine/world.h"

namespace vantrel {
namespace {

using engine::Node;

// Root -> A (A1 -> A1x, A2), B, C (C1)
class NodeExtTest : public testing::Test {
 protected:
  void SetUp() override {
    root = world.CreateRoot("Root");
    Node* a = root->AddChild("A");
    a->AddChild("A1")->AddChild("A1x");
    a->AddChild("A2");
    root->AddChild("B");
    root->AddChild("C")->AddChild("C1");
  }
  // The name is recorded before the rule is asked, so a node the walk does not enter still appears
  // in the result. The root itself is not reported.
  std::vector<std::string> Visit(const std::function<bool(const std::string&)>& descend) {
    std::vector<std::string> seen;
    NodeExt::IterateChildren(*root, [&](Node* n) {
      seen.push_back(n->name());
      return descend(n->name());
    });
    return seen;
  }
  engine::World world;
  Node* root = nullptr;
};

TEST_F(NodeExtTest, IterateChildrenDescendsOnlyWhereTheRuleSaysSo) {
  struct Case {
    const char* name;
    std::function<bool(const std::string&)> rule;
    std::vector<std::string> visited;
  };
  const Case cases[] = {
      {"never descends: once per direct child", [](const std::string&) { return false; }, {"A", "B", "C"}},
      {"always descends: depth first, in order",
       [](const std::string&) { return true; },
       {"A", "A1", "A1x", "A2", "B", "C", "C1"}},
      {"descends into A only", [](const std::string& n) { return n == "A"; }, {"A", "A1", "A2", "B", "C"}},
      {"descends into C only", [](const std::string& n) { return n == "C"; }, {"A", "B", "C", "C1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Visit(c.rule), c.visited);
  }
}

TEST_F(NodeExtTest, AddChildComponentMakesANamedChildWithTheBehaviour) {
  // The parent is moved off the origin so that a child wrongly given the parent's position would
  // show up below.
  root->rect().anchoredPosition = {50, 50};
  engine::Image* image = NodeExt::AddChildComponent<engine::Image>(*root, "Badge");
  ASSERT_NE(image, nullptr);
  Node* child = image->node();
  EXPECT_EQ(child->name(), "Badge");
  EXPECT_EQ(child->parent(), root);
  // The new child goes behind the existing A, B and C.
  EXPECT_EQ(child, root->Child(root->ChildCount() - 1));
  EXPECT_EQ(child->rect().anchoredPosition, engine::Vec2(0, 0));  // local placement, not the parent's
  // The behaviour is already awake when the call returns, so a caller can use it at once.
  EXPECT_TRUE(image->IsAwake());
}

}  // namespace
}  // namespace vantrel
