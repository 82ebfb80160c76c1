#pragma once
// PtdRespawnable: brings a destroyed object back. Its home (position, rotation, parent node and parent
// object) is taken at set-up. The destruction controller drives it: once the object is destroyed and
// no longer busy, every component of the object is reinitialised, and this one puts the object back
// home at scale 0 behind its siblings; after m_respawnTime seconds it bounces to full size over a
// third of that time. Respawn(dt) steps that bounce and tells the controller when it is over.

#include <memory>
#include <string>

#include "engine/fields.h"
#include "engine/math.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/ptd_component_base.h"

namespace engine {
class Node;
}

namespace vantrel {
class CTweenScale;
}

namespace vantrel::pretend {

class PtdRespawnable : public PtdComponentBase, public IRespawnable {
  QF_BEHAVIOUR(PtdRespawnable)

 public:
  PtdRespawnable();
  ~PtdRespawnable() override;

  void Reflect(engine::Fields& f) override;
  // Takes the home.
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  // Back home at scale 0, the respawn tween (if any) on the owner's chainer, and the delayed bounce.
  void Reinit() override;

  bool HasRespawned() const override { return m_hasRespawned; }
  void SetHasRespawned(bool hasRespawned) override { m_hasRespawned = hasRespawned; }
  // Steps the bounce: true while it runs, false once it is over (and without one).
  bool Respawn(float dt) override;

  // The home is the owner's anchored position, rotation, parent node and parent object now.
  void CacheInitialState();

  bool IsBouncing() const { return m_tweenRunning; }
  engine::Vec2 OriginPos() const { return m_originPos; }

  // Authored.
  float m_respawnTime = 0.0f;  // seconds before the object pops back
  bool m_hasRespawnPos = false;
  engine::Vec2 m_respawnPos;  // where to reappear instead of the home position
  bool m_hasRespawnTween = false;
  std::string m_respawnTweenId;  // a named tween of the owner to play on respawn

 private:
  // Made on the first respawn and played again on later ones.
  std::unique_ptr<CTweenScale> m_tween;
  bool m_tweenRunning = false;
  engine::Vec2 m_originPos;
  float m_originRotation = 0.0f;
  engine::Ref<PtdObject> m_originParent;  // reads as null once that object is gone
  engine::Node* m_originTrasformParent = nullptr;
  bool m_hasRespawned = false;
};

}  // namespace vantrel::pretend
