#pragma once

namespace engine {
class TypeRegistry;
}

namespace quenfold {

// Registers every behaviour type of every layer the game is made of, so content can name them.
void RegisterGameTypes(engine::TypeRegistry& registry);

}  // namespace quenfold
