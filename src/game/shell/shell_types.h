#pragma once

namespace engine {
class TypeRegistry;
}

namespace quenfold::pretend {

// Registers the game shell's behaviour types (the shell system, the menu, the language system and
// the button helpers) under their content names.
void RegisterShellTypes(engine::TypeRegistry& registry);

}  // namespace quenfold::pretend
