/*
 * Gathers the audio managers once at initialisation, then forwards frame updates and scene changes
 * to each in the order collected. Until InitSystem has run the list is empty, so both of those
 * calls do nothing.
 */
#include "audio/audio_system.h"

#include "engine/log.h"
#include "engine/node.h"

namespace vantrel {

void AudioSystem::InitSystem() {
  m_audioManagers = node()->GetBehavioursInChildren<IAudioManager>(/*includeInactive=*/true);
  if (m_audioManagers.empty())
    engine::Log::Warning("AudioSystem on " + node()->Path() + " has no audio managers: no sound will play");
  for (IAudioManager* manager : m_audioManagers) manager->InitAudioManager();
}

void AudioSystem::UpdateSystem(float dt) {
  for (IAudioManager* manager : m_audioManagers) manager->UpdateAudio(dt);
}

void AudioSystem::OnChangeScene(int index) {
  for (IAudioManager* manager : m_audioManagers) manager->OnChangeScene(index);
}

}  // namespace vantrel
