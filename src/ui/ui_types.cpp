/*
 * Hands the concrete user-interface behaviours to a type registry, one Register call per class.
 * UIFoodDraggable has its own line besides its base UIDraggable, while the shared base
 * ViewComponent is not registered here.
 */
#include "ui/ui_types.h"

#include "engine/type_registry.h"
#include "ui/screen.h"
#include "ui/screen_manager.h"
#include "ui/screen_navigator.h"
#include "ui/ui_alert.h"
#include "ui/ui_draggable.h"
#include "ui/ui_mask.h"
#include "ui/ui_parallax.h"
#include "ui/ui_scrollable.h"

namespace vantrel {

void RegisterUiTypes(engine::TypeRegistry& registry) {
  registry.Register<UIScrollable>();
  registry.Register<UIParallax>();
  registry.Register<UIAlert>();
  registry.Register<UIDraggable>();
  registry.Register<UIFoodDraggable>();
  registry.Register<UIMask>();
  registry.Register<CScreen>();
  registry.Register<CScreenManager>();
  registry.Register<ScreenNavigator>();
}

}  // namespace vantrel
