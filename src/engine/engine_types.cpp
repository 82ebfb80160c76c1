/*
 * Passes each listed class to the caller's registry as a template argument, so a class added here
 * needs its header included above and its own Register line.
 */
#include "engine/engine_types.h"

#include "engine/animator.h"
#include "engine/audio_player.h"
#include "engine/pointer_trigger.h"
#include "engine/type_registry.h"
#include "engine/ui_elements.h"

namespace engine {

void RegisterEngineTypes(TypeRegistry& registry) {
  registry.Register<Image>();
  registry.Register<Text>();
  registry.Register<AlphaGroup>();
  registry.Register<RectMask>();
  registry.Register<CanvasScaler>();
  registry.Register<PointerTrigger>();
  registry.Register<Button>();
  registry.Register<AudioPlayer>();
  registry.Register<Animator>();
}

}  // namespace engine
