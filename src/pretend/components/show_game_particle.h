#pragma once
// PtdShowGameParticle: fires one of the scene's shared celebration emitters (the particle
// controllers listed on the game controller) at this object's place, with a sound. The first emitter
// that is idle (its node hidden) is moved there and started; when every emitter is busy the request
// is taken and nothing happens.

#include <string>
#include <string_view>
#include <vector>

#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel {
class SfxManager;
}

namespace vantrel::pretend {

class PtdParticleController;

class PtdShowGameParticle : public PtdComponentActive {
  QF_BEHAVIOUR(PtdShowGameParticle)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  void OnStartGame() override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  // The index of the first shared emitter whose node is hidden, or -1.
  int GetAvailable() const;
  const std::vector<PtdParticleController*>& GameParticles() const { return m_gameParticles; }

  // Authored.
  std::vector<BaseReceiverEv> m_onShowGameParticleEvs;
  engine::NodeRef m_particleArea;  // defaults to the component's own node when the game starts
  std::string m_particleSfx;

 private:
  SfxManager* m_sfxManager = nullptr;
  std::vector<PtdParticleController*> m_gameParticles;
  engine::Node* m_areaNode = nullptr;
};

}  // namespace vantrel::pretend
