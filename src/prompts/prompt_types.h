#pragma once

namespace engine {
class TypeRegistry;
}

namespace quenfold {

// Registers the prompts' behaviour types (the exit confirmation) under their content names.
void RegisterPromptTypes(engine::TypeRegistry& registry);

}  // namespace quenfold
