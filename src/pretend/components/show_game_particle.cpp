/*
 * Answers a matching event by moving an idle shared emitter to this object's area and starting it,
 * with an optional sound. Set-up gathers the usable emitters and the sound manager, and the start
 * of the game settles the area. No list of busy emitters is kept: a node's active flag tells
 * whether its emitter is free.
 */
#include "pretend/components/show_game_particle.h"

#include "audio/sfx_manager.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "pretend/components/particles.h"
#include "pretend/components/sfx_manager_ext.h"
#include "pretend/core/i_game_controller.h"

namespace vantrel::pretend {

void PtdShowGameParticle::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_onShowGameParticleEvs", m_onShowGameParticleEvs);
  f.Field("m_particleArea", m_particleArea);
  f.Field("m_particleSfx", m_particleSfx);
}

void PtdShowGameParticle::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sfxManager = SfxManagerExt::FromEngine();
  m_gameParticles.clear();
  for (const engine::Ref<engine::Behaviour>& ref : gameController.GetGameParticles()) {
    // The cast also gives null for an empty entry, so that is logged and skipped like one of the
    // wrong type.
    if (auto* emitter = dynamic_cast<PtdParticleController*>(ref.get())) {
      m_gameParticles.push_back(emitter);
    } else {
      engine::Log::Warning("PtdShowGameParticle on " + node()->Path() +
                           ": a shared particle entry of the game controller is not a PtdParticleController; "
                           "it is skipped");
    }
  }
}

void PtdShowGameParticle::OnStartGame() {
  m_areaNode = m_particleArea ? m_particleArea.get() : node();
}

int PtdShowGameParticle::GetAvailable() const {
  // With emitter 0 active and emitters 1 and 2 hidden, the result is 1.
  for (size_t i = 0; i < m_gameParticles.size(); ++i)
    if (!m_gameParticles[i]->node()->activeSelf()) return static_cast<int>(i);
  return -1;
}

bool PtdShowGameParticle::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const BaseReceiverEv& filter : m_onShowGameParticleEvs) {
    if (!filter.Matches(ev, scope)) continue;
    // Taken even when every emitter is busy: the celebration is simply skipped.
    const int index = GetAvailable();
    if (index < 0) return true;
    PtdParticleController* emitter = m_gameParticles[static_cast<size_t>(index)];
    // An event that comes before OnStartGame finds no area yet and uses the component's own node.
    engine::Node* area = m_areaNode ? m_areaNode : node();
    // The emitter is placed before it is started, so that it does not begin at the place of its
    // previous use.
    emitter->rect().SetWorldPosition(area->rect().WorldPosition());
    emitter->OnParticleStart();
    if (m_sfxManager && !m_particleSfx.empty()) m_sfxManager->PlaySound(m_particleSfx, 1, 0.0f, false);
    return true;
  }
  return false;
}

}  // namespace vantrel::pretend
