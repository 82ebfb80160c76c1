#pragma once

namespace engine {
class TypeRegistry;
}

namespace vantrel {

// Registers the framework core's behaviour types (the engine object, the scene starter, the
// persistence system) under their content names.
void RegisterCoreTypes(engine::TypeRegistry& registry);

}  // namespace vantrel
