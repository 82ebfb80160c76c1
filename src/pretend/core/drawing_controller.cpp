/*
 * Applies the held object's drawer to the canvases under its tip, once per frame while the
 * interaction lasts. The drawer is picked up when an interaction begins and let go when the object
 * is processed, while the canvases are collected as components register.
 */
#include "pretend/core/drawing_controller.h"

#include <algorithm>

#include "engine/rect_transform.h"
#include "foundation/rect_ext.h"
#include "foundation/ui_rect_extensions.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/ptd_object.h"

namespace vantrel::pretend {

void PtdDrawingController::BeginInteraction(PtdObject* obj) {
  m_drawer = obj ? obj->ComponentSystem().GetComponent<IDrawer>() : nullptr;
}

void PtdDrawingController::ProcessInteraction(PtdObject* /*obj*/) {
  m_drawer = nullptr;
}

void PtdDrawingController::RetainComponent(IComponent* comp) {
  auto* canvas = dynamic_cast<ICanvas*>(comp);
  if (canvas && std::find(m_canvases.begin(), m_canvases.end(), canvas) == m_canvases.end())
    m_canvases.push_back(canvas);
}

void PtdDrawingController::OnComponentDestroyed(IComponent* comp) {
  if (auto* canvas = dynamic_cast<ICanvas*>(comp)) std::erase(m_canvases, canvas);
  // A drawer destroyed while held must be let go, or the next update would call through a dangling
  // pointer.
  if (auto* drawer = dynamic_cast<IDrawer*>(comp); drawer && drawer == m_drawer) m_drawer = nullptr;
}

void PtdDrawingController::UpdateController(float /*dt*/) {
  if (!m_drawer) return;
  const engine::RectTransform* tip = m_drawer->DrawArea();
  if (!tip) return;
  const Rect tipRect = UiRectExtensions::RectWorldPos(*tip);
  const engine::Vec2 tipPos = tip->WorldPosition();
  const engine::Color color = m_drawer->DrawColor();
  // Overlapping canvases all get the dot in the same frame.
  const bool erases = m_drawer->Erases();
  for (ICanvas* canvas : m_canvases) {
    const engine::RectTransform* area = canvas->CanvasArea();
    // Both rects are in world space, so they can be compared directly even when tip and canvas lie
    // under different nodes.
    if (!area || !RectExt::Intersects(UiRectExtensions::RectWorldPos(*area), tipRect)) continue;
    if (erases)
      canvas->Erase(tipRect);
    else
      canvas->Draw(tipPos, color);
  }
}

}  // namespace vantrel::pretend
