/*
 * Passes a clip name to the sound-effect manager, which is looked up through the engine on each
 * call.
 */
#include "game/shell/quenfold_ptd_sfx.h"

#include "audio/audio_system.h"
#include "audio/sfx_manager.h"
#include "core/vantrel_engine.h"

namespace quenfold::pretend {

void QuenfoldPtdSfx::Reflect(engine::Fields& f) {
  f.Method("Play", this, &QuenfoldPtdSfx::Play);
}

void QuenfoldPtdSfx::Play(const std::string& clipName) {
  const vantrel::VantrelEngine* gameEngine = vantrel::VantrelEngine::Instance();
  const auto* audio = gameEngine ? gameEngine->GetSystem<vantrel::AudioSystem>() : nullptr;
  // A missing engine, audio system or manager ends in a null `sfx`, and nothing is played.
  if (auto* sfx = audio ? audio->GetManager<vantrel::SfxManager>() : nullptr) sfx->PlaySound(clipName);
}

}  // namespace quenfold::pretend
