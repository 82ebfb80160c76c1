/*
 * Puts the shell's behaviour types into the engine's type registry, with one Register call per
 * type.
 */
#include "game/shell/shell_types.h"

#include "engine/type_registry.h"
#include "game/shell/quenfold_ptd_achievement.h"
#include "game/shell/quenfold_ptd_gift_display.h"
#include "game/shell/quenfold_ptd_language_mark.h"
#include "game/shell/quenfold_ptd_locale.h"
#include "game/shell/quenfold_ptd_menu.h"
#include "game/shell/quenfold_ptd_press_look.h"
#include "game/shell/quenfold_ptd_scene_button.h"
#include "game/shell/quenfold_ptd_scene_door.h"
#include "game/shell/quenfold_ptd_sfx.h"
#include "game/shell/quenfold_ptd_system.h"

namespace quenfold::pretend {

// Register takes the type as a template argument, so a new shell behaviour needs both its header
// above and a line here. QuenfoldPtdAchievementCell has no include named after it; its declaration
// arrives through one of the headers listed.
void RegisterShellTypes(engine::TypeRegistry& registry) {
  registry.Register<QuenfoldPtdSystem>();
  registry.Register<QuenfoldPtdMenu>();
  registry.Register<QuenfoldPtdLocale>();
  registry.Register<QuenfoldPtdSfx>();
  registry.Register<QuenfoldPtdSceneButton>();
  registry.Register<QuenfoldPtdPressLook>();
  registry.Register<QuenfoldPtdLanguageMark>();
  registry.Register<QuenfoldPtdAchievement>();
  registry.Register<QuenfoldPtdAchievementCell>();
  registry.Register<QuenfoldPtdGiftDisplay>();
  registry.Register<QuenfoldPtdSceneDoor>();
}

}  // namespace quenfold::pretend
