/*
 * Finds the sound-effect manager by going from the live engine to its audio system, with null as
 * the result of any missing link, and forwards sounds to it.
 */
#include "pretend/components/sfx_manager_ext.h"

#include "audio/audio_system.h"
#include "audio/sfx_manager.h"
#include "core/vantrel_engine.h"

namespace vantrel::pretend {

SfxManager* SfxManagerExt::FromEngine() {
  VantrelEngine* gameEngine = VantrelEngine::Instance();
  AudioSystem* audio = gameEngine ? gameEngine->GetSystem<AudioSystem>() : nullptr;
  return audio ? audio->GetManager<SfxManager>() : nullptr;
}

void SfxManagerExt::Play(SfxManager* manager, const SfxData& sfx) {
  if (manager && !sfx.m_sfxName.empty()) manager->PlaySound(sfx);
}

void SfxManagerExt::Play(SfxManager* manager, std::span<const SfxData> sfxs) {
  // Entries with empty names are not filtered out of a list here.
  if (manager && !sfxs.empty()) manager->PlaySound(sfxs);
}

}  // namespace vantrel::pretend
