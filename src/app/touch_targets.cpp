/*
 * Samples the screen on a grid, asks at every point which handler node a touch would reach, and
 * derives sizes and problem lines from the answers. One pass fills two grids: exact hits give the
 * picture boxes, grown touch areas give the sizes. Both hold indices into the report's target
 * list, so its order must not change while they are read. Sizes must be complete before the
 * problems are judged.
 */
#include "touch_targets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "engine/behaviour.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/physical_screen.h"
#include "engine/world.h"

namespace quenfold {
namespace {

constexpr float kSampleMm = 0.5f;
// List indices start at 0, so -1 can never be mistaken for a target.
constexpr int kNone = -1;

struct Grid {
  int columns = 0;
  int rows = 0;
  std::vector<int> cells;  // target index per sample, row 0 at the bottom
  // Does no bounds check: callers test column and row first.
  int At(int c, int r) const { return cells[static_cast<size_t>(r * columns + c)]; }
};

// Expects millimetres, so pixel distances are divided by pixelsPerMm before they come here.
std::string Mm(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f mm", static_cast<double>(v));
  return buffer;
}

}  // namespace

// Tries press, click and drag in that order. A handler that is not a Behaviour has no node to
// report, so the next kind is tried.
const engine::Node* TouchedHandlerNode(engine::Node* hit) {
  if (!hit) return nullptr;
  for (const auto kind :
       {engine::PointerEventKind::Down, engine::PointerEventKind::Click, engine::PointerEventKind::BeginDrag})
    if (auto* handler = engine::Input::FindHandler(hit, kind))
      if (auto* behaviour = dynamic_cast<engine::Behaviour*>(handler)) return behaviour->node();
  return nullptr;
}

// pixelsPerMm must be above zero, since the grid size is divided by the step made from it.
TouchTargetReport MeasureTouchTargets(const engine::World& world, float pixelsPerMm, float minTouchPixels) {
  TouchTargetReport report;
  const engine::Vec2 screen = world.screenSize();
  const float step = kSampleMm * pixelsPerMm;
  Grid exact, touched;
  // Rounds down, so a partial sample at the right or top edge is left out: 100 pixels at a step of
  // 3 give 33 columns.
  exact.columns = touched.columns = std::max(1, static_cast<int>(screen.x / step));
  exact.rows = touched.rows = std::max(1, static_cast<int>(screen.y / step));
  exact.cells.assign(static_cast<size_t>(exact.columns * exact.rows), kNone);
  touched.cells = exact.cells;

  std::unordered_map<const engine::Node*, int> indexOf;
  auto indexFor = [&](const engine::Node* node) {
    if (!node) return kNone;
    // The index offered is the list's current length, so it matches the entry pushed below; a node
    // already known keeps its old index.
    auto [it, added] = indexOf.emplace(node, static_cast<int>(report.targets.size()));
    if (added) {
      TouchTarget t;
      t.path = node->Path();
      // Starts inside out, so the first sample sets all four sides. A target met only through its
      // grown area keeps this empty box, which later steps test for.
      t.picture = {{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
                   {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
      report.targets.push_back(t);
    }
    return it->second;
  };
  // Top left first, so the targets are listed as a reader meets them.
  const int wristRows = static_cast<int>(std::ceil(engine::kRestingWristBandMm / kSampleMm));
  for (int r = exact.rows; r-- > 0;) {
    for (int c = 0; c < exact.columns; ++c) {
      const engine::Vec2 p{(static_cast<float>(c) + 0.5f) * step, (static_cast<float>(r) + 0.5f) * step};
      const size_t cell = static_cast<size_t>(r * exact.columns + c);
      const int e = indexFor(TouchedHandlerNode(engine::Input::HitTest(world, p)));
      exact.cells[cell] = e;
      // With no minimum size both tests would agree, so the exact answer is reused.
      const int t = minTouchPixels > 0.0f
                        ? indexFor(TouchedHandlerNode(engine::Input::TouchTest(world, p, minTouchPixels)))
                        : e;
      touched.cells[cell] = t;
      if (e != kNone) {
        // Taken only after both indexFor calls, because a new target may reallocate the list and
        // leave a reference dangling.
        engine::ScreenBox& box = report.targets[static_cast<size_t>(e)].picture;
        // Half a step is added on each side so the box covers whole samples: a single hit gives a
        // box one step wide, not zero.
        box.min = {std::min(box.min.x, p.x - step * 0.5f), std::min(box.min.y, p.y - step * 0.5f)};
        box.max = {std::max(box.max.x, p.x + step * 0.5f), std::max(box.max.y, p.y + step * 0.5f)};
      }
      if (t != kNone && r < wristRows) report.targets[static_cast<size_t>(t)].inWristBand = true;
    }
  }

  // Width and height of each touch area through the middle of its picture (of the area itself when
  // no picture of it is reached exactly).
  for (size_t i = 0; i < report.targets.size(); ++i) {
    TouchTarget& t = report.targets[i];
    const int id = static_cast<int>(i);
    int c0 = 0, r0 = 0;
    if (t.picture.Empty()) {
      // A target without a picture entered the list through the touched grid, so this search finds
      // a cell.
      bool found = false;
      for (int r = 0; r < touched.rows && !found; ++r)
        for (int c = 0; c < touched.columns && !found; ++c)
          if (touched.At(c, r) == id) c0 = c, r0 = r, found = true;
    } else {
      const engine::Vec2 mid = (t.picture.min + t.picture.max) * 0.5f;
      c0 = std::clamp(static_cast<int>(mid.x / step), 0, touched.columns - 1);
      r0 = std::clamp(static_cast<int>(mid.y / step), 0, touched.rows - 1);
    }
    // Counts neighbouring samples of this target in one direction, leaving out the start. With 3
    // to the right and 2 to the left, the width is 3 + 2 + 1 = 6 samples, or 3 mm.
    auto run = [&](int dc, int dr) {
      int n = 0;
      for (int c = c0 + dc, r = r0 + dr;
           c >= 0 && r >= 0 && c < touched.columns && r < touched.rows && touched.At(c, r) == id;
           c += dc, r += dr)
        ++n;
      return n;
    };
    if (touched.At(c0, r0) == id) {
      t.sizeMm = {static_cast<float>(run(1, 0) + run(-1, 0) + 1) * kSampleMm,
                  static_cast<float>(run(0, 1) + run(0, -1) + 1) * kSampleMm};
      continue;
    }
    // Its middle belongs to something in front (a shelf whose goods stand on it): the box of what is
    // left of it.
    int cMin = touched.columns, cMax = -1, rMin = touched.rows, rMax = -1;
    for (int r = 0; r < touched.rows; ++r)
      for (int c = 0; c < touched.columns; ++c)
        if (touched.At(c, r) == id) {
          cMin = std::min(cMin, c), cMax = std::max(cMax, c);
          rMin = std::min(rMin, r), rMax = std::max(rMax, r);
        }
    // cMax is still -1 when the grown areas of other targets took every sample; the size then
    // stays as it was created.
    if (cMax >= 0)
      t.sizeMm = {static_cast<float>(cMax - cMin + 1) * kSampleMm,
                  static_cast<float>(rMax - rMin + 1) * kSampleMm};
  }

  report.smallestMm = std::numeric_limits<float>::infinity();
  for (const TouchTarget& t : report.targets) {
    const float shortSide = std::min(t.sizeMm.x, t.sizeMm.y);
    // Strictly less, so the first of several equally small targets is the one named.
    if (shortSide < report.smallestMm) {
      report.smallestMm = shortSide;
      report.smallestPath = t.path;
    }
    // Sizes are counted in samples: one sample short of the minimum is the sampling's own error.
    if (shortSide < engine::kMinimumTouchTargetMm - kSampleMm)
      report.problems.push_back(t.path + ": touched in " + Mm(t.sizeMm.x) + " x " + Mm(t.sizeMm.y) +
                                ", less than " + Mm(engine::kMinimumTouchTargetMm));
    if (t.inWristBand)
      report.problems.push_back(t.path + ": reaches into the bottom " + Mm(engine::kRestingWristBandMm) +
                                ", where a resting wrist touches it");
  }
  const float gapPixels = engine::kTargetGapMm * pixelsPerMm;
  for (size_t i = 0; i < report.targets.size(); ++i) {
    // Starting after i compares each pair once and no target with itself.
    for (size_t j = i + 1; j < report.targets.size(); ++j) {
      const engine::ScreenBox& a = report.targets[i].picture;
      const engine::ScreenBox& b = report.targets[j].picture;
      if (a.Empty() || b.Empty()) continue;
      auto inside = [](const engine::ScreenBox& in, const engine::ScreenBox& out) {
        // Shared edges count as inside, so two equal boxes are skipped too.
        return in.min.x >= out.min.x && in.min.y >= out.min.y && in.max.x <= out.max.x &&
               in.max.y <= out.max.y;
      };
      if (inside(a, b) || inside(b, a)) continue;
      // A play area (a lane of a game, a shelf) is no target to miss: what stands next to it or on
      // its edge is touched in its own area, the nearest winning.
      auto large = [&](const engine::ScreenBox& box) {
        return box.max.x - box.min.x >= 2.0f * engine::kMinimumTouchTargetMm * pixelsPerMm &&
               box.max.y - box.min.y >= 2.0f * engine::kMinimumTouchTargetMm * pixelsPerMm;
      };
      if (large(a) || large(b)) continue;
      // The largest of the four signed distances, negative when the boxes overlap. With x ranges 0
      // to 10 and 14 to 20 and both y ranges 0 to 10, the values are -20, 4, -10 and -10, so the
      // gap is 4. Diagonal neighbours get the larger axis distance, not the straight line.
      const float gap = std::max(std::max(a.min.x - b.max.x, b.min.x - a.max.x),
                                 std::max(a.min.y - b.max.y, b.min.y - a.max.y));
      if (gap < gapPixels - step)  // within a sample of the gap: the sampling's own error
        report.problems.push_back(
            report.targets[i].path + " and " + report.targets[j].path + ": " +
            (gap <= 0.0f ? std::string("their pictures touch") : Mm(gap / pixelsPerMm) + " apart") +
            ", less than " + Mm(engine::kTargetGapMm));
    }
  }
  return report;
}

}  // namespace quenfold
