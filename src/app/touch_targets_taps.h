#pragma once
// Taps the touch-target check plays before it measures, so that what only shows after a touch (an
// open wardrobe, a panel that slides in) is measured too. An object is named as a reader of the scene
// file points at it, and tapped where a finger really reaches it, through the game's own pointer
// dispatch, so a tap that a child could not make (on something covered or hidden) is refused.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {
class App;
class Node;
class World;
}  // namespace engine

namespace quenfold {

struct NodeLookup {
  engine::Node* node = nullptr;
  std::string error;  // why none was chosen (empty when one was)
};

// The one active node whose path is `name` or ends in "/" followed by `name`: "Door",
// "Wardrobe/Door" and "Canvas/Main/Objects/Wardrobe/Door" all name the same door. No such node, or
// several, is an error that says so (naming the candidates, so the caller can give more of the path).
NodeLookup FindNodeToTap(const engine::World& world, std::string_view name);

// Where a finger reaches `node` on the screen: the touch lands on it, or on a picture under it that
// routes to its handler, or the handler it names is its own. Of every such point half a millimetre
// apart, the one nearest their middle; none when a touch reaches it nowhere (covered, hidden, or with
// no handler at or above it). Touch areas are grown to `minTouchPixels` as the game grows them.
std::optional<engine::Vec2> TapPointFor(const engine::World& world, const engine::Node& node,
                                        float pixelsPerMm, float minTouchPixels);

// Taps each of `names` in turn: `tap` schedules a press and release at a screen point through the
// real input, then `framesAfter` frames run so what the tap started can finish. Returns the first
// problem (a name not found, or an object a finger cannot reach), empty when every tap was made.
std::string TapInTurn(engine::App& app, const std::vector<std::string>& names,
                      const std::function<void(engine::Vec2)>& tap, int framesAfter);

}  // namespace quenfold
