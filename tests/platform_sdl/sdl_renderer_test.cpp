// The scene tree drawn as it is meant to look: the engine's draw list of small scenes built in code,
// submitted by the SDL renderer and checked pixel by pixel, and a fixture scene as a whole against a
// committed reference picture.

#include "platform/sdl/sdl_renderer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/draw_list_builder.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "offscreen.h"

namespace {

using sdltest::PixelAt;
using sdltest::Rgba;
using sdltest::SurfacePtr;

const std::string kFixtureContent = std::string(QUENFOLD_TEST_DATA_DIR) + "/render/content";
const std::string kReference = std::string(QUENFOLD_TEST_DATA_DIR) + "/render/fixture_reference.png";
constexpr int kWidth = 360;
constexpr int kHeight = 640;

// A bare world drawn on a 200 x 200 target: the root spans the screen, children are placed in
// pixels from its centre.
class BareWorld : public ::testing::Test {
 protected:
  BareWorld() : m_target(200, 200) {
    m_world.SetScreenSize({200.0f, 200.0f});
    m_root = m_world.CreateRoot("Screen");
    m_root->rect().anchorMin = {0.0f, 0.0f};
    m_root->rect().anchorMax = {1.0f, 1.0f};
  }
  engine::Node* Rect(engine::Node* parent, const char* name, engine::Vec2 pos, engine::Vec2 size,
                     engine::Color color) {
    engine::Node* n = parent->AddChild(name);
    n->rect().anchoredPosition = pos;
    n->rect().sizeDelta = size;
    n->AddBehaviour<engine::Image>()->color = color;
    return n;
  }
  SurfacePtr Draw() {
    m_target.DrawWorld(m_world);
    return SurfacePtr(m_target.renderer().ReadPixels());
  }
  // The last list drawn again with every item blended: what the unblended fast paths must match.
  SurfacePtr DrawLastListBlended() {
    const engine::DrawList& list = m_target.list();
    engine::DrawList blended;
    blended.screenSize = list.screenSize;
    for (const engine::DrawItem& item : list) {
      engine::DrawItem& copy = blended.Add();
      copy = item;
      copy.blend = engine::DrawBlend::Blend;
    }
    m_target.renderer().Draw(blended);
    return SurfacePtr(m_target.renderer().ReadPixels());
  }

  sdltest::SdlLibraries m_libraries;
  sdltest::OffscreenTarget m_target;
  engine::World m_world;
  engine::Node* m_root = nullptr;
};

// Pixel rows are counted from the top of the picture, the engine's y from the bottom.
Rgba At(const SurfacePtr& s, int x, int yFromTop) {
  return PixelAt(s.get(), x, yFromTop);
}

TEST_F(BareWorld, PlainRectangleCoversItsRectWithYUp) {
  Rect(m_root, "Box", {0.0f, 50.0f}, {40.0f, 20.0f}, {1, 0, 0, 1});  // centre (100, 150) y-up
  SurfacePtr s = Draw();
  ASSERT_TRUE(s);
  EXPECT_EQ(At(s, 100, 50).r, 255);  // 150 up from the bottom is 50 down from the top
  EXPECT_EQ(At(s, 100, 150).r, 0);
  EXPECT_EQ(At(s, 81, 50).r, 255);
  EXPECT_EQ(At(s, 78, 50).r, 0);  // just outside the left edge (x 80)
}

TEST_F(BareWorld, ChildFollowsEveryAncestorsRotationAndScale) {
  engine::Node* parent = Rect(m_root, "Parent", {0.0f, 0.0f}, {10.0f, 10.0f}, {0, 0, 0, 0});
  parent->rect().localEulerAngles = {0.0f, 0.0f, 90.0f};  // counter-clockwise on screen
  parent->rect().localScale = {2.0f, 2.0f, 1.0f};
  engine::Node* child = Rect(parent, "Child", {30.0f, 0.0f}, {10.0f, 10.0f}, {0, 1, 0, 1});
  (void)child;
  SurfacePtr s = Draw();
  ASSERT_TRUE(s);
  // +x of the parent points up after the turn; scaled by 2 the child sits 60 px above the centre.
  EXPECT_EQ(At(s, 100, 100 - 60).g, 255);
  EXPECT_EQ(At(s, 100 + 60, 100).g, 0);
  // The child is 10 units, 20 px after the parent's scale.
  EXPECT_EQ(At(s, 100, 100 - 60 + 8).g, 255);
  EXPECT_EQ(At(s, 100, 100 - 60 + 12).g, 0);
}

TEST_F(BareWorld, AlphaGroupsMultiplyDownTheTree) {
  engine::Node* outer = m_root->AddChild("Outer");
  outer->AddBehaviour<engine::AlphaGroup>()->alpha = 0.5f;
  engine::Node* inner = outer->AddChild("Inner");
  inner->AddBehaviour<engine::AlphaGroup>()->alpha = 0.5f;
  Rect(outer, "Half", {-50.0f, 0.0f}, {40.0f, 40.0f}, {1, 1, 1, 1});
  Rect(inner, "Quarter", {50.0f, 0.0f}, {40.0f, 40.0f}, {1, 1, 1, 0.5f});
  SurfacePtr s = Draw();
  ASSERT_TRUE(s);
  EXPECT_NEAR(At(s, 50, 100).r, 128, 2);  // white at 0.5 over black
  EXPECT_NEAR(At(s, 150, 100).r, 32, 2);  // 0.5 * 0.5 * the image's own 0.5
}

TEST_F(BareWorld, TransparentGroupHidesItsSubtree) {
  engine::Node* group = m_root->AddChild("Group");
  group->AddBehaviour<engine::AlphaGroup>()->alpha = 0.0f;
  Rect(group, "Hidden", {0.0f, 0.0f}, {100.0f, 100.0f}, {1, 1, 1, 1});
  SurfacePtr s = Draw();
  ASSERT_TRUE(s);
  EXPECT_EQ(At(s, 100, 100).r, 0);
}

TEST_F(BareWorld, MaskClipsItsChildrenToItsRect) {
  engine::Node* mask = Rect(m_root, "Mask", {0.0f, 0.0f}, {60.0f, 60.0f}, {0, 0, 1, 1});
  mask->AddBehaviour<engine::RectMask>();
  Rect(mask, "Big", {0.0f, 0.0f}, {160.0f, 20.0f}, {1, 0, 0, 1});
  SurfacePtr s = Draw();
  ASSERT_TRUE(s);
  EXPECT_EQ(At(s, 100, 100).r, 255);  // inside the mask
  EXPECT_EQ(At(s, 128, 100).r, 255);
  EXPECT_EQ(At(s, 135, 100).r, 0);  // past the mask's right edge (x 130), inside the child
  EXPECT_EQ(At(s, 30, 100).r, 0);
  EXPECT_EQ(At(s, 100, 80).b, 255);  // the mask's own image is drawn
}

TEST_F(BareWorld, NestedMasksIntersect) {
  engine::Node* outer = m_root->AddChild("Outer");
  outer->rect().sizeDelta = {100.0f, 100.0f};
  outer->AddBehaviour<engine::RectMask>();
  engine::Node* inner = outer->AddChild("Inner");
  inner->rect().anchoredPosition = {50.0f, 0.0f};
  inner->rect().sizeDelta = {100.0f, 100.0f};
  inner->AddBehaviour<engine::RectMask>();
  Rect(inner, "Fill", {0.0f, 0.0f}, {400.0f, 400.0f}, {1, 1, 1, 1});
  SurfacePtr s = Draw();
  ASSERT_TRUE(s);
  // Only x 100..150 (inner starts at 100, outer ends at 150) and y 50..150 are drawn.
  EXPECT_EQ(At(s, 125, 100).r, 255);
  EXPECT_EQ(At(s, 90, 100).r, 0);
  EXPECT_EQ(At(s, 160, 100).r, 0);
  EXPECT_EQ(At(s, 125, 40).r, 0);
}

TEST_F(BareWorld, InactiveNodesAndDisabledImagesAreNotDrawn) {
  Rect(m_root, "Off", {-50.0f, 0.0f}, {40.0f, 40.0f}, {1, 1, 1, 1})->SetActive(false);
  engine::Node* disabled = Rect(m_root, "Disabled", {50.0f, 0.0f}, {40.0f, 40.0f}, {1, 1, 1, 1});
  disabled->GetBehaviour<engine::Image>()->SetEnabled(false);
  SurfacePtr s = Draw();
  ASSERT_TRUE(s);
  EXPECT_EQ(At(s, 50, 100).r, 0);
  EXPECT_EQ(At(s, 150, 100).r, 0);
}

TEST_F(BareWorld, LaterSiblingsDrawOverEarlierOnes) {
  Rect(m_root, "Under", {0.0f, 0.0f}, {80.0f, 80.0f}, {1, 0, 0, 1});
  Rect(m_root, "Over", {0.0f, 0.0f}, {40.0f, 40.0f}, {0, 1, 0, 1});
  SurfacePtr s = Draw();
  ASSERT_TRUE(s);
  EXPECT_EQ(At(s, 100, 100).g, 255);
  EXPECT_EQ(At(s, 100, 100).r, 0);
  EXPECT_EQ(At(s, 70, 100).r, 255);
}

TEST_F(BareWorld, MissingSpriteIsLoggedOnceAndDrawsNothing) {
  engine::Resources resources(kFixtureContent, "");
  m_target.SetResources(&resources);
  engine::Node* n = Rect(m_root, "Ghost", {0.0f, 0.0f}, {80.0f, 80.0f}, {1, 1, 1, 1});
  n->GetBehaviour<engine::Image>()->sprite = "sprites/no_such_sprite";
  engine::LogCapture log;
  SurfacePtr s = Draw();
  Draw();
  ASSERT_TRUE(s);
  EXPECT_EQ(At(s, 100, 100).r, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("sprites/no_such_sprite"));
}

TEST_F(BareWorld, TextColourChangesReuseTheLaidOutPicture) {
  engine::Node* n = m_root->AddChild("Label");
  n->rect().sizeDelta = {180.0f, 60.0f};
  auto* text = n->AddBehaviour<engine::Text>();
  text->text = "Hi";
  text->color = {1, 0, 0, 1};
  Draw();
  ASSERT_EQ(m_target.renderer().TextTextureCount(), 1u);
  text->color = {0, 0, 1, 1};
  SurfacePtr blue = Draw();
  EXPECT_EQ(m_target.renderer().TextTextureCount(), 1u);
  // Somewhere in the middle the glyphs are blue now, nowhere red.
  int blueSeen = 0, redSeen = 0;
  for (int y = 70; y < 130; ++y)
    for (int x = 40; x < 160; ++x) {
      const Rgba p = At(blue, x, y);
      blueSeen += p.b > 200 && p.r < 50;
      redSeen += p.r > 200;
    }
  EXPECT_GT(blueSeen, 50);
  EXPECT_EQ(redSeen, 0);
}

TEST_F(BareWorld, AnUnchangedPictureIsNeitherDrawnNorPresentedAgain) {
  engine::Node* box = Rect(m_root, "Box", {0.0f, 0.0f}, {40.0f, 40.0f}, {1, 0, 0, 1});
  platform::sdl::SdlRenderer& renderer = m_target.renderer();
  engine::DrawListBuilder builder;
  engine::DrawList list;
  auto frame = [&] {
    builder.Build(m_world, nullptr, renderer.textMetrics(), list);
    renderer.Render(list);
  };
  frame();
  EXPECT_EQ(renderer.framesPresented(), 1);
  frame();
  EXPECT_EQ(renderer.framesPresented(), 1);
  EXPECT_FALSE(renderer.presentedLastFrame());
  box->GetBehaviour<engine::Image>()->color = {0, 1, 0, 1};
  frame();
  EXPECT_EQ(renderer.framesPresented(), 2);
  EXPECT_TRUE(renderer.presentedLastFrame());
  SurfacePtr s(renderer.ReadPixels());
  ASSERT_TRUE(s);
  EXPECT_EQ(At(s, 100, 100).g, 255);
  // A window shown again after being covered is drawn again though nothing changed.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  SDL_PushEvent(&exposed);
  frame();
  EXPECT_EQ(renderer.framesPresented(), 3);
  frame();
  EXPECT_EQ(renderer.framesPresented(), 3);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
  // Drawing without presenting leaves the target showing something else: the next frame is drawn.
  m_target.DrawWorld(m_world);
  frame();
  EXPECT_EQ(renderer.framesPresented(), 4);
}

TEST_F(BareWorld, OpaquePicturesLookTheSameDrawnWithoutBlending) {
  engine::Resources resources(kFixtureContent, "");
  m_target.SetResources(&resources);
  Rect(m_root, "Under", {0.0f, 0.0f}, {200.0f, 200.0f}, {1, 0, 0, 1});
  Rect(m_root, "Stripes", {0.0f, 40.0f}, {175.0f, 25.0f}, {1, 1, 1, 1})
      ->GetBehaviour<engine::Image>()
      ->sprite = "sprites/stripes";  // no transparent pixel
  Rect(m_root, "Ball", {0.0f, -40.0f}, {80.0f, 80.0f}, {1, 1, 1, 1})->GetBehaviour<engine::Image>()->sprite =
      "sprites/ball";  // transparent around the ball
  SurfacePtr fast = Draw();
  ASSERT_TRUE(fast);
  const engine::DrawList& list = m_target.list();
  ASSERT_EQ(list.size(), 3u);
  for (const engine::DrawItem& item : list) EXPECT_EQ(item.blend, engine::DrawBlend::Opaque);
  platform::sdl::SpriteCache& sprites = m_target.renderer().sprites();
  EXPECT_TRUE(sprites.Get(resources, "sprites/stripes", list[1].pixelSize).opaque);
  EXPECT_FALSE(sprites.Get(resources, "sprites/ball", list[2].pixelSize).opaque);
  // The same list with every item blended gives exactly the same pixels.
  SurfacePtr slow = DrawLastListBlended();
  ASSERT_TRUE(slow);
  EXPECT_EQ(sdltest::Compare(fast.get(), slow.get(), 0).pixelsOver, 0);
  // The red shows in the corners of the ball's square: it was blended.
  EXPECT_EQ(At(fast, 62, 102).r, 255);
  EXPECT_EQ(At(fast, 62, 102).g, 0);
}

// The stripes (700 x 100) drawn 200 wide are rasterised 207 wide, 29.6 rows: the last row is partly
// covered. Two of them meet over red: the inside is copied without blending, but that last row must
// be blended, or it shows as a hard line of stripe colour where the red should shine through.
TEST_F(BareWorld, APartlyCoveredLastRowIsBlendedOverWhatIsBehind) {
  engine::Resources resources(kFixtureContent, "");
  m_target.SetResources(&resources);
  Rect(m_root, "Under", {0.0f, 0.0f}, {200.0f, 200.0f}, {1, 0, 0, 1});
  for (const float y : {14.3f, -14.3f})
    Rect(m_root, "Stripes", {0.0f, y}, {200.0f, 28.6f}, {1, 1, 1, 1})->GetBehaviour<engine::Image>()->sprite =
        "sprites/stripes";
  SurfacePtr fast = Draw();
  ASSERT_TRUE(fast);
  const engine::DrawList& list = m_target.list();
  ASSERT_EQ(list.size(), 3u);
  const platform::sdl::SpriteCache::Sprite stripes =
      m_target.renderer().sprites().Get(resources, "sprites/stripes", list[1].pixelSize);
  ASSERT_TRUE(stripes.opaque);
  ASSERT_FALSE(stripes.edgesOpaque);  // the case this is about
  SurfacePtr slow = DrawLastListBlended();
  ASSERT_TRUE(slow);
  // Splitting the copy at the last row moves the scaled samples by less than the fixture's tolerance.
  const sdltest::Difference d = sdltest::Compare(fast.get(), slow.get(), 8);
  EXPECT_EQ(d.pixelsOver, 0) << "largest difference " << d.largest;
}

// --- drawing calls -------------------------------------------------------------------------------

// A square quad `side` pixels large centred at (cx, cy) (y up), turned by `degrees`, showing the
// whole of `texture` (empty: a plain colour).
engine::DrawItem TurnedQuad(float cx, float cy, float side, float degrees, const std::string& texture,
                            engine::Color color, const void* node) {
  engine::DrawItem item;
  const float a = degrees * 3.14159265f / 180.0f;
  const engine::Vec2 across{std::cos(a) * side / 2, std::sin(a) * side / 2};
  const engine::Vec2 up{-std::sin(a) * side / 2, std::cos(a) * side / 2};
  const engine::Vec2 c{cx, cy};
  item.corners = {c - across - up, c + across - up, c + across + up, c - across + up};
  item.uv = {engine::Vec2{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  item.color = color;
  item.texture = texture;
  item.pixelSize = {side, side};
  item.node = static_cast<const engine::Node*>(node);
  return item;
}

// Consecutive triangles of one texture, blend mode and clip go to SDL in one call; anything else
// between them starts a new one.
TEST_F(BareWorld, TurnedQuadsSharingATextureAreDrawnInOneCall) {
  engine::Resources resources(kFixtureContent, "");
  m_target.SetResources(&resources);
  const engine::Color white{1, 1, 1, 1};
  const int node = 0;
  auto star = [&](float cx, float cy) {
    return TurnedQuad(cx, cy, 40.0f, 30.0f, "sprites/star", white, &node);
  };
  auto plain = [&](float cx, float cy, engine::DrawBlend blend) {
    engine::DrawItem item = TurnedQuad(cx, cy, 20.0f, 20.0f, "", {0, 0, 1, 1}, &node);
    item.blend = blend;
    return item;
  };
  auto upright = [&](float cx, float cy) {
    return TurnedQuad(cx, cy, 20.0f, 0.0f, "", {0, 1, 0, 1}, &node);  // a rectangle fill
  };
  auto clipped = [](engine::DrawItem item) {
    item.clipped = true;
    item.clip = {0, 0, 200, 120};
    return item;
  };
  struct Case {
    const char* name;
    std::vector<engine::DrawItem> items;
    int geometry, quads, fills;
  } cases[] = {
      {"eight stars",
       {star(30, 30), star(70, 30), star(110, 30), star(150, 30), star(30, 90), star(70, 90), star(110, 90),
        star(150, 90)},
       1,
       8,
       0},
      {"a ball between stars",
       {star(30, 30), star(70, 30), TurnedQuad(110, 30, 40, 30, "sprites/ball", white, &node), star(150, 30)},
       3,
       4,
       0},
      {"a rectangle fill between stars", {star(30, 30), upright(100, 100), star(150, 30)}, 2, 2, 1},
      {"plain quads, blended then not",
       {plain(30, 30, engine::DrawBlend::Blend), plain(60, 30, engine::DrawBlend::Blend),
        plain(90, 30, engine::DrawBlend::Opaque), plain(120, 30, engine::DrawBlend::Opaque)},
       2,
       4,
       0},
      {"a clip between stars",
       {star(30, 30), star(70, 30), clipped(star(110, 30)), clipped(star(150, 30))},
       2,
       4,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::DrawList list;
    list.screenSize = {200.0f, 200.0f};
    for (const engine::DrawItem& item : c.items) list.Add() = item;
    m_target.renderer().Draw(list);
    const platform::sdl::DrawCalls& calls = m_target.renderer().drawCalls();
    EXPECT_EQ(calls.geometry, c.geometry);
    EXPECT_EQ(calls.geometryQuads, c.quads);
    EXPECT_EQ(calls.fills, c.fills);
    // Every quad of the batch is drawn where it belongs: the star's yellow (or the plain blue) at
    // each centre.
    SurfacePtr s(m_target.renderer().ReadPixels());
    ASSERT_TRUE(s);
    for (const engine::DrawItem& item : c.items) {
      const engine::Vec2 centre = (item.corners[0] + item.corners[2]) * 0.5f;
      const Rgba p = At(s, static_cast<int>(centre.x), 200 - static_cast<int>(centre.y));
      SCOPED_TRACE(std::to_string(centre.x) + ", " + std::to_string(centre.y));
      if (item.texture == "sprites/star") {
        EXPECT_GT(p.r, 200);
        EXPECT_GT(p.g, 150);
        EXPECT_LT(p.b, 120);
      } else if (item.texture.empty() && item.corners[0].y != item.corners[1].y) {
        EXPECT_EQ(p.b, 255);
        EXPECT_EQ(p.r, 0);
      }
    }
  }
}

// Batching keeps the list's order: a fill drawn between two turned quads of no texture lies over
// the first and under the second, though the two could share a call.
TEST_F(BareWorld, BatchingKeepsTheOrderOfTheList) {
  const int node = 0;
  engine::DrawList list;
  list.screenSize = {200.0f, 200.0f};
  list.Add() = TurnedQuad(70, 100, 60, 45, "", {1, 0, 0, 1}, &node);   // red, turned
  list.Add() = TurnedQuad(100, 100, 40, 0, "", {0, 1, 0, 1}, &node);   // green, upright: a fill
  list.Add() = TurnedQuad(130, 100, 60, 45, "", {0, 0, 1, 1}, &node);  // blue, turned
  m_target.renderer().Draw(list);
  EXPECT_EQ(m_target.renderer().drawCalls().geometry, 2);
  SurfacePtr s(m_target.renderer().ReadPixels());
  ASSERT_TRUE(s);
  const Rgba overRed = At(s, 85, 100);     // inside both the red and the green
  const Rgba underBlue = At(s, 115, 100);  // inside both the green and the blue
  EXPECT_EQ(overRed.g, 255);
  EXPECT_EQ(overRed.r, 0);
  EXPECT_EQ(underBlue.b, 255);
  EXPECT_EQ(underBlue.g, 0);
  EXPECT_EQ(At(s, 50, 100).r, 255);  // the red alone
}

// Pictures drawn upright in their own aspect are copied 1:1 from a raster of their drawn size,
// wherever they stand and however their sides round; a stretched one is scaled, as it must be.
TEST_F(BareWorld, UprightPicturesInTheirOwnAspectAreCopiedOneToOne) {
  engine::Resources resources(kFixtureContent, "");
  m_target.SetResources(&resources);
  struct Case {
    engine::Vec2 pos;
    engine::Vec2 size;
    bool oneToOne;
  } cases[] = {
      {{0.0f, 0.0f}, {100.0f, 100.0f}, true}, {{0.3f, -0.4f}, {77.34f, 77.34f}, true},
      {{10.7f, 5.5f}, {45.5f, 45.5f}, true},  {{-30.25f, 20.8f}, {13.5f, 13.5f}, true},
      {{0.5f, 0.5f}, {150.6f, 150.2f}, true}, {{0.0f, 0.0f}, {100.0f, 60.0f}, false},
      {{0.0f, 0.0f}, {60.0f, 120.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.x) + " x " + std::to_string(c.size.y) + " at " +
                 std::to_string(c.pos.x));
    engine::Node* star = Rect(m_root, "Star", c.pos, c.size, {1, 1, 1, 1});
    star->GetBehaviour<engine::Image>()->sprite = "sprites/star";
    Draw();
    const platform::sdl::DrawCalls& calls = m_target.renderer().drawCalls();
    EXPECT_EQ(calls.copies, 1);
    EXPECT_EQ(calls.unscaledCopies, c.oneToOne ? 1 : 0);
    EXPECT_EQ(calls.geometry, 0);
    star->SetActive(false);  // kept, so no later star is drawn by the same node
  }
  // A text block is copied at its own size too, whatever fraction of a pixel it stands at.
  for (const float x : {0.0f, 0.3f, 0.5f, 0.7f}) {
    SCOPED_TRACE("text at " + std::to_string(x));
    engine::Node* label = m_root->AddChild("Label");
    label->rect().anchoredPosition = {x, x};
    label->rect().sizeDelta = {151.4f, 60.6f};
    label->AddBehaviour<engine::Text>()->text = "Hi there";
    Draw();
    EXPECT_EQ(m_target.renderer().drawCalls().copies, 1);
    EXPECT_EQ(m_target.renderer().drawCalls().unscaledCopies, 1);
    label->SetActive(false);
  }
}

// A picture drawn from a stand-in raster while its size moved is drawn once more when it stops,
// though the list is the same, so the still screen shows its own raster copied 1:1; after that an
// unchanged list is neither drawn nor presented.
TEST_F(BareWorld, ASizeThatSettlesIsDrawnAgainWithItsOwnRaster) {
  engine::Resources resources(kFixtureContent, "");
  m_target.SetResources(&resources);
  engine::Node* star = Rect(m_root, "Star", {0.0f, 0.0f}, {100.0f, 100.0f}, {1, 1, 1, 1});
  star->GetBehaviour<engine::Image>()->sprite = "sprites/star";
  platform::sdl::SdlRenderer& renderer = m_target.renderer();
  engine::DrawListBuilder builder;
  engine::DrawList list;
  auto frame = [&] {
    builder.Build(m_world, &resources, renderer.textMetrics(), list);
    renderer.Render(list);
  };
  for (int i = 0; i < 10; ++i) {
    const float scale = 0.5f + 0.05f * static_cast<float>(i);  // a tween growing it
    star->rect().localScale = {scale, scale, 1.0f};
    frame();
  }
  star->rect().localScale = {1.0f, 1.0f, 1.0f};  // where it stops
  frame();
  const long presented = renderer.framesPresented();
  EXPECT_EQ(renderer.drawCalls().unscaledCopies, 0);  // drawn from a stand-in
  frame();
  EXPECT_EQ(renderer.framesPresented(), presented + 1);
  EXPECT_EQ(renderer.drawCalls().unscaledCopies, 1);
  frame();
  EXPECT_EQ(renderer.framesPresented(), presented + 1);
}

// --- the fixture scene -------------------------------------------------------------------------

SurfacePtr RenderFixture() {
  sdltest::OffscreenGame game(kFixtureContent, kWidth, kHeight);
  EXPECT_TRUE(game.app().scenes().LoadSceneNow("fixture"));
  game.app().RunFrame();
  return SurfacePtr(game.renderer().ReadPixels());
}

TEST(SdlRendererFixture, MatchesTheReferencePicture) {
  sdltest::SdlLibraries libraries;
  SurfacePtr actual = RenderFixture();
  ASSERT_TRUE(actual);
  if (std::getenv("QUENFOLD_UPDATE_REFERENCE")) {
    ASSERT_EQ(IMG_SavePNG(actual.get(), kReference.c_str()), 0);
    GTEST_SKIP() << "reference written to " << kReference << "; look at it before committing";
  }
  SurfacePtr reference = sdltest::ToRgba(IMG_Load(kReference.c_str()));
  ASSERT_TRUE(reference) << "cannot read " << kReference;
  ASSERT_EQ(reference->w, actual->w);
  ASSERT_EQ(reference->h, actual->h);
  // A small tolerance absorbs rounding differences between library builds; anything that really
  // changes the picture (a text, a sprite, a mask or an alpha) moves far more pixels than this.
  const sdltest::Difference d = sdltest::Compare(actual.get(), reference.get(), 8);
  const long allowed = static_cast<long>(kWidth) * kHeight / 1000;  // 0.1 %
  if (d.pixelsOver > allowed) {
    const std::string out =
        (sdltest::fs::temp_directory_path() / ("fixture_actual_" + std::to_string(::getpid()) + ".png"))
            .string();
    IMG_SavePNG(actual.get(), out.c_str());
    ADD_FAILURE() << d.pixelsOver << " pixels differ by more than 8 (largest " << d.largest
                  << "); the picture drawn is in " << out;
  }
}

TEST(SdlRendererFixture, SoftwareRenderingIsDeterministic) {
  sdltest::SdlLibraries libraries;
  SurfacePtr first = RenderFixture();
  SurfacePtr second = RenderFixture();
  ASSERT_TRUE(first && second);
  const sdltest::Difference d = sdltest::Compare(first.get(), second.get(), 0);
  EXPECT_EQ(d.pixelsOver, 0);
}

}  // namespace
