#pragma once
// PtdMovable walks every child of its node along one authored path (clouds drifting, a toy train).
// Each segment of the path takes 1 / m_speed seconds whatever its length. A child added or removed
// restarts every child's walk from where it stands.

#include <vector>

#include "engine/math.h"
#include "foundation/pathwayable.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/ptd_component_active.h"

namespace engine {
class RectTransform;
}

namespace vantrel::pretend {

// One child on the path.
class MovableUnit {
 public:
  // The walk starts on the segment nearest the child's current position.
  MovableUnit(engine::Node* child, const std::vector<engine::Vec2>& points, float speed, bool shouldLoop);
  // Puts the child on its next point; at the end of the path it starts again from the first point
  // (on the next move) when looping, else it stays.
  void Move(float dt);

 private:
  engine::NodeRef m_child;  // checked: a child destroyed between frames is skipped
  CPathwayable m_pathway;
  bool m_shouldLoop = false;
};

class PtdMovable : public PtdComponentActive, public IUpdateableComponent {
  QF_BEHAVIOUR(PtdMovable)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  void UpdateComponent(float dt) override;

  size_t UnitCount() const { return m_children.size(); }

  // Authored.
  std::vector<engine::Vec2> m_points;
  float m_speed = 0.3f;  // the fraction of one segment covered per second
  bool m_shouldLoop = false;

 private:
  std::vector<MovableUnit> m_children;
  // -1 until the first update, so that the first update always builds the units.
  long m_childCount = -1;
};

}  // namespace vantrel::pretend
