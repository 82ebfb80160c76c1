/*
 * Moves a draggable node with the pointer and logs positions under an `e2e:` prefix. BeginDrag
 * stores the offset that Drag and EndDrag add to the pointer position, so it has to arrive first.
 * Start and EndDrag both report through Where, which keeps their coordinates comparable.
 */
#include "e2e_probe.h"

#include <cstdio>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace e2e {

namespace {
// The node must be in a world, whose screen height flips y: on a screen 1136 high, y = 1000 prints
// as 136.0.
std::string Where(const engine::Node& node) {
  const engine::Vec2 p = node.rect().WorldPosition();
  const engine::Vec2 screen = node.world()->screenSize();
  char text[128];
  // Window coordinates from the top left, as xdotool uses them.
  std::snprintf(text, sizeof text, "%.1f %.1f", p.x, screen.y - p.y);
  return text;
}
}  // namespace

void E2eProbe::Reflect(engine::Fields& f) {
  f.Field("draggable", draggable);
  f.Method("Note", this, &E2eProbe::Note);
}

void E2eProbe::Start() {
  engine::Log::Info("e2e: " + node()->name() + " at " + Where(*node()));
}

// While `draggable` is false the probe declines every kind, so it stays a plain position reporter.
bool E2eProbe::HandlesPointer(engine::PointerEventKind kind) const {
  return draggable && (kind == engine::PointerEventKind::BeginDrag ||
                       kind == engine::PointerEventKind::Drag || kind == engine::PointerEventKind::EndDrag);
}

void E2eProbe::OnPointer(engine::PointerEventKind kind, const engine::PointerEventData& data) {
  engine::RectTransform& r = node()->rect();
  switch (kind) {
    case engine::PointerEventKind::BeginDrag:
      // Held where it was grabbed, so it ends exactly as far from the pointer as it started.
      m_grabOffset = r.WorldPosition() - data.pressPosition;
      r.SetWorldPosition(data.position + m_grabOffset);
      break;
    case engine::PointerEventKind::Drag:
      r.SetWorldPosition(data.position + m_grabOffset);
      break;
    case engine::PointerEventKind::EndDrag:
      // Applies the release position before logging, as it may differ from the last Drag.
      r.SetWorldPosition(data.position + m_grabOffset);
      engine::Log::Info("e2e: dropped " + node()->name() + " at " + Where(*node()));
      break;
    default:
      break;
  }
}

void E2eProbe::Note(const std::string& text) {
  engine::Log::Info("e2e: note " + text);
}

void RegisterE2eTypes(engine::TypeRegistry& registry) {
  registry.Register<E2eProbe>();
}

}  // namespace e2e
