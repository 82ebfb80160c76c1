#pragma once
// Registers the mini-games' behaviours with the scene loader.

namespace engine {
class TypeRegistry;
}

namespace quenfold {

void RegisterMinigameTypes(engine::TypeRegistry& registry);

}  // namespace quenfold
