#pragma once
// PtdLayerable: lets the layer controller sort free objects by how low they stand. The pivot is the
// object's foot line (its anchored y less half the height of its layer area), so an object whose feet
// are lower on screen is drawn in front of one standing higher.

#include "engine/fields.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/ptd_component_base.h"

namespace vantrel::pretend {

class PtdLayerable : public PtdComponentBase, public ILayerable {
  QF_BEHAVIOUR(PtdLayerable)

 public:
  void Reflect(engine::Fields& f) override;
  // Takes the layer area (the owner's own rect when none is authored).
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;

  engine::RectTransform* LayerArea() const override;
  float Pivot() const override;
  // The owner's node goes last among its siblings: drawn on top of them.
  void SortLayer() override;

  // Authored: the area whose lower edge is the foot line (a doll's whole body, not its raised arm).
  engine::NodeRef m_layerableArea;

 private:
  engine::NodeRef m_layerArea;
};

}  // namespace vantrel::pretend
