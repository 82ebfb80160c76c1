#include "game_types.h"

#include "core/core_types.h"
#include "engine/engine_types.h"
#include "tween/tween_types.h"
#include "ui/ui_types.h"

namespace quenfold {

void RegisterGameTypes(engine::TypeRegistry& registry) {
  engine::RegisterEngineTypes(registry);
  vantrel::RegisterCoreTypes(registry);
  vantrel::RegisterTweenTypes(registry);
  vantrel::RegisterUiTypes(registry);
}

}  // namespace quenfold
