// The draw list says what a frame draws, where, how transparent and how clipped, without any
// backend: checked here on small trees built in code, with texts measured by the headless backend's
// fixed advances (half the pixel size per character, lines as tall as the pixel size).

#include "engine/draw_list_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content_folder.h"
#include "engine/draw_list.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/text_layout.h"
#include "engine/ui_elements.h"
#include "engine/utf8.h"
#include "engine/world.h"
#include "platform/headless/fixed_advance_metrics.h"

namespace {

using engine::DrawItem;
using engine::DrawKind;
using engine::Node;
using engine::Vec2;

// A 200 x 200 screen; the root spans it, so children are placed in pixels from its centre (100, 100).
class DrawListTest : public ::testing::Test {
 protected:
  DrawListTest() {
    m_world.SetScreenSize({200.0f, 200.0f});
    m_root = m_world.CreateRoot("Screen");
    m_root->rect().anchorMin = {0.0f, 0.0f};
    m_root->rect().anchorMax = {1.0f, 1.0f};
  }
  Node* Box(Node* parent, const char* name, Vec2 pos, Vec2 size, engine::Color color = {1, 1, 1, 1}) {
    Node* n = parent->AddChild(name);
    n->rect().anchoredPosition = pos;
    n->rect().sizeDelta = size;
    n->AddBehaviour<engine::Image>()->color = color;
    return n;
  }
  engine::Text* Label(Node* parent, const char* name, Vec2 size, const std::string& text) {
    Node* n = parent->AddChild(name);
    n->rect().sizeDelta = size;
    auto* t = n->AddBehaviour<engine::Text>();
    t->text = text;
    return t;
  }
  const engine::DrawList& Build() {
    m_builder.Build(m_world, m_resources.get(), &m_metrics, m_list);
    return m_list;
  }
  const DrawItem* Drawn(const Node* n) const { return m_list.FindByNode(n); }

  engine::World m_world;
  Node* m_root = nullptr;
  std::unique_ptr<engine::Resources> m_resources;
  platform::headless::FixedAdvanceMetrics m_metrics;
  engine::DrawListBuilder m_builder;
  engine::DrawList m_list;
};

TEST_F(DrawListTest, AlphaGroupsMultiplyDownTheTree) {
  struct Case {
    const char* what;
    float outer, inner;
    bool innerEnabled;
    float own;       // the image's own alpha
    float expected;  // of the inner image; negative: not drawn at all
  } cases[] = {
      {"nested groups and the image's own alpha multiply", 0.5f, 0.5f, true, 0.5f, 0.125f},
      {"a disabled group counts for nothing", 0.5f, 0.5f, false, 1.0f, 0.5f},
      {"alphas out of range are clamped", 3.0f, 0.5f, true, 1.0f, 0.5f},
      {"a transparent group hides everything below it", 0.0f, 1.0f, true, 1.0f, -1.0f},
      {"an alpha that rounds to nothing is not drawn", 0.25f, 0.005f, true, 1.0f, -1.0f},
      {"a group alpha that is not a number hides everything below it", std::nanf(""), 1.0f, true, 1.0f,
       -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* outer = Box(m_root, "Outer", {0.0f, 0.0f}, {100.0f, 100.0f});
    outer->AddBehaviour<engine::AlphaGroup>()->alpha = c.outer;
    Node* inner = outer->AddChild("Inner");
    auto* group = inner->AddBehaviour<engine::AlphaGroup>();
    group->alpha = c.inner;
    group->SetEnabled(c.innerEnabled);
    Node* image = Box(inner, "Image", {0.0f, 0.0f}, {40.0f, 40.0f}, {1, 0, 0, c.own});
    Build();
    const DrawItem* item = Drawn(image);
    if (c.expected < 0.0f) {
      EXPECT_EQ(item, nullptr);
    } else {
      ASSERT_NE(item, nullptr);
      EXPECT_FLOAT_EQ(item->color.a, c.expected);
      EXPECT_EQ(item->color.r, 1.0f);  // colour itself untouched
      // Only a picture that is fully opaque may be drawn without blending.
      EXPECT_EQ(item->blend, c.expected >= 1.0f ? engine::DrawBlend::Opaque : engine::DrawBlend::Blend);
    }
    // The group's own node is inside the group too.
    if (c.outer > 0.0f) {
      ASSERT_NE(Drawn(outer), nullptr);
      EXPECT_FLOAT_EQ(Drawn(outer)->color.a, std::min(c.outer, 1.0f));
    } else {
      EXPECT_EQ(Drawn(outer), nullptr);
    }
    outer->Destroy();
    m_world.FlushDestroyed();
  }
}

TEST_F(DrawListTest, MasksClipTheirSubtreeToWholePixels) {
  Node* mask = Box(m_root, "Mask", {0.0f, 0.0f}, {60.5f, 60.0f});  // x 69.75 .. 130.25, y 70 .. 130
  mask->AddBehaviour<engine::RectMask>();
  Node* wide = Box(mask, "Wide", {0.0f, 0.0f}, {400.0f, 20.0f});
  Node* inner = mask->AddChild("Inner");
  inner->rect().anchoredPosition = {-20.0f, 0.0f};
  inner->rect().sizeDelta = {60.0f, 100.0f};  // x 50 .. 110, y 50 .. 150
  inner->AddBehaviour<engine::RectMask>();
  Node* deep = Box(inner, "Deep", {0.0f, 0.0f}, {400.0f, 400.0f});
  Node* apart = mask->AddChild("Apart");
  apart->rect().anchoredPosition = {200.0f, 0.0f};  // entirely outside the outer mask
  apart->rect().sizeDelta = {20.0f, 20.0f};
  apart->AddBehaviour<engine::RectMask>();
  Node* hidden = Box(apart, "Hidden", {0.0f, 0.0f}, {20.0f, 20.0f});
  Node* turned = m_root->AddChild("Turned");
  turned->rect().anchoredPosition = {-60.0f, -60.0f};
  turned->rect().sizeDelta = {40.0f, 40.0f};
  turned->rect().localEulerAngles = {0.0f, 0.0f, 45.0f};
  turned->AddBehaviour<engine::RectMask>();
  Node* underTurned = Box(turned, "UnderTurned", {0.0f, 0.0f}, {100.0f, 100.0f});
  Build();

  ASSERT_NE(Drawn(mask), nullptr);
  EXPECT_FALSE(Drawn(mask)->clipped);  // a mask does not clip its own picture
  ASSERT_NE(Drawn(wide), nullptr);
  ASSERT_TRUE(Drawn(wide)->clipped);
  EXPECT_EQ(Drawn(wide)->clip, (engine::PixelRect{69, 70, 131, 130}));  // widened to whole pixels
  ASSERT_NE(Drawn(deep), nullptr);
  EXPECT_EQ(Drawn(deep)->clip, (engine::PixelRect{69, 70, 110, 130}));  // nested masks intersect
  EXPECT_EQ(Drawn(hidden), nullptr);                                    // clipped away entirely
  // A turned mask clips to the screen-aligned bounds of its rect: 20 * sqrt(2) around (40, 40).
  ASSERT_NE(Drawn(underTurned), nullptr);
  EXPECT_EQ(Drawn(underTurned)->clip, (engine::PixelRect{11, 11, 69, 69}));
  // What shows of the wide bar is the mask's width and its own height.
  const engine::ScreenBox shown = Drawn(wide)->VisibleBounds();
  EXPECT_FLOAT_EQ(shown.min.x, 69.0f);
  EXPECT_FLOAT_EQ(shown.max.x, 131.0f);
  EXPECT_FLOAT_EQ(shown.min.y, 90.0f);
  EXPECT_FLOAT_EQ(shown.max.y, 110.0f);
}

TEST_F(DrawListTest, PreservedAspectFitsTheSpriteInsideItsRectAsThePivotSplitsIt) {
  enginetest::ContentFolder content;
  content.Write("sprites/wide.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"/>)");
  m_resources = std::make_unique<engine::Resources>(content.dir(), "");
  struct Case {
    const char* what;
    Vec2 size, pivot;
    const char* sprite;
    bool preserve;
    float x0, y0, x1, y1;  // drawn, from the rect's lower-left corner
  } cases[] = {
      {"too tall: centred vertically", {100, 100}, {0.5f, 0.5f}, "sprites/wide", true, 0, 25, 100, 75},
      {"too tall, pivot at the bottom: the spare room above",
       {100, 100},
       {0.5f, 0.0f},
       "sprites/wide",
       true,
       0,
       0,
       100,
       50},
      {"too tall, pivot at the top: the spare room below",
       {100, 100},
       {0.5f, 1.0f},
       "sprites/wide",
       true,
       0,
       50,
       100,
       100},
      {"too wide, pivot at the left", {300, 100}, {0.0f, 0.5f}, "sprites/wide", true, 0, 0, 200, 100},
      {"too wide, pivot at the right", {300, 100}, {1.0f, 0.5f}, "sprites/wide", true, 100, 0, 300, 100},
      {"not preserved: stretched over the rect",
       {100, 100},
       {0.5f, 0.5f},
       "sprites/wide",
       false,
       0,
       0,
       100,
       100},
      {"a sprite without a size is not fitted",
       {100, 100},
       {0.5f, 0.5f},
       "sprites/missing",
       true,
       0,
       0,
       100,
       100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Node* n = Box(m_root, "Picture", {10.0f, -20.0f}, c.size);
    n->rect().pivot = c.pivot;
    auto* image = n->GetBehaviour<engine::Image>();
    image->sprite = c.sprite;
    image->preserveAspect = c.preserve;
    Build();
    const DrawItem* item = Drawn(n);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->texture, c.sprite);
    const Vec2 corner = n->rect().WorldCorners()[0];
    const engine::ScreenBox box = item->VisibleBounds();
    EXPECT_FLOAT_EQ(box.min.x - corner.x, c.x0);
    EXPECT_FLOAT_EQ(box.min.y - corner.y, c.y0);
    EXPECT_FLOAT_EQ(box.max.x - corner.x, c.x1);
    EXPECT_FLOAT_EQ(box.max.y - corner.y, c.y1);
    EXPECT_EQ(item->pixelSize, (Vec2{c.x1 - c.x0, c.y1 - c.y0}));  // what a vector sprite is rasterised for
    n->Destroy();
    m_world.FlushDestroyed();
  }
}

TEST_F(DrawListTest, InactiveNodesAndDisabledGraphicsAreNotDrawnAndTheRestComesInTreeOrder) {
  Node* back = Box(m_root, "Back", {0.0f, 0.0f}, {200.0f, 200.0f});
  Node* off = Box(m_root, "Off", {0.0f, 0.0f}, {50.0f, 50.0f});
  Node* underOff = Box(off, "UnderOff", {0.0f, 0.0f}, {20.0f, 20.0f});
  off->SetActive(false);
  Node* disabled = Box(m_root, "Disabled", {0.0f, 0.0f}, {50.0f, 50.0f});
  disabled->GetBehaviour<engine::Image>()->SetEnabled(false);
  Node* keptChild = Box(disabled, "KeptChild", {0.0f, 0.0f}, {20.0f, 20.0f});  // only the image is off
  Node* empty = Box(m_root, "Empty", {0.0f, 0.0f}, {0.0f, 50.0f});             // no area
  Node* front = Box(m_root, "Front", {0.0f, 0.0f}, {10.0f, 10.0f});
  Build();
  std::vector<const Node*> order;
  for (const DrawItem& item : m_list) order.push_back(item.node);
  EXPECT_EQ(order, (std::vector<const Node*>{back, keptChild, front}));
  EXPECT_EQ(Drawn(underOff), nullptr);
  EXPECT_EQ(Drawn(empty), nullptr);
  off->SetActive(true);
  Build();
  EXPECT_NE(Drawn(underOff), nullptr);
}

// The walk resolves each rect against its parent's frame of this same walk, and passes over nodes
// that hold no element: what changes between two frames (an ancestor without an element moved, an
// element added or destroyed, a group added to an empty node) shows in the next list.
TEST_F(DrawListTest, ChangesBetweenFramesToAncestorsAndElementsShowInTheNextList) {
  Node* plain = m_root->AddChild("Plain");  // no element of its own
  Node* middle = plain->AddChild("Middle");
  Node* box = Box(middle, "Box", {5.0f, 5.0f}, {10.0f, 10.0f});
  Build();
  ASSERT_NE(Drawn(box), nullptr);
  EXPECT_EQ(Drawn(box)->corners[0], box->rect().WorldCorners()[0]);
  EXPECT_EQ(Drawn(plain), nullptr);

  plain->rect().anchoredPosition = {30.0f, -20.0f};  // two levels up, between frames
  plain->rect().localEulerAngles = {0.0f, 0.0f, 90.0f};
  Build();
  ASSERT_NE(Drawn(box), nullptr);
  EXPECT_EQ(Drawn(box)->corners[0], box->rect().WorldCorners()[0]);
  EXPECT_EQ(Drawn(box)->corners[2], box->rect().WorldCorners()[2]);

  plain->AddBehaviour<engine::AlphaGroup>()->alpha = 0.0f;  // an element on a node that had none
  Build();
  EXPECT_EQ(Drawn(box), nullptr) << "hidden by the group added since the last frame";
  plain->GetBehaviour<engine::AlphaGroup>()->Destroy();
  m_world.FlushDestroyed();
  box->GetBehaviour<engine::Image>()->Destroy();
  m_world.FlushDestroyed();
  auto* image = middle->AddBehaviour<engine::Image>();
  middle->rect().sizeDelta = {40.0f, 40.0f};
  Build();
  EXPECT_EQ(Drawn(box), nullptr) << "its image was destroyed";
  ASSERT_NE(Drawn(middle), nullptr) << "an image added to a node that had none";
  image->SetEnabled(false);
  Build();
  EXPECT_EQ(Drawn(middle), nullptr);
}

TEST_F(DrawListTest, CornersAreTheRectsOwnWorldCorners) {
  Node* parent = Box(m_root, "Parent", {20.0f, -10.0f}, {30.0f, 20.0f});
  parent->rect().localEulerAngles = {0.0f, 0.0f, 30.0f};
  parent->rect().localScale = {2.0f, -1.5f, 1.0f};
  Node* child = Box(parent, "Child", {15.0f, 5.0f}, {12.0f, 8.0f});
  child->rect().localEulerAngles = {0.0f, 0.0f, -75.0f};
  child->rect().pivot = {0.2f, 0.9f};
  child->rect().anchorMin = {0.0f, 0.0f};
  child->rect().anchorMax = {1.0f, 0.5f};
  Build();
  for (const Node* n : {parent, child}) {
    SCOPED_TRACE(n->name());
    const DrawItem* item = Drawn(n);
    ASSERT_NE(item, nullptr);
    // World corners come bottom left, top left, top right, bottom right; an item's go round the
    // other way. The matrix carried down the walk is the one the rect itself reports, exactly.
    const auto w = n->rect().WorldCorners();
    EXPECT_EQ(item->corners[0], w[0]);
    EXPECT_EQ(item->corners[1], w[3]);
    EXPECT_EQ(item->corners[2], w[2]);
    EXPECT_EQ(item->corners[3], w[1]);
    const Vec2 size = item->DrawnSize();
    const Vec2 scale = n->rect().WorldScale();
    EXPECT_NEAR(size.x, n->rect().Width() * std::fabs(scale.x), 1e-3f);
  }
}

TEST_F(DrawListTest, TextsAreSplitIntoRunsByScriptWithRightToLeftRunsOrderedAndShaped) {
  struct Run {
    std::u32string text;
    const char* script;
    bool rtl;
  };
  struct Case {
    const char* text;
    std::vector<Run> runs;  // left to right
  } cases[] = {
      {"Hello", {{U"Hello", "Latn", false}}},
      // House, after a Latin word in a left-to-right paragraph: joined, reversed, left alone by the
      // glyph shaper.
      {"abc \u0628\u064A\u062A", {{U"abc ", "Latn", false}, {U"\uFE96\uFEF4\uFE91", "Zyyy", true}}},
      // A right-to-left paragraph: the Latin word ends up on the left, the space between belongs to
      // the right-to-left run around it.
      {"\u0628\u0627\u0628 abc", {{U"abc", "Latn", false}, {U" \uFE8F\uFE8E\uFE91", "Zyyy", true}}},
      {"Hi \u041F\u0440\u0438", {{U"Hi ", "Latn", false}, {U"\u041F\u0440\u0438", "Cyrl", false}}},
      {"\u53CB\u3060\u3061", {{U"\u53CB", "Hani", false}, {U"\u3060\u3061", "Hira", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Text* text = Label(m_root, "Label", {200.0f, 60.0f}, c.text);
    Build();
    const DrawItem* item = Drawn(text->node());
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->kind, DrawKind::Text);
    ASSERT_TRUE(item->text);
    ASSERT_EQ(item->text->lines.size(), 1u);
    const auto& runs = item->text->lines[0].runs;
    ASSERT_EQ(runs.size(), c.runs.size());
    int x = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].text) << "run " << i;
      EXPECT_STREQ(runs[i].script, c.runs[i].script) << "run " << i;
      EXPECT_EQ(runs[i].rightToLeft, c.runs[i].rtl) << "run " << i;
      EXPECT_EQ(runs[i].x, x) << "run " << i;  // side by side, left to right
      x += runs[i].width;
    }
    text->node()->Destroy();
    m_world.FlushDestroyed();
  }
}

TEST_F(DrawListTest, TextsArePlacedByAlignmentOnWholePixelsAndWrapAtTheirWidth) {
  engine::Text* text = Label(m_root, "Label", {101.0f, 61.0f}, "ab cd");  // x 49.5 .. 150.5, y 69.5 .. 130.5
  text->fontSize = 20.0f;
  struct Case {
    engine::TextAlign align;
    float left, top;  // of the 50 x 20 block (5 characters of 10 px, a 20 px line), from the top down
  } cases[] = {
      {engine::TextAlign::TopLeft, 50.0f, 70.0f},  // 49.5 and 69.5 rounded to whole pixels
      {engine::TextAlign::Center, 75.0f, 90.0f},
      {engine::TextAlign::BottomRight, 101.0f, 111.0f},  // 100.5 and 110.5 rounded
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    text->alignment = c.align;
    Build();
    const DrawItem* item = Drawn(text->node());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->pixelSize, (Vec2{50.0f, 20.0f}));
    EXPECT_EQ(item->corners[3], (Vec2{c.left, 200.0f - c.top}));          // top left, y up
    EXPECT_EQ(item->corners[1], (Vec2{c.left + 50.0f, 180.0f - c.top}));  // bottom right
  }
  // Twice the canvas scale: laid out at twice the pixel size, drawn over the same area.
  m_root->rect().localScale = {2.0f, 2.0f, 1.0f};
  Build();
  ASSERT_NE(Drawn(text->node()), nullptr);
  EXPECT_EQ(Drawn(text->node())->text->pixelSize, 40);
  m_root->rect().localScale = {1.0f, 1.0f, 1.0f};
  // Too narrow for both words: a line each, the second below the first.
  text->node()->rect().sizeDelta = {40.0f, 61.0f};
  Build();
  const engine::TextBlock& block = *Drawn(text->node())->text;
  ASSERT_EQ(block.lines.size(), 2u);
  EXPECT_EQ(block.lines[0].runs.at(0).text, U"ab");
  EXPECT_EQ(block.lines[1].runs.at(0).text, U"cd");
  EXPECT_EQ(block.lines[1].y, 20);
  EXPECT_EQ(block.height, 40);
}

TEST_F(DrawListTest, ALaidOutTextIsReusedUntilAnInputOfItsLayoutChanges) {
  engine::Text* text = Label(m_root, "Label", {200.0f, 60.0f}, "Hello");
  Build();
  const std::shared_ptr<const engine::TextBlock> first = Drawn(text->node())->text;
  ASSERT_TRUE(first);
  text->color = {1, 0, 0, 1};  // colour is applied when the picture is drawn, not laid out
  text->node()->rect().anchoredPosition = {5.0f, 5.0f};
  Build();
  EXPECT_EQ(Drawn(text->node())->text, first);
  text->visualOrder = true;
  Build();
  const std::shared_ptr<const engine::TextBlock> second = Drawn(text->node())->text;
  EXPECT_NE(second, first);
  text->text = "Bye";
  Build();
  EXPECT_NE(Drawn(text->node())->text, second);
  EXPECT_EQ(m_builder.CachedTextCount(), 1u);  // one entry per text, replaced when it changes
  text->text.clear();
  Build();
  EXPECT_EQ(Drawn(text->node()), nullptr);
}

TEST_F(DrawListTest, AnUnchangedFrameIsTheSamePictureAndAnyChangeIsNot) {
  Node* box = Box(m_root, "Box", {0.0f, 0.0f}, {50.0f, 50.0f});
  Label(m_root, "Label", {200.0f, 60.0f}, "Hello");
  engine::DrawList before;
  Build();
  before.CopyFrom(m_list);
  Build();
  EXPECT_TRUE(m_list.SamePicture(before));
  box->rect().anchoredPosition = {0.5f, 0.0f};
  Build();
  EXPECT_FALSE(m_list.SamePicture(before));
  box->rect().anchoredPosition = {0.0f, 0.0f};
  box->GetBehaviour<engine::Image>()->color.a = 0.9f;
  Build();
  EXPECT_FALSE(m_list.SamePicture(before));
  box->GetBehaviour<engine::Image>()->color.a = 1.0f;
  m_world.SetScreenSize({200.0f, 201.0f});
  Build();
  EXPECT_FALSE(m_list.SamePicture(before));
}

}  // namespace
