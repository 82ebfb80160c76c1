#pragma once
// Random wandering: each of its filters walks the node in a straight line, over the filter's
// duration, to a point drawn around the filter's target (at least 1 and less than the range away on
// each axis, to either side), then sends the filter's move-done event. A shopper whose move-done event
// matches one of its own filters wanders for as long as the scene runs. Only the first matching filter
// moves the node; a new walk replaces the one under way.
//
// The walk is stepped here rather than through a tween object, so a shopper that starts walk after
// walk allocates nothing.

#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "foundation/random.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace quenfold {

class ShopMoveToRange : public vantrel::pretend::PtdComponentActive,
                        public vantrel::pretend::IUpdateableComponent {
  QF_BEHAVIOUR(ShopMoveToRange)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  class MoveToRangeEv : public BaseReceiverEv {
   public:
    BaseSenderEv m_onMoveDoneEv;
    engine::Vec2 m_target;
    engine::Vec2 m_range;  // each component at least 1
    float m_duration = 0.0f;
    void Reflect(engine::Fields& f) override;
  };

  ShopMoveToRange();

  void Reflect(engine::Fields& f) override;
  void InitComponent(vantrel::ISceneStarter& sceneStarter,
                     vantrel::pretend::IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  // pos - a or pos + a with equal chance, a drawn from [1, round(range)); pos +- 1 for a range below 2.
  float SetTarget(float pos, float range);

  bool IsWalking() const { return m_walkFilter >= 0; }
  engine::Vec2 WalkTarget() const { return m_to; }

  // Authored.
  std::vector<MoveToRangeEv> m_moveToRangeEvs;

 private:
  void StartWalk(size_t filter);

  vantrel::Random m_rand;
  int m_walkFilter = -1;  // the filter whose walk is under way, -1 when standing
  engine::Vec2 m_from;
  engine::Vec2 m_to;
  float m_elapsed = 0.0f;
  float m_duration = 0.0f;
};

}  // namespace quenfold
