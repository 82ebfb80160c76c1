/*
 * Creates a fixed set of confetti pieces at set-up and moves them while the animation is on.
 * InitComponent seeds the generator before CreateConfetti draws pictures with it. Events then
 * switch m_isAnimated and the visibility of the pieces together, and UpdateComponent passes each
 * frame on to them.
 */
#include "game/shop/shop_confetti_controller.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "foundation/math_extensions.h"
#include "game/shop/shop_confetti.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

// A placeholder seed: the controller takes a freshly seeded generator at set-up.
ShopConfettiController::ShopConfettiController() : m_rand(0) {}

void ShopConfettiController::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_sprites", m_sprites);
  f.Field("m_template", m_template);
  f.Field("m_onStartConfettiEv", m_onStartConfettiEv);
  f.Field("m_onStopConfettiEv", m_onStopConfettiEv);
  f.Field("m_area", m_area);
  f.Field("m_total", m_total);
}

void ShopConfettiController::InitComponent(vantrel::ISceneStarter& sceneStarter,
                                           vantrel::pretend::IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_rand = vantrel::MathExtensions::GetRandom();
  CreateConfetti();
}

void ShopConfettiController::CreateConfetti() {
  // Emptied first, so each early return below leaves an empty list that the event and frame loops
  // simply walk past.
  m_confetties.clear();
  engine::Node* templ = m_template.get();
  if (!templ) {
    if (m_total > 0)
      engine::Log::Warning("ShopConfettiController on " + node()->Path() + " has no confetti template");
    return;
  }
  // The template is moved under this node further down, which would make a loop in the tree if it
  // were this node or one of its ancestors.
  if (templ == node() || node()->IsDescendantOf(templ)) {
    engine::Log::Warning("ShopConfettiController on " + node()->Path() +
                         ": the confetti template cannot be the controller's own node or above it");
    return;
  }
  // Without an area the confetti falls through the controller's own rect.
  engine::RectTransform& area = m_area ? m_area->rect() : rect();
  // Added to the template before the copies are made, so that they carry it too; the loop below
  // uses the behaviour without a null check.
  if (!templ->GetBehaviour<ShopConfetti>()) templ->AddBehaviour<ShopConfetti>();
  // A negative total cast to size_t would ask for an enormous reserve, hence the 0.
  m_confetties.reserve(m_total > 0 ? static_cast<size_t>(m_total) : 0);
  for (int i = 0; i < m_total; ++i) {
    engine::Node* piece = i == 0 ? templ : world()->Instantiate(*templ, node());
    if (!piece) break;  // Instantiate has logged why
    piece->SetName("confetti" + std::to_string(i));
    if (i == 0) piece->SetParent(node(), false);
    if (engine::Image* image = piece->GetBehaviour<engine::Image>(); image && !m_sprites.empty()) {
      // The upper bound is exclusive: three sprites give index 0, 1 or 2. With an empty list the
      // piece keeps the template's own picture.
      image->sprite = m_sprites[static_cast<size_t>(m_rand.Next(0, static_cast<int>(m_sprites.size())))];
      image->SetNativeSize();
    }
    ShopConfetti* c = piece->GetBehaviour<ShopConfetti>();
    c->InitConfetti(area);
    m_confetties.push_back(c);
  }
}

bool ShopConfettiController::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  if (m_onStartConfettiEv.Matches(ev, scope)) {
    m_isAnimated = true;
    // No repositioning is needed here, as InitConfetti or the last stop has already put each piece
    // above the area.
    for (ShopConfetti* c : m_confetties) c->node()->SetActive(true);
    return true;
  }
  if (m_onStopConfettiEv.Matches(ev, scope)) {
    m_isAnimated = false;
    for (ShopConfetti* c : m_confetties) {
      c->Reset();
      c->node()->SetActive(false);
    }
    return true;
  }
  return false;
}

void ShopConfettiController::UpdateComponent(float dt) {
  if (!m_isAnimated || !IsActive()) return;
  for (ShopConfetti* c : m_confetties) c->UpdateConfetti(dt);
}

}  // namespace quenfold
