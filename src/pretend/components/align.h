#pragma once
// Tidy rows of children. CAllignable moves one item linearly from where it was to where the layout
// wants it; CAlligner lays a row out centred on its parent with equal gaps; PtdAllignable keeps the
// children of its node in such a row, re-laying them out whenever their number changes (a bowl that
// keeps its spoons side by side).

#include <memory>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "foundation/timer.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/ptd_component_base.h"

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

namespace vantrel::pretend {

// One moving item: from its anchored position when made to `end`, over `time` seconds.
class CAllignable {
 public:
  CAllignable(engine::RectTransform* rect, engine::Vec2 end, float time);

  // Steps the timer and puts the item at start + (end - start) x the elapsed fraction (clamped to
  // 0..1), so it stays at the end once the time is over.
  void Arrange(float dt);

  engine::RectTransform* m_uiRect;
  engine::Vec2 m_start;
  engine::Vec2 m_end;
  Timer m_timer;
};

// A row centred on x = 0 of the items' parent: sorted by anchored x, equal gaps of `spacing`, each
// item's y half its own height (their lower edges line up at y = 0 for centred pivots).
class CAlligner {
 public:
  CAlligner(const std::vector<engine::RectTransform*>& rects, float time, float spacing);

  void Arrange(float dt);
  // Half the rect's height.
  static float GetY(const engine::RectTransform& rect);

  std::vector<CAllignable> m_units;
};

// Collects the direct children of `node`, in child order (each node has a rect).
void CollectChildRects(const engine::Node& node, std::vector<engine::RectTransform*>& out);

class PtdAllignable : public PtdComponentBase, public IUpdateableComponent {
  QF_BEHAVIOUR(PtdAllignable)

 public:
  PtdAllignable();
  ~PtdAllignable() override;

  void Reflect(engine::Fields& f) override;
  // A new row when the number of direct children has changed (the items start from where they are;
  // arranging starts next frame); otherwise the row goes on arranging.
  void UpdateComponent(float dt) override;

  const CAlligner* Arranger() const { return m_arranger.get(); }

  // Authored.
  float m_duration = 0.1f;
  float m_spacing = 10.0f;

 private:
  std::unique_ptr<CAlligner> m_arranger;
  int m_childCount = 0;
  std::vector<engine::RectTransform*> m_scratch;  // reused for collecting the children
};

}  // namespace vantrel::pretend
