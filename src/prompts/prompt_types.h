#pragma once

namespace engine {
class TypeRegistry;
}

namespace quenfold {

// Registers the prompts' behaviour types (the exit confirmation, the rate prompt, the privacy panel,
// the grown-ups' gate and their persisters) under their content names.
void RegisterPromptTypes(engine::TypeRegistry& registry);

}  // namespace quenfold
