#pragma once
// Silences the sound effects but not the music: on its event every sound player of the sound-effect
// manager is stopped at once, except the one playing the game shell's current music and, when
// filtering is on, those playing one of the spared sound names.

#include <string>
#include <string_view>
#include <vector>

#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel {
class SfxManager;
}
namespace vantrel::pretend {
class IBgmPlayer;
}

namespace quenfold {

class StopAllSfx : public vantrel::pretend::PtdComponentActive {
  QF_BEHAVIOUR(StopAllSfx)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  void Reflect(engine::Fields& f) override;
  void InitComponent(vantrel::ISceneStarter& sceneStarter,
                     vantrel::pretend::IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  void StopAllSound();

  // Authored.
  BaseReceiverEv m_onStopAllSfx;
  bool m_isFiltered = false;
  std::vector<std::string> m_filteredSounds;  // names spared while filtering

 private:
  bool IsSpared(const std::string& soundName) const;

  vantrel::SfxManager* m_sfxManager = nullptr;
  vantrel::pretend::IBgmPlayer* m_musicPlayer = nullptr;
};

}  // namespace quenfold
