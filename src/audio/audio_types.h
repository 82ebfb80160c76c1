#pragma once

namespace engine {
class TypeRegistry;
}

namespace vantrel {

// Registers the audio behaviours (AudioSystem, SfxManager, BgmManager, CSound) under their content
// type names.
void RegisterAudioTypes(engine::TypeRegistry& registry);

}  // namespace vantrel
