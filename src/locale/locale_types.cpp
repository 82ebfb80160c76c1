/*
 * Makes the localization behaviours known to the type registry; the listener and text interfaces
 * are not registered themselves.
 */
#include "locale/locale_types.h"

#include "engine/type_registry.h"
#include "locale/locale_scene_manager.h"
#include "locale/locale_text.h"
#include "locale/localization_manager.h"

namespace vantrel {

void RegisterLocaleTypes(engine::TypeRegistry& registry) {
  registry.Register<LocalizationManager>();
  registry.Register<LocaleSceneManager>();
  registry.Register<LocaleText>();
}

}  // namespace vantrel
