#pragma once

namespace engine {
class TypeRegistry;
}

namespace quenfold {

// Registers the care scenes' behaviour types (the bath's foam, bubbles and soap alpha, and the helper
// components shared by the game's scenes) under their content names.
void RegisterCareTypes(engine::TypeRegistry& registry);

}  // namespace quenfold
