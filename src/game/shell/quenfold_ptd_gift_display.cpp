/*
 * Turns the achievement system's answer for one gift id into the node's active state.
 */
#include "game/shell/quenfold_ptd_gift_display.h"

#include "core/vantrel_engine.h"
#include "engine/node.h"
#include "pretend/components/i_achievement_system.h"

namespace quenfold::pretend {

void QuenfoldPtdGiftDisplay::Reflect(engine::Fields& f) {
  f.Field("m_giftId", m_giftId);
}

void QuenfoldPtdGiftDisplay::Start() {
  vantrel::VantrelEngine* gameEngine = vantrel::VantrelEngine::Instance();
  auto* achievements = gameEngine ? gameEngine->GetSystem<vantrel::pretend::IAchievementSystem>() : nullptr;
  // Without an engine or an achievement system the node is hidden, as for a missing gift.
  node()->SetActive(achievements && achievements->HasObtainedGift(m_giftId));
}

}  // namespace quenfold::pretend
