#pragma once
// Registers the cross-promotion system's behaviours with the scene loader.

namespace engine {
class TypeRegistry;
}

namespace vantrel {

void RegisterCrossPromoTypes(engine::TypeRegistry& registry);

}  // namespace vantrel
