#include "game/care/bath_bubble_controller.h"

#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/world.h"
#include "game/care/bath_bubble.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

void BathBubbleController::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_template", m_template);
  f.Field("m_area", m_area);
  f.Field("m_total", m_total);
  f.Field("m_onShowBubble", m_onShowBubble);
}

void BathBubbleController::InitComponent(vantrel::ISceneStarter& sceneStarter,
                                         vantrel::pretend::IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  CreateBubbles();
}

void BathBubbleController::CreateBubbles() {
  m_bubbles.clear();
  engine::Node* templ = m_template.get();
  if (!templ) {
    if (m_total > 0)
      engine::Log::Warning("BathBubbleController on " + node()->Path() + " has no bubble template");
    return;
  }
  if (templ == node() || node()->IsDescendantOf(templ)) {
    engine::Log::Warning("BathBubbleController on " + node()->Path() +
                         ": the bubble template cannot be the controller's own node or above it");
    return;
  }
  // Without an area the bubbles all start at the middle of the controller.
  engine::RectTransform& area = m_area ? m_area->rect() : rect();
  if (!templ->GetBehaviour<BathBubble>()) templ->AddBehaviour<BathBubble>();
  m_bubbles.reserve(m_total > 0 ? static_cast<size_t>(m_total) : 0);
  for (int i = 0; i < m_total; ++i) {
    engine::Node* bubble = i == 0 ? templ : world()->Instantiate(*templ, node());
    if (!bubble) break;  // Instantiate has logged why
    bubble->SetName("bubble" + std::to_string(i));
    if (i == 0) bubble->SetParent(node(), false);
    BathBubble* b = bubble->GetBehaviour<BathBubble>();
    b->InitBubble(area);
    m_bubbles.push_back(b);
  }
}

int BathBubbleController::GetBubbleIndex() const {
  for (size_t i = 0; i < m_bubbles.size(); ++i)
    if (!m_bubbles[i]->IsActive()) return static_cast<int>(i);
  return -1;
}

bool BathBubbleController::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  if (!m_onShowBubble.Matches(ev, scope)) return false;
  const int index = GetBubbleIndex();
  if (index < 0) return false;  // every bubble is up: the request is not taken
  m_bubbles[static_cast<size_t>(index)]->node()->SetActive(true);
  return true;
}

void BathBubbleController::UpdateComponent(float dt) {
  if (!IsActive()) return;
  for (BathBubble* bubble : m_bubbles)
    if (bubble->IsActive()) bubble->UpdateBubble(dt);
}

}  // namespace quenfold
