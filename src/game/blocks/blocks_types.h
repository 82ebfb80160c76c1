#pragma once
// Registers the blocks puzzle's behaviours with the scene loader.

namespace engine {
class TypeRegistry;
}

namespace quenfold {

void RegisterBlocksTypes(engine::TypeRegistry& registry);

}  // namespace quenfold
