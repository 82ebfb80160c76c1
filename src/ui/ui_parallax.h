#pragma once
// UIParallax: an element that trails another one at a fixed offset. When the reference moves, the
// element catches up over a short interpolation instead of jumping; a gap of one unit or less is left
// alone so the element rests instead of creeping.

#include <optional>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "foundation/lerp.h"

namespace engine {
class RectTransform;
}

namespace vantrel {

class UIParallax : public engine::Behaviour {
  QF_BEHAVIOUR(UIParallax)

 public:
  // Seconds of one catch-up.
  static constexpr float kCatchUpDuration = 0.08f;

  void Reflect(engine::Fields& f) override;
  bool IsChasing() const { return m_lerper.has_value(); }

  // Authored.
  engine::NodeRef m_reference;  // the element followed
  engine::Vec2 m_offset;        // kept from the reference's anchored position

 protected:
  void Start() override;
  void Update(float dt) override;

 private:
  // Whether a catch-up still running ends at `target`.
  bool HeadingFor(engine::Vec2 target) const;

  engine::RectTransform* m_uiRect = nullptr;
  std::optional<CLerp> m_lerper;
};

}  // namespace vantrel
