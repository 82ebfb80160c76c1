#pragma once

namespace engine {
class TypeRegistry;
}

namespace quenfold {

// Registers the analytics system, its service bindings and its persister under their content names.
void RegisterAnalyticsTypes(engine::TypeRegistry& registry);

}  // namespace quenfold
