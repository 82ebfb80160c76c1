#pragma once

namespace engine {
class TypeRegistry;
}

namespace quenfold {

// Registers the shop's behaviour types (aisle, till, confetti, shoppers, leaving, countdown and the
// wide-screen layout) under their content names.
void RegisterShopTypes(engine::TypeRegistry& registry);

}  // namespace quenfold
