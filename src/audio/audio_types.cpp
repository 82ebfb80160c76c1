/*
 * Enters the four audio behaviours into the caller's type registry, passing each type as a
 * template argument and keeping no state.
 */
#include "audio/audio_types.h"

#include "audio/audio_system.h"
#include "audio/bgm_manager.h"
#include "audio/sfx_manager.h"
#include "audio/sound.h"
#include "engine/type_registry.h"

namespace vantrel {

void RegisterAudioTypes(engine::TypeRegistry& registry) {
  registry.Register<AudioSystem>();
  registry.Register<SfxManager>();
  registry.Register<BgmManager>();
  registry.Register<CSound>();
}

}  // namespace vantrel
