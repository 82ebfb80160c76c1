#pragma once
// Stacks of children along one axis. CStacker places items one after the other from a start point;
// PtdStackable keeps the children of its node in such a stack, re-laying them out whenever their
// number changes (plates piled on a shelf, blocks in a tower).

#include <memory>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "pretend/components/align.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/ptd_component_base.h"
#include "ui/gesture_handler.h"

namespace engine {
class RectTransform;
}

namespace vantrel::pretend {

// Each item in order moves to the current start position, which then advances along the axis by the
// item's size on that axis times `direction`, plus `spacing` (the spacing is added as it is, whatever
// the direction). Axis 0 is x, 1 is y; any other axis is refused (logged) and nothing is laid out.
class CStacker {
 public:
  CStacker(const std::vector<engine::RectTransform*>& rects, engine::Vec2 startPos, int axis, int direction,
           float spacing, float time);

  void Arrange(float dt);

  std::vector<CAllignable> m_units;
};

class PtdStackable : public PtdComponentBase, public IUpdateableComponent {
  QF_BEHAVIOUR(PtdStackable)

 public:
  PtdStackable();
  ~PtdStackable() override;

  void Reflect(engine::Fields& f) override;
  // A new stack when the number of direct children has changed (the items start from where they are;
  // arranging starts next frame); otherwise the stack goes on arranging.
  void UpdateComponent(float dt) override;

  const CStacker* Stacker() const { return m_stacker.get(); }

  // Authored.
  SwipeAxis m_axis = SwipeAxis::Horizontal;
  int32_t m_direction = 1;  // 1 stacks towards positive coordinates, -1 towards negative
  float m_spacing = 0.0f;
  engine::Vec2 m_startPos;  // anchored position of the first item
  float m_duration = 0.0f;  // seconds of each item's move

 private:
  std::unique_ptr<CStacker> m_stacker;
  int m_childCount = 0;
  std::vector<engine::RectTransform*> m_scratch;  // reused for collecting the children
};

}  // namespace vantrel::pretend
