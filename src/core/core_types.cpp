/*
 * Brings in the full class definitions the registry's templates need, so callers of its one
 * function depend on none of them.
 */
#include "core/core_types.h"

#include "core/game_persisters.h"
#include "core/scene_starter.h"
#include "core/vantrel_engine.h"
#include "engine/type_registry.h"

namespace vantrel {

void RegisterCoreTypes(engine::TypeRegistry& registry) {
  registry.Register<VantrelEngine>();
  registry.Register<SceneStarter>();
  registry.Register<GamePersisters>();
}

}  // namespace vantrel
