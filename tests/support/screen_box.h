#pragma once
// The box a node covers on the screen: the bounds of its rect's four world corners, in pixels, so
// nodes under different parents, turned or scaled, compare where the child sees them. Two boxes
// overlap only when they share more than an edge.

#include <algorithm>

#include "engine/node.h"
#include "engine/rect_transform.h"

namespace testsupport {

struct Box {
  float minX, minY, maxX, maxY;
  float Width() const { return maxX - minX; }
  float Height() const { return maxY - minY; }
  bool Overlaps(const Box& o) const {
    return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
  }
  bool Inside(const Box& o) const {
    return minX >= o.minX && maxX <= o.maxX && minY >= o.minY && maxY <= o.maxY;
  }
};

inline Box BoxOf(const engine::Node& n) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (engine::Vec2 c : n.rect().WorldCorners()) {
    b.minX = std::min(b.minX, c.x);
    b.minY = std::min(b.minY, c.y);
    b.maxX = std::max(b.maxX, c.x);
    b.maxY = std::max(b.maxY, c.y);
  }
  return b;
}

}  // namespace testsupport
