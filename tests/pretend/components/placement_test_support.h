#pragma once
// Scene pieces shared by the tests of the components that change where an object belongs and whether
// it is there: the headless pretend-play game of ptd_scene_app.h with these component types
// registered, colliders and triggers as scene JSON, and fingers that drag an object to a place or tap
// a point, through the engine's real pointer dispatch.

#include <string>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "engine/type_registry.h"
#include "pretend/components/placement_types.h"
#include "pretend/components/ptd_scene_app.h"

namespace ptdtest {

class PlacementApp : public PtdSceneApp {
 public:
  PlacementApp() { vantrel::pretend::RegisterPretendPlacementTypes(engine::TypeRegistry::Global()); }
};

inline constexpr const char* kObjects = "@Canvas/Main/Objects/";

// A reference to a node below Canvas/Main/Objects.
inline std::string At(const std::string& rel) {
  return std::string("\"") + kObjects + rel + "\"";
}

// A collider with named areas (area id, node path below Objects) and triggers.
inline std::string Collider(const std::vector<std::pair<std::string, std::string>>& areas,
                            const std::string& triggers = "") {
  std::string json = R"({ "type": "PtdCollider", "m_colliders": [)";
  for (size_t i = 0; i < areas.size(); ++i)
    json += std::string(i ? ", " : "") + R"({ "m_id": ")" + areas[i].first + R"(", "m_area": )" +
            At(areas[i].second) + " }";
  return json + R"(], "m_collisionTriggers": [)" + triggers + "] }";
}

// A trigger for the dropped side's area `mine` touching the other side's area `other`, sending
// (sender, eventId).
inline std::string Trigger(const std::string& mine, const std::string& other, const std::string& sender,
                           const std::string& eventId) {
  return R"({ "m_colliderId": ")" + mine + R"(", "m_otherColliderId": ")" + other + R"(", "m_senderEv": )" +
         Ev(sender, eventId) + " }";
}

// A filter for events of the receiver's own object.
inline std::string InternalFilter(const std::string& id) {
  return R"({ "m_type": "Internal", "m_eventId": ")" + id + R"(" })";
}

// Drags the finger from a node's pivot to a canvas position in `frames` moves and runs until the
// finger is up, then `after` more frames.
inline void DragNodeTo(PtdSceneApp& t, const engine::Node* node, engine::Vec2 canvasTarget, int frames,
                       int after = 1) {
  t.input().Drag(t.Next(), {PtdSceneApp::ScreenOf(node), kCentre + canvasTarget}, frames);
  t.RunInput(after);
}

// Taps the screen point of a canvas position and runs until the tap has been delivered.
inline void TapCanvas(PtdSceneApp& t, engine::Vec2 canvasPos) {
  t.input().Tap(t.Next(), kCentre + canvasPos);
  t.RunInput();
}

// Runs frames until the spy has seen `id` `times` times (at most `limit` frames); false when it has
// not by then.
inline bool RunUntilSeen(PtdSceneApp& t, std::string_view id, int limit = 400, size_t times = 1) {
  for (int i = 0; i < limit && t.Count(id) < times; ++i) t.Frames(1);
  return t.Count(id) >= times;
}

inline std::string Num(float v) {
  return std::to_string(v);
}

}  // namespace ptdtest
