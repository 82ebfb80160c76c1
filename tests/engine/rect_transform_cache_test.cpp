// RectTransform caches each rect's placement. Every test here changes a tree whose placements were
// already computed (through plain member writes, reparenting, the screen or the canvas scaler) and
// compares every rect with a copy of the tree built afresh, whose placements are all computed for the
// first time. The results must be equal exactly: a cached placement is either the fresh one or stale.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui_elements.h"
#include "engine/world.h"

namespace engine {
namespace {

void CopySubtree(const Node& from, Node& to) {
  to.rect().CopyValuesFrom(from.rect());
  for (const auto& c : from.children()) CopySubtree(*c, *to.AddChild(c->name()));
}

// A fresh world with the same screen, roots, children and authored values.
void Rebuild(const World& from, World& to) {
  to.SetScreenSize(from.screenSize());
  for (const auto& r : from.roots()) CopySubtree(*r, *to.CreateRoot(r->name()));
}

bool Same(float a, float b) {
  return a == b || (std::isnan(a) && std::isnan(b));
}
bool Same(Vec2 a, Vec2 b) {
  return Same(a.x, b.x) && Same(a.y, b.y);
}
bool Same(const Affine2& a, const Affine2& b) {
  return Same(a.a, b.a) && Same(a.b, b.b) && Same(a.c, b.c) && Same(a.d, b.d) && Same(a.tx, b.tx) &&
         Same(a.ty, b.ty);
}

// Empty when the two rects agree; otherwise what differs.
std::string Difference(const Node& a, const Node& b) {
  const RectTransform& x = a.rect();
  const RectTransform& y = b.rect();
  const char* what = nullptr;
  if (!Same(x.WorldMatrix(), y.WorldMatrix()))
    what = "world matrix";
  else if (!Same(x.RectSize(), y.RectSize()))
    what = "size";
  else if (!Same(x.LocalMin(), y.LocalMin()) || !Same(x.LocalMax(), y.LocalMax()))
    what = "local corners";
  else if (!Same(x.LocalPosition(), y.LocalPosition()))
    what = "local position";
  else if (!Same(x.LocalMatrix(), y.LocalMatrix()))
    what = "local matrix";
  return what ? a.Path() + ": " + what : std::string();
}

// The first rect below `a` that differs from its copy below `b`. Children are compared before their
// parent, so a leaf is queried while every rect above it may still be out of date.
std::string FirstDifference(const Node& a, const Node& b) {
  if (a.ChildCount() != b.ChildCount()) return a.Path() + ": children";
  for (size_t i = 0; i < a.ChildCount(); ++i)
    if (std::string d = FirstDifference(*a.Child(i), *b.Child(i)); !d.empty()) return d;
  return Difference(a, b);
}

// Compares every rect of `world` with a fresh copy of it; empty when all match.
std::string StaleRect(const World& world) {
  World fresh;
  Rebuild(world, fresh);
  for (size_t i = 0; i < world.roots().size(); ++i)
    if (std::string d = FirstDifference(*world.roots()[i], *fresh.roots()[i]); !d.empty()) return d;
  return {};
}

// Compares one rect with its copy in a fresh copy of the world, querying nothing else of `world`
// but the rect's own chain.
std::string StaleRect(const World& world, const Node& node) {
  std::vector<size_t> path;  // child indices from the root, leaf first
  const Node* n = &node;
  for (; n->parent(); n = n->parent()) path.push_back(n->SiblingIndex());
  size_t root = 0;
  while (world.roots()[root].get() != n) ++root;
  World fresh;
  Rebuild(world, fresh);
  const Node* copy = fresh.roots()[root].get();
  for (size_t i = path.size(); i-- > 0;) copy = copy->Child(path[i]);
  return Difference(node, *copy);
}

// Queries every rect, so every placement is cached before a test changes something.
void QueryAll(const Node& n) {
  n.rect().WorldCorners();
  for (const auto& c : n.children()) QueryAll(*c);
}
void QueryAll(const World& world) {
  for (const auto& r : world.roots()) QueryAll(*r);
}

void MakeCanvas(RectTransform& r) {
  r.anchorMin = r.anchorMax = r.pivot = {0.0f, 0.0f};
  r.sizeDelta = {640.0f, 1136.0f};
  r.localScale = {0.7f, 0.7f, 1.0f};
}

// Each level stretched over its parent with insets, turned and scaled a little, so it depends on
// every value of its parent.
void MakeLevel(RectTransform& r, int level) {
  r.anchorMin = {0.0f, 0.1f};
  r.anchorMax = {1.0f, 0.9f};
  r.sizeDelta = {-6.0f, 4.0f};
  r.anchoredPosition = {2.0f + static_cast<float>(level % 3), -1.5f};
  r.pivot = {0.3f, 0.6f};
  r.localEulerAngles.z = 3.0f;
  r.localScale = {0.99f, 1.01f, 1.0f};
}

std::vector<Node*> MakeChain(World& world, int depth) {
  world.SetScreenSize({450.0f, 800.0f});
  std::vector<Node*> chain{world.CreateRoot("Canvas")};
  MakeCanvas(chain[0]->rect());
  for (int level = 1; level < depth; ++level) {
    chain.push_back(chain.back()->AddChild("L" + std::to_string(level)));
    MakeLevel(chain.back()->rect(), level);
  }
  return chain;
}

struct Write {
  const char* name;
  std::function<void(RectTransform&)> apply;
};

const Write kWrites[] = {
    {"anchored position", [](RectTransform& r) { r.anchoredPosition.y += 7.0f; }},
    {"size delta", [](RectTransform& r) { r.sizeDelta.x -= 5.0f; }},
    {"anchor min", [](RectTransform& r) { r.anchorMin.x = 0.2f; }},
    {"anchor max", [](RectTransform& r) { r.anchorMax.y = 0.5f; }},
    {"pivot",
     [](RectTransform& r) {
       r.pivot = {0.9f, 0.1f};
     }},
    {"scale", [](RectTransform& r) { r.localScale.y = -0.5f; }},
    {"rotation", [](RectTransform& r) { r.localEulerAngles.z = 30.0f; }},
    {"tiny position change",
     [](RectTransform& r) { r.anchoredPosition.x = std::nextafter(r.anchoredPosition.x, 1e9f); }},
    {"size through SetSize",
     [](RectTransform& r) {
       r.SetSize({120.0f, 80.0f});
     }},
    {"position through SetWorldPosition",
     [](RectTransform& r) {
       r.SetWorldPosition({10.0f, 20.0f});
     }},
};

TEST(RectTransformCache, AWriteAtAnyLevelReachesEveryRectBelow) {
  // 40 levels: deeper than one walk of the chain (32), so levels on both sides of it are written.
  for (int level : {0, 1, 20, 31, 32, 38, 39}) {
    for (const Write& w : kWrites) {
      SCOPED_TRACE(std::string(w.name) + " at level " + std::to_string(level));
      World world;
      const std::vector<Node*> chain = MakeChain(world, 40);
      chain.back()->rect().WorldMatrix();  // every level cached through the leaf
      w.apply(chain[level]->rect());
      EXPECT_EQ(StaleRect(world), "");
    }
  }
}

TEST(RectTransformCache, AParentRecomputedForOneChildIsSeenByTheOther) {
  World world;
  Node* parent = MakeChain(world, 3).back();
  Node* a = parent->AddChild("A");
  Node* b = parent->AddChild("B");
  a->rect().anchorMax = b->rect().anchorMax = {1.0f, 1.0f};
  QueryAll(world);
  parent->rect().sizeDelta.x += 40.0f;
  parent->rect().localEulerAngles.z = -20.0f;
  a->rect().WorldMatrix();  // brings the parent up to date; b's cache still holds the old frame
  EXPECT_EQ(StaleRect(world), "");
}

TEST(RectTransformCache, TurningOrScalingAfterAMoveIsSeen) {
  // A move reuses the rotation part of the local matrix; the next change of rotation or scale alone
  // must not reuse it again.
  for (const Write& turn : {kWrites[5], kWrites[6]}) {  // scale, rotation
    SCOPED_TRACE(turn.name);
    World world;
    const std::vector<Node*> chain = MakeChain(world, 4);
    QueryAll(world);
    chain[1]->rect().anchoredPosition.x += 3.0f;  // the rects below move without turning
    QueryAll(world);
    turn.apply(chain[3]->rect());
    EXPECT_EQ(StaleRect(world), "");
  }
}

TEST(RectTransformCache, ReparentingFollowsTheNewParent) {
  World world;
  const std::vector<Node*> chain = MakeChain(world, 3);
  // Two parents built and queried alike, placed differently: what tells them apart is their frame.
  Node* first = chain[1]->AddChild("First");
  Node* second = chain[1]->AddChild("Second");
  MakeLevel(first->rect(), 1);
  MakeLevel(second->rect(), 1);
  second->rect().anchoredPosition = {-30.0f, 12.0f};
  Node* item = first->AddChild("Item");
  MakeLevel(item->rect(), 2);
  Node* root = world.CreateRoot("Overlay");
  root->rect().anchorMax = {1.0f, 1.0f};
  QueryAll(world);

  for (bool keepWorldPlacement : {false, true}) {
    SCOPED_TRACE(keepWorldPlacement ? "keeping the world placement" : "keeping the local values");
    ASSERT_TRUE(item->SetParent(second, keepWorldPlacement));
    EXPECT_EQ(StaleRect(world), "") << "to a sibling parent";
    ASSERT_TRUE(item->SetParent(nullptr, keepWorldPlacement));
    EXPECT_EQ(StaleRect(world), "") << "to a root";
    ASSERT_TRUE(root->SetParent(item, keepWorldPlacement));
    EXPECT_EQ(StaleRect(world), "") << "a root under another root";
    ASSERT_TRUE(root->SetParent(nullptr, keepWorldPlacement));
    ASSERT_TRUE(item->SetParent(first, keepWorldPlacement));
    EXPECT_EQ(StaleRect(world), "") << "back";
  }
}

TEST(RectTransformCache, ScreenResizeAndCanvasScalerReachDeepRects) {
  World world;
  world.SetScreenSize({450.0f, 800.0f});
  // A canvas the scaler fits to the screen on its update, and an overlay stretched over the screen,
  // which follows a resize at once.
  Node* canvas = world.CreateRoot("Canvas");
  canvas->AddBehaviour<CanvasScaler>();
  Node* overlay = world.CreateRoot("Overlay");
  overlay->rect().anchorMax = {1.0f, 1.0f};
  Node* leaves[2] = {canvas, overlay};
  for (Node*& n : leaves)
    for (int level = 1; level < 6; ++level) {
      n = n->AddChild("L" + std::to_string(level));
      MakeLevel(n->rect(), level);
    }
  world.Update(0.016f);
  QueryAll(world);
  const Vec2 before[2] = {leaves[0]->rect().WorldPosition(), leaves[1]->rect().WorldPosition()};

  world.SetScreenSize({800.0f, 450.0f});
  EXPECT_EQ(StaleRect(world), "") << "after the resize";
  EXPECT_GT(Vec2::Distance(leaves[1]->rect().WorldPosition(), before[1]), 1.0f);
  world.Update(0.016f);  // the scaler sets the canvas size and scale for the new screen
  EXPECT_EQ(StaleRect(world), "") << "after the scaler";
  EXPECT_GT(Vec2::Distance(leaves[0]->rect().WorldPosition(), before[0]), 1.0f);
}

// Random writes, queries, reparenting and resizes on a small tree, one random rect checked after
// every step: the order in which rects are queried decides which caches are warm, so this reaches
// orders no hand-written case thinks of.
TEST(RectTransformCache, RandomChangesNeverLeaveAStaleRect) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto value = [&] {
      static constexpr float kValues[] = {0.0f, 0.25f, 0.5f, 1.0f, -1.0f, 2.0f, 30.0f, -45.0f, 90.0f, 120.0f};
      return pick(3) == 0 ? static_cast<float>(pick(2001) - 1000) / 8.0f : kValues[pick(10)];
    };

    World world;
    world.SetScreenSize({450.0f, 800.0f});
    std::vector<Node*> nodes{world.CreateRoot("Canvas")};
    MakeCanvas(nodes[0]->rect());
    for (int i = 1; i < 12; ++i) {
      nodes.push_back(nodes[static_cast<size_t>(pick(i))]->AddChild("N" + std::to_string(i)));
      MakeLevel(nodes.back()->rect(), i);
    }
    nodes.push_back(world.CreateRoot("Overlay"));

    for (int step = 0; step < 600; ++step) {
      Node* node = nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))];
      RectTransform& r = node->rect();
      std::string op;
      switch (pick(10)) {
        case 0:
        case 1:
        case 2: {  // a plain member write
          static constexpr const char* kFields[] = {"anchoredPosition", "sizeDelta", "anchorMin",
                                                    "anchorMax",        "pivot",     "localScale",
                                                    "localEulerAngles"};
          const int field = pick(7);
          op = std::string("write ") + kFields[field];
          Vec2* v[] = {&r.anchoredPosition, &r.sizeDelta, &r.anchorMin, &r.anchorMax, &r.pivot};
          if (field < 5)
            (pick(2) ? v[field]->x : v[field]->y) = value();
          else if (field == 5)
            (pick(2) ? r.localScale.x : r.localScale.y) = value() / 30.0f;
          else
            r.localEulerAngles.z = value();
          break;
        }
        case 3:
        case 4:
        case 5:  // warm some caches, in an order that changes with every step
          op = "query";
          for (int k = pick(4); k >= 0; --k)
            nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))]->rect().ContainsScreenPoint(
                {value(), value()});
          break;
        case 6: {
          Node* to =
              pick(4) == 0 ? nullptr : nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))];
          if (to == node || (to && to->IsDescendantOf(node))) continue;
          const bool keep = pick(2) == 0;
          op = std::string("reparent") + (keep ? " keeping the world placement" : "");
          ASSERT_TRUE(node->SetParent(to, keep));
          break;
        }
        case 7:
          op = "resize the screen";
          world.SetScreenSize(
              {300.0f + static_cast<float>(pick(600)), 300.0f + static_cast<float>(pick(900))});
          break;
        case 8:
          op = "SetSize and SetWorldPosition";
          r.SetSize({value() + 50.0f, value() + 50.0f});
          r.SetWorldPosition({value(), value()});
          break;
        default: {
          op = "copy the values of another rect";
          r.CopyValuesFrom(nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))]->rect());
          break;
        }
      }
      // Checking one rect leaves the other caches as the steps made them; every so often all.
      const Node* checked = nodes[static_cast<size_t>(pick(static_cast<int>(nodes.size())))];
      ASSERT_EQ(StaleRect(world, *checked), "") << "step " << step << ": " << op << " on " << node->Path();
      if (step % 50 == 49) {
        ASSERT_EQ(StaleRect(world), "") << "step " << step;
      }
    }
  }
}

}  // namespace
}  // namespace engine
