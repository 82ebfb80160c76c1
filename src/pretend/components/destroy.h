#pragma once
// PtdDestroyer: swallows objects that collide with it (a bin, a mouth). The victim is the dropped
// object of a matching collision: it goes under the destroyer's node (keeping its place on screen),
// is busy while it is swallowed, and either glides to the destroyer's swallow point while shrinking
// to nothing in 0.3 s or plays its own named tweens instead. When the swallow is over the victim is
// marked destroyed and the filter's event goes out; what happens next is up to others (a respawnable
// brings it back, a pool takes it back).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"
#include "tween/easing.h"

namespace vantrel {
class CTweenChainer;
class CTweenMove;
class CTweenScale;
}  // namespace vantrel

namespace vantrel::pretend {

// A destroy filter: which collisions swallow, where to, and the event sent afterwards.
class DestroyerEv : public BaseReceiverEv {
 public:
  engine::Vec2
      m_anchorFromCenter;        // the swallow point as a fraction of the destroyer's size, from its centre
  std::string m_destroyTweenId;  // a named tween of the victim to play instead of the built-in swallow
  BaseSenderEv m_onDestroyedEv;

  void Reflect(engine::Fields& f) override;
};

class PtdDestroyer : public PtdComponentActive, public IUpdateableComponent {
  QF_BEHAVIOUR(PtdDestroyer)

 public:
  static constexpr float m_destroyTime = 0.3f;
  static constexpr Easing m_destroyEase = Easing::InOutQuad;

  PtdDestroyer();
  ~PtdDestroyer() override;

  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  // Only collision events count. A victim that is already busy (being swallowed after an earlier
  // match of the same collision) and the destroyer's own object are left alone.
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  void Destruct(PtdObject* target, const DestroyerEv& filter);
  void OnTargetDestroyed(PtdObject* target, const DestroyerEv& filter);

  CTweenChainer* Tweener() const { return m_tweener.get(); }

  // Authored.
  std::vector<DestroyerEv> m_destroyEvs;

 private:
  // The built-in swallow of one victim, kept for the next time the same object is swallowed.
  struct Swallow {
    PtdObject* victim = nullptr;
    std::unique_ptr<CTweenMove> move;
    std::unique_ptr<CTweenScale> scale;
  };

  std::unique_ptr<CTweenChainer> m_tweener;
  std::vector<Swallow> m_swallows;
};

}  // namespace vantrel::pretend
