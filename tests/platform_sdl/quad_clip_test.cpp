// Quads far larger than the screen are culled or cut to the view before SDL's software rasteriser
// sees them; what is left must show exactly what the whole quad would have shown.

#include "platform/sdl/quad_clip.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/draw_list.h"
#include "engine/log.h"
#include "offscreen.h"

namespace {

using platform::sdl::QuadFit;
using platform::sdl::ViewBox;
using platform::sdl::ViewPolygon;
using Quad = std::array<engine::Vec2, 4>;

// Texture coordinates as the draw list gives them: corners bottom left, bottom right, top right and
// top left of the picture, (0, 0) its top left.
constexpr Quad kFullUv{{{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}}};

// The square of side `side` centred on `centre`, turned by `degrees`, corners in the draw list's
// order (in SDL's rows-down coordinates the picture is then upside down, which changes nothing here).
Quad Turned(engine::Vec2 centre, float side, float degrees) {
  const float a = degrees * 3.14159265f / 180.0f, h = side / 2.0f;
  const engine::Vec2 local[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
  Quad q;
  for (int i = 0; i < 4; ++i)
    q[i] = {centre.x + local[i].x * std::cos(a) - local[i].y * std::sin(a),
            centre.y + local[i].x * std::sin(a) + local[i].y * std::cos(a)};
  return q;
}

double Area(const ViewPolygon& p) {
  double twice = 0.0;
  for (int i = 0; i < p.count; ++i) {
    const engine::Vec2 a = p.position[i], b = p.position[(i + 1) % p.count];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::fabs(twice) / 2.0;
}

TEST(QuadClip, FarQuadsAreCulledNearOnesKeptAndHugeOnesCutToTheView) {
  const ViewBox view{0.0f, 0.0f, 200.0f, 100.0f};
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    Quad corners;
    QuadFit fit;
  } cases[] = {
      {"inside", Turned({100, 50}, 40, 30), QuadFit::Near},
      {"a little past the edges", Turned({100, 50}, 300, 0), QuadFit::Near},
      {"beside the view", Turned({300, 50}, 100, 0), QuadFit::Outside},
      {"far off and huge", Turned({-3e7f, 50}, 1e7f, 10), QuadFit::Outside},
      {"touching an edge only", Turned({250, 50}, 100, 0), QuadFit::Outside},
      {"a corner not a number", {{{nan, 0}, {10, 0}, {10, 10}, {0, 10}}}, QuadFit::Outside},
      {"turned and 1e7 wide", Turned({100, 50}, 1e7f, 33), QuadFit::Cut},
      {"huge, its corner in the view", Turned({-5e6f + 150.0f, 5e6f - 50.0f}, 1e7f, 0), QuadFit::Cut},
      {"a thin diagonal sliver",
       {{{-1e6f, -1e6f}, {-1e6f + 2, -1e6f}, {1e6f + 2, 1e6f}, {1e6f, 1e6f}}},
       QuadFit::Cut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewPolygon cut;
    ASSERT_EQ(platform::sdl::FitQuadToView(c.corners, kFullUv, view, 200.0f, cut), c.fit);
    if (c.fit != QuadFit::Cut) continue;
    ASSERT_GE(cut.count, 3);
    ASSERT_LE(cut.count, ViewPolygon::kMaxCorners);
    // Every corner of the cut lies in the view, with the texture coordinate the whole quad has
    // there: the quad's own map from position to picture, (p - top left) in its edge vectors.
    const engine::Vec2 origin = c.corners[3], u = c.corners[2] - origin, v = c.corners[0] - origin;
    const double det = static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x;
    for (int i = 0; i < cut.count; ++i) {
      const engine::Vec2 p = cut.position[i];
      EXPECT_GE(p.x, view.x0 - 0.01f);
      EXPECT_LE(p.x, view.x1 + 0.01f);
      EXPECT_GE(p.y, view.y0 - 0.01f);
      EXPECT_LE(p.y, view.y1 + 0.01f);
      const double dx = static_cast<double>(p.x) - origin.x, dy = static_cast<double>(p.y) - origin.y;
      const double s = (dx * v.y - dy * v.x) / det, t = (u.x * dy - u.y * dx) / det;
      EXPECT_NEAR(cut.uv[i].x, s, 1e-4) << "corner " << i;
      EXPECT_NEAR(cut.uv[i].y, t, 1e-4) << "corner " << i;
    }
  }
  // A quad covering the whole view is cut to exactly the view.
  ViewPolygon cover;
  ASSERT_EQ(platform::sdl::FitQuadToView(Turned({100, 50}, 1e7f, 33), kFullUv, view, 200.0f, cover),
            QuadFit::Cut);
  EXPECT_NEAR(Area(cover), 200.0 * 100.0, 1.0);
}

// Through the real software renderer: a turned sprite or rectangle ten million pixels wide draws the
// screen it covers, and one far off draws nothing; neither crashes nor walks its whole size.
TEST(QuadClip, TheRendererDrawsHugeTurnedQuadsAsTheirVisiblePart) {
  sdltest::SdlLibraries libraries;
  sdltest::OffscreenTarget target(120, 80);
  const sdltest::fs::path dir =
      sdltest::fs::temp_directory_path() / ("quenfold_quad_clip_test_" + std::to_string(::getpid()));
  sdltest::fs::create_directories(dir / "sprites");
  sdltest::fs::copy_file(std::string(QUENFOLD_TEST_DATA_DIR) + "/render/content/sprites/ball.svg",
                         dir / "sprites/ball.svg", sdltest::fs::copy_options::overwrite_existing);
  const engine::Resources resources(dir.string(), "");
  target.renderer().SetResources(&resources);
  enum class Shows { EveryPixel, Something, Nothing };
  struct Case {
    const char* name;
    Quad corners;
    const char* texture;
    Shows shows;
  } cases[] = {
      {"turned rectangle", Turned({60, 40}, 1e7f, 20), "", Shows::EveryPixel},
      {"turned rectangle 1e9 wide", Turned({60, 40}, 1e9f, 45), "", Shows::EveryPixel},
      {"turned sprite", Turned({60, 40}, 1e7f, 30), "sprites/ball", Shows::Something},
      {"far off", Turned({-1e8f, 40}, 1e7f, 20), "", Shows::Nothing},
      {"far off sprite", Turned({-1e8f, 40}, 1e7f, 20), "sprites/ball", Shows::Nothing},
  };
  engine::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::DrawList list;
    engine::DrawItem& item = list.Add();
    item.kind = engine::DrawKind::Quad;
    item.corners = c.corners;
    item.uv = kFullUv;
    item.color = {0.0f, 1.0f, 0.0f, 1.0f};
    item.texture = c.texture;
    item.pixelSize = item.DrawnSize();
    target.renderer().Draw(list);
    const sdltest::SurfacePtr pixels(target.renderer().ReadPixels());
    ASSERT_TRUE(pixels);
    int green = 0, lit = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) {
        const sdltest::Rgba p = sdltest::PixelAt(pixels.get(), x, y);
        green += p.g > 200 && p.r < 50 && p.b < 50;
        lit += p.r + p.g + p.b > 0;
      }
    switch (c.shows) {
      case Shows::EveryPixel:
        EXPECT_EQ(green, 120 * 80);
        break;
      case Shows::Something:
        EXPECT_GT(lit, 0);
        break;
      case Shows::Nothing:
        EXPECT_EQ(lit, 0);
        break;
    }
  }
  // The sprite asked for a raster far past the largest one: drawn from the largest, said once.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "rasterised at most 4096 x 4096"));
  target.renderer().SetResources(nullptr);
  sdltest::fs::remove_all(dir);
}

}  // namespace
