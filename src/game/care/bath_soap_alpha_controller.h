#pragma once
// Keeps the soap picture's alpha in range. The soap on the sponge is faded up and down by relative
// ("By") fade tweens: more soap when the bottle is squeezed, less with every scrub, so the alpha can
// run past either end. When soaping starts (m_onSoapStart) an alpha below 0 becomes 0, so the next
// fade-in starts from nothing rather than from below it; when a scrub stroke comes (m_onDrag) an
// alpha above 1 becomes 1, so the next fade-out starts from full. The picture is the image on this
// component's own node.

#include <string_view>
#include <vector>

#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace engine {
class Image;
}

namespace quenfold {

class BathSoapAlphaController : public vantrel::pretend::PtdComponentActive {
  QF_BEHAVIOUR(BathSoapAlphaController)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  void Reflect(engine::Fields& f) override;
  void InitComponent(vantrel::ISceneStarter& sceneStarter,
                     vantrel::pretend::IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  // Authored.
  BaseReceiverEv m_onSoapStart;
  BaseReceiverEv m_onDrag;

 private:
  engine::Image* m_image = nullptr;
};

}  // namespace quenfold
