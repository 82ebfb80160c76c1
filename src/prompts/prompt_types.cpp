#include "prompts/prompt_types.h"

#include "engine/type_registry.h"
#include "prompts/exit_confirmation.h"

namespace quenfold {

void RegisterPromptTypes(engine::TypeRegistry& registry) {
  registry.Register<ExitConfirmation>();
}

}  // namespace quenfold
