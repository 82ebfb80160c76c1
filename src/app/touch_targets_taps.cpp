#include "touch_targets_taps.h"

#include <algorithm>
#include <limits>

#include "engine/app.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/world.h"
#include "touch_targets.h"

namespace quenfold {
namespace {

// As fine as the measurement itself: an object it can measure can be found here.
constexpr float kTapSampleMm = 0.5f;
// Enough candidates named in an error for the caller to see which path to give.
constexpr size_t kNamedCandidates = 4;

bool PathEndsWith(const std::string& path, std::string_view name) {
  if (path == name) return true;
  return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
         path[path.size() - name.size() - 1] == '/';
}

void CollectMatches(engine::Node* node, std::string_view name, std::vector<engine::Node*>& out) {
  if (!node->activeSelf()) return;  // nothing under an inactive node can be touched
  if (PathEndsWith(node->Path(), name)) out.push_back(node);
  for (const auto& child : node->children()) CollectMatches(child.get(), name, out);
}

// Whether a touch landing on `hit` taps `node`: its own handler is reached, or the touch lands on
// `node` (or inside it) and goes to a handler above it.
bool Reaches(engine::Node* hit, const engine::Node& node) {
  const engine::Node* handler = TouchedHandlerNode(hit);
  if (!handler) return false;
  if (handler == &node) return true;
  const bool onNode = hit == &node || hit->IsDescendantOf(&node);
  return onNode && node.IsDescendantOf(handler);
}

}  // namespace

NodeLookup FindNodeToTap(const engine::World& world, std::string_view name) {
  NodeLookup lookup;
  std::vector<engine::Node*> matches;
  if (!name.empty())
    for (const auto& root : world.roots()) CollectMatches(root.get(), name, matches);
  if (matches.size() == 1) {
    lookup.node = matches.front();
    return lookup;
  }
  if (matches.empty()) {
    lookup.error = "no object named \"" + std::string(name) + "\" is shown";
    return lookup;
  }
  lookup.error = "\"" + std::string(name) + "\" names " + std::to_string(matches.size()) + " objects (";
  for (size_t i = 0; i < matches.size() && i < kNamedCandidates; ++i)
    lookup.error += (i ? ", " : "") + matches[i]->Path();
  lookup.error += matches.size() > kNamedCandidates ? ", ...)" : ")";
  lookup.error += ": give more of its path";
  return lookup;
}

std::optional<engine::Vec2> TapPointFor(const engine::World& world, const engine::Node& node,
                                        float pixelsPerMm, float minTouchPixels) {
  const engine::Vec2 screen = world.screenSize();
  const float step = kTapSampleMm * pixelsPerMm;
  if (!(step > 0.0f)) return std::nullopt;
  std::vector<engine::Vec2> reached;
  for (float y = step * 0.5f; y < screen.y; y += step)
    for (float x = step * 0.5f; x < screen.x; x += step) {
      engine::Node* hit = engine::Input::TouchTest(world, {x, y}, minTouchPixels);
      if (hit && Reaches(hit, node)) reached.push_back({x, y});
    }
  if (reached.empty()) return std::nullopt;
  engine::Vec2 middle{0.0f, 0.0f};
  for (const engine::Vec2& p : reached) middle = middle + p;
  middle = middle * (1.0f / static_cast<float>(reached.size()));
  // The middle itself may lie outside an area that is not convex (a ring, an L): the nearest point
  // that is inside.
  engine::Vec2 best = reached.front();
  float bestDistance = std::numeric_limits<float>::max();
  for (const engine::Vec2& p : reached) {
    const engine::Vec2 d = p - middle;
    const float distance = d.x * d.x + d.y * d.y;
    if (distance < bestDistance) bestDistance = distance, best = p;
  }
  return best;
}

std::string TapInTurn(engine::App& app, const std::vector<std::string>& names,
                      const std::function<void(engine::Vec2)>& tap, int framesAfter) {
  for (const std::string& name : names) {
    const NodeLookup lookup = FindNodeToTap(app.world(), name);
    if (!lookup.node) return lookup.error;
    const std::optional<engine::Vec2> point =
        TapPointFor(app.world(), *lookup.node, app.pixelsPerMillimetre(), app.input().minimumTouchSize());
    if (!point) return lookup.node->Path() + " cannot be tapped: no touch reaches it";
    tap(*point);
    for (int i = 0; i < framesAfter; ++i) app.RunFrame();
  }
  return {};
}

}  // namespace quenfold
