#include "pretend/core/layer_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/ptd_object.h"

namespace vantrel::pretend {

PtdLayerController::PtdLayerController(engine::RectTransform* layerGroup) : m_layerGroup(layerGroup) {}

void PtdLayerController::RetainComponent(IComponent* comp) {
  auto* layerable = dynamic_cast<ILayerable*>(comp);
  if (!layerable) return;
  const bool known = std::any_of(m_layerables.begin(), m_layerables.end(),
                                 [layerable](const Layered& l) { return l.m_layerable == layerable; });
  if (!known) m_layerables.push_back({layerable, comp, 0.0f});
}

void PtdLayerController::OnProcessedComponent(IComponent* comp) {
  m_processedComponent = comp;
}

void PtdLayerController::OnComponentDestroyed(IComponent* comp) {
  std::erase_if(m_layerables, [comp](const Layered& l) { return l.m_component == comp; });
  if (m_processedComponent == comp) m_processedComponent = nullptr;
}

void PtdLayerController::OnStartGame() {
  if (!m_layerGroup && !m_layerables.empty())
    engine::Log::Warning(
        "PtdLayerController: no layer group is set; free objects are sorted under their own parents");
  for (const Layered& entry : m_layerables) {
    PtdObject* obj = entry.m_component->Owner();
    if (obj && !obj->Parent()) MoveToLayerGroup(*obj);
  }
  Sort();
}

void PtdLayerController::UpdateController(float /*dt*/) {
  if (!m_processedComponent) return;
  PtdObject* obj = m_processedComponent->Owner();
  if (obj && obj->IsInAction()) return;  // still busy: tried again next frame
  m_processedComponent = nullptr;
  if (!obj || obj->Parent() || !obj->ComponentSystem().GetComponent<ILayerable>()) return;
  MoveToLayerGroup(*obj);
  Sort();
}

void PtdLayerController::Sort() {
  // The pivots are read once per sort. A pivot that is not a number (broken content) sorts as the
  // lowest, so the order stays a strict weak order.
  for (Layered& entry : m_layerables) {
    const float pivot = entry.m_layerable->Pivot();
    entry.m_sortKey = std::isnan(pivot) ? -std::numeric_limits<float>::infinity() : pivot;
  }
  // Ties have no defined order; std::sort needs no extra buffer, unlike a stable sort.
  std::sort(m_layerables.begin(), m_layerables.end(),
            [](const Layered& a, const Layered& b) { return a.m_sortKey < b.m_sortKey; });
  for (auto it = m_layerables.rbegin(); it != m_layerables.rend(); ++it) {
    const PtdObject* obj = it->m_component->Owner();
    if (obj && !obj->Parent()) it->m_layerable->SortLayer();
  }
}

void PtdLayerController::MoveToLayerGroup(PtdObject& obj) const {
  engine::Node* node = obj.node();
  if (!m_layerGroup || !node) return;
  engine::Node* group = m_layerGroup->node();
  if (!group || node->parent() == group) return;  // already there: keep its place among the siblings
  node->SetParent(group, false);
}

}  // namespace vantrel::pretend
