/*
 * Makes a group of pretend components known to the engine's type registry, with one call per type
 * and no state of its own.
 */
#include "pretend/components/placement_types.h"

#include "engine/type_registry.h"
#include "pretend/components/align.h"
#include "pretend/components/attach.h"
#include "pretend/components/clone.h"
#include "pretend/components/destroy.h"
#include "pretend/components/pool.h"
#include "pretend/components/respawn.h"
#include "pretend/components/show.h"
#include "pretend/components/stack.h"
#include "pretend/components/stick.h"

namespace vantrel::pretend {

// Register takes the type as its template argument, so a new component of this group needs both
// its header among the includes and its own line here.
void RegisterPretendPlacementTypes(engine::TypeRegistry& registry) {
  // Sticking, attaching, stacking and aligning.
  registry.Register<PtdStickable>();
  registry.Register<PtdAttachable>();
  registry.Register<PtdStackable>();
  registry.Register<PtdAllignable>();
  // Cloning, pooling, destroying, respawning and showing.
  registry.Register<PtdCloneable>();
  registry.Register<PtdFoodCloneable>();
  registry.Register<PtdPoolable>();
  registry.Register<PtdDestroyer>();
  registry.Register<PtdRespawnable>();
  registry.Register<PtdActivator>();
}

}  // namespace vantrel::pretend
