#pragma once

namespace engine {
class TypeRegistry;
}

namespace vantrel::pretend {

// Registers the components that change where an object belongs and whether it is there (sticking,
// attaching, stacking, aligning, cloning, pooling, destroying, respawning, showing) under their
// content names.
void RegisterPretendPlacementTypes(engine::TypeRegistry& registry);

}  // namespace vantrel::pretend
