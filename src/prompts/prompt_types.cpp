/*
 * Adds the prompt behaviours, their two persisters included, to the registry the caller passes in;
 * a further prompt type needs its own Register call in this function to be included.
 */
#include "prompts/prompt_types.h"

#include "engine/type_registry.h"
#include "prompts/exit_confirmation.h"
#include "prompts/grown_ups_gate.h"
#include "prompts/privacy_policy_manager.h"
#include "prompts/privacy_policy_persister.h"
#include "prompts/rate_game_manager.h"
#include "prompts/rate_persister.h"

namespace quenfold {

void RegisterPromptTypes(engine::TypeRegistry& registry) {
  registry.Register<ExitConfirmation>();
  registry.Register<GrownUpsGate>();
  registry.Register<RateGameManager>();
  registry.Register<RatePersister>();
  registry.Register<PrivacyPolicyManager>();
  registry.Register<PrivacyPolicyPersister>();
}

}  // namespace quenfold
