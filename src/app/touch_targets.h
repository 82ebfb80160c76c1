#pragma once
// The touch-target check: which screen areas a finger reaches each handled object in, measured on a
// scene as the game lays it out, by asking the engine's own touch test at points half a millimetre
// apart over the whole screen. A target is whatever handler (a pretend object's gestures, a button)
// a touch reaches; its area is every point routed to it. Each target should be
//
// - at least kMinimumTouchTargetMm wide and tall (measured through the middle of its picture),
// - kTargetGapMm away from every other target's picture (unless one sits inside the other, like a
//   toy on a shelf, or one is a play area twice the minimum size both ways), and
// - clear of the bottom kRestingWristBandMm of the screen, where a small child's wrist rests.

#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/math.h"

namespace engine {
class World;
}

namespace quenfold {

struct TouchTarget {
  std::string path;           // the node of the handler
  engine::Vec2 sizeMm;        // width and height of its touch area through the middle of its picture
  engine::ScreenBox picture;  // where the pictures routed to it are drawn (screen pixels)
  bool inWristBand = false;   // some of its touch area lies in the bottom band
};

struct TouchTargetReport {
  std::vector<TouchTarget> targets;   // in the order they were first met, top left first
  std::vector<std::string> problems;  // one line per offence
  // The smallest short side among the targets, and whose (infinity and empty when none).
  float smallestMm = 0.0f;
  std::string smallestPath;
};

// The node of the handler a touch that lands on `hit` reaches first: a press, a click or a drag (null
// when none does).
const engine::Node* TouchedHandlerNode(engine::Node* hit);

// Measures `world` as it stands (a screen of world.screenSize() pixels, `pixelsPerMm` of them to the
// millimetre), touched with touch areas of at least `minTouchPixels` (0: pictures exactly).
TouchTargetReport MeasureTouchTargets(const engine::World& world, float pixelsPerMm, float minTouchPixels);

}  // namespace quenfold
