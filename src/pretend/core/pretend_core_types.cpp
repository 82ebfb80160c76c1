/*
 * Adds five behaviour types to the registry it is given, one call each, then passes the same
 * registry to the collision code's own registration function, so a single call covers both groups.
 */
#include "pretend/core/pretend_core_types.h"

#include "engine/type_registry.h"
#include "pretend/core/collider.h"
#include "pretend/core/ptd_game_controller.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/ptd_persister.h"
#include "pretend/core/ptd_screen_controller.h"
#include "pretend/core/ptd_system.h"

namespace vantrel::pretend {

void RegisterPretendCoreTypes(engine::TypeRegistry& registry) {
  registry.Register<PtdObject>();
  registry.Register<PtdGameController>();
  registry.Register<PtdPersister>();
  registry.Register<PtdSystem>();
  registry.Register<PtdScreenController>();
  RegisterPretendCollisionTypes(registry);
}

}  // namespace vantrel::pretend
