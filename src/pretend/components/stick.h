#pragma once
// PtdStickable: when a collision matches one of its filters, the colliding object glides onto the
// object it hit and becomes that object's child (a plaster lands on the knee, a spoon in the bowl).
// The area it stuck to is written into the owner's record ("collider_area"), so that the parent's
// collider can put it back there when the scene is loaded again.
//
// Two ways to stick:
//  - centred: the child's node goes under the parent's area at once (keeping its place on screen)
//    and then glides so that its own collider area ends at the filter's offset inside that area;
//  - offset: the child glides by the filter's offset where it is, and goes under the parent's area
//    (keeping its place on screen) when the glide is over.
// Either way the logical parent link changes at once, the owner is busy until the glide is over, and
// the filter's stuck event goes out when the glide completes.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"
#include "tween/easing.h"

namespace engine {
class RectTransform;
}

namespace vantrel {
class CTweenMove;
}

namespace vantrel::pretend {

// The event a stickable sends once its glide is over.
class StickableSenderEv : public BaseSenderEv {
 public:
  using BaseSenderEv::BaseSenderEv;
};

// A stick filter: which collision events make the object stick, and how.
class StickableEv : public BaseReceiverEv {
 public:
  bool m_centerToParent = false;
  engine::Vec2
      m_offset;  // where the child's area ends inside the parent area (centred), or the glide (offset)
  float m_duration = 0.0f;  // seconds; a centred stick with a zero duration glides for kDefaultDuration
  StickableSenderEv m_onStickedEv;

  void Reflect(engine::Fields& f) override;
};

class PtdStickable : public PtdComponentActive, public IUpdateableComponent {
  QF_BEHAVIOUR(PtdStickable)

 public:
  // The glide of a centred stick authored without a duration.
  static constexpr float kDefaultDuration = 0.2f;
  // The easing of every glide.
  static constexpr Easing m_moveEase = Easing::OutQuad;

  PtdStickable();
  ~PtdStickable() override;

  void Reflect(engine::Fields& f) override;
  // Only collision events can make the object stick; any other event matching a stick filter is
  // ignored.
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  // parentArea may be null (an area authored without a node): the parent object's own node holds
  // the child instead.
  void DoStick(const StickableEv& filter, PtdObject* parent, engine::RectTransform* parentArea,
               PtdObject* child, engine::RectTransform* childArea);

  bool IsGliding() const { return m_tweenMove != nullptr; }
  // While its owner glides onto the object it stuck to: where the glide leaves it.
  std::optional<RestingPlace> GetRestingPlace() const override;

  // Authored.
  std::vector<StickableEv> m_stickEvs;

 private:
  // Where the running glide ends: the child's parent object and area then, and its anchored position
  // at the end of the glide under the node it glides in (the area for a centred stick, its node's
  // holder at the start for an offset one, which moves under the area only when the glide is over).
  struct GlideEnd {
    PtdObject* child = nullptr;
    PtdObject* parent = nullptr;
    engine::RectTransform* area = nullptr;
    engine::Vec2 pos;
    bool centred = false;
  };

  std::unique_ptr<CTweenMove> m_tweenMove;
  GlideEnd m_glideEnd;
};

}  // namespace vantrel::pretend
