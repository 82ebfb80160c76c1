#include "platform/sdl/quad_clip.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {

namespace {

// The polygon being cut, in double precision: a quad a billion pixels wide has float corners that
// are only good to some 64 pixels, and a cut point computed in float would be off by as much.
struct Point {
  double x = 0.0, y = 0.0, u = 0.0, v = 0.0;
};
struct Polygon {
  int count = 0;
  std::array<Point, ViewPolygon::kMaxCorners> points{};
};

// One side of the box: keeps the points with `inside`, cutting each edge that crosses the side.
template <typename Inside, typename Cross>
void CutBySide(Polygon& poly, Inside inside, Cross crossing) {
  Polygon out;
  for (int i = 0; i < poly.count; ++i) {
    // Never more than two corners per corner; a convex quad never comes near the capacity.
    if (out.count + 2 > static_cast<int>(out.points.size())) break;
    const Point a = poly.points[i], b = poly.points[(i + 1) % poly.count];
    const bool inA = inside(a), inB = inside(b);
    if (inA) out.points[out.count++] = a;
    if (inA != inB) {
      // The fraction of the way from a to b where the edge meets the side.
      const double t = crossing(a, b);
      out.points[out.count++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t,
                                 a.v + (b.v - a.v) * t};
    }
  }
  poly = out;
}

}  // namespace

QuadFit FitQuadToView(const std::array<engine::Vec2, 4>& corners, const std::array<engine::Vec2, 4>& uv,
                      const ViewBox& view, float margin, ViewPolygon& cut) {
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const engine::Vec2& c : corners) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return QuadFit::Outside;
    minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
  }
  if (!(maxX > view.x0 && minX < view.x1 && maxY > view.y0 && minY < view.y1)) return QuadFit::Outside;
  if (minX >= view.x0 - margin && maxX <= view.x1 + margin && minY >= view.y0 - margin &&
      maxY <= view.y1 + margin)
    return QuadFit::Near;

  // Each side is cut in turn (Sutherland-Hodgman): a quad stays convex, so four sides add at most
  // four corners. The crossing is computed from the side's own coordinate, so it is exact however
  // far the other end of the edge lies.
  Polygon poly;
  poly.count = 4;
  for (int i = 0; i < 4; ++i) poly.points[i] = {corners[i].x, corners[i].y, uv[i].x, uv[i].y};
  const auto alongX = [](double edge) {
    return [edge](Point a, Point b) { return (edge - a.x) / (b.x - a.x); };
  };
  const auto alongY = [](double edge) {
    return [edge](Point a, Point b) { return (edge - a.y) / (b.y - a.y); };
  };
  const double x0 = view.x0, x1 = view.x1, y0 = view.y0, y1 = view.y1;
  CutBySide(
      poly, [&](Point p) { return p.x >= x0; }, alongX(x0));
  CutBySide(
      poly, [&](Point p) { return p.x <= x1; }, alongX(x1));
  CutBySide(
      poly, [&](Point p) { return p.y >= y0; }, alongY(y0));
  CutBySide(
      poly, [&](Point p) { return p.y <= y1; }, alongY(y1));
  cut.count = poly.count;
  for (int i = 0; i < poly.count; ++i) {
    const Point& p = poly.points[i];
    cut.position[i] = {static_cast<float>(p.x), static_cast<float>(p.y)};
    cut.uv[i] = {static_cast<float>(p.u), static_cast<float>(p.v)};
  }
  return cut.count >= 3 ? QuadFit::Cut : QuadFit::Outside;
}

}  // namespace platform::sdl
