/*
 * Hands one registry to the registration function of each layer in turn, the engine's first. A
 * layer's types reach the registry from here only through its line in that list, so a new layer
 * needs both its header and its call. The headless game and the monkey soak run this on the global
 * registry before they build their engine::App.
 */
#include "game_types.h"

#include "analytics/analytics_types.h"
#include "audio/audio_types.h"
#include "core/core_types.h"
#include "crosspromo/crosspromo_types.h"
#include "engine/engine_types.h"
#include "game/blocks/blocks_types.h"
#include "game/care/care_types.h"
#include "game/minigames/minigame_types.h"
#include "game/shell/shell_types.h"
#include "game/shop/shop_types.h"
#include "locale/locale_types.h"
#include "pretend/components/component_types.h"
#include "pretend/core/pretend_core_types.h"
#include "prompts/prompt_types.h"
#include "tween/tween_types.h"
#include "ui/ui_types.h"

namespace quenfold {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  engine::RegisterEngineTypes(registry);
  vantrel::RegisterCoreTypes(registry);
  vantrel::RegisterTweenTypes(registry);
  vantrel::RegisterUiTypes(registry);
  vantrel::RegisterAudioTypes(registry);
  vantrel::RegisterLocaleTypes(registry);
  vantrel::pretend::RegisterPretendCoreTypes(registry);
  vantrel::pretend::RegisterPretendComponentTypes(registry);
  quenfold::RegisterPromptTypes(registry);
  quenfold::RegisterAnalyticsTypes(registry);
  // The shell's function sits in quenfold::pretend, a different namespace from the
  // vantrel::pretend used above.
  quenfold::pretend::RegisterShellTypes(registry);
  quenfold::RegisterCareTypes(registry);
  quenfold::RegisterMinigameTypes(registry);
  quenfold::RegisterBlocksTypes(registry);
  quenfold::RegisterShopTypes(registry);
  vantrel::RegisterCrossPromoTypes(registry);
}

}  // namespace quenfold
