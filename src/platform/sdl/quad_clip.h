#pragma once
// Keeps SDL's software rasteriser to the pixels it can show. A quad far larger than the screen (a
// text with a huge scale, a sprite stretched or turned to millions of pixels) makes the rasteriser
// overflow or walk every pixel of its bounds, so before a quad is drawn it is culled when nothing of
// it can show, drawn as it is when it stays near the view, and otherwise cut to the view: the part
// inside, as a convex polygon whose texture coordinates are interpolated along the cut edges.
// Everything here is in SDL's screen coordinates (rows down).

#include <array>

#include "engine/math.h"

namespace platform::sdl {

struct ViewBox {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

enum class QuadFit {
  Outside,  // nothing of it shows (or a corner is not a number): not drawn
  Near,     // within the view's margin: drawn as it is
  Cut,      // cut to the view: draw the polygon instead
};

// A quad cut by the four sides of a box has at most eight corners.
struct ViewPolygon {
  static constexpr int kMaxCorners = 8;
  int count = 0;
  std::array<engine::Vec2, kMaxCorners> position{};
  std::array<engine::Vec2, kMaxCorners> uv{};
};

// How the quad with `corners` and texture coordinates `uv` is drawn in `view`. A quad reaching
// further than `margin` pixels outside the view is cut to the view itself, into `cut`.
QuadFit FitQuadToView(const std::array<engine::Vec2, 4>& corners, const std::array<engine::Vec2, 4>& uv,
                      const ViewBox& view, float margin, ViewPolygon& cut);

}  // namespace platform::sdl
