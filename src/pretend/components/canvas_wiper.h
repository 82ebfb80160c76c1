#pragma once
// PtdCanvasWiper: gives a drawing surface a fresh sheet on an event (a "new paper" button): every
// dot of the canvas is hidden at once and the canvas starts again from its first dot, and the stamps
// printed on it are taken away: every stamp renderer (PtdFoodRenderer) on the canvas's own object is
// wiped, switched on or not, since a shape not picked at the moment still has prints on the old
// sheet.

#include <vector>

#include "engine/fields.h"
#include "pretend/components/drawing.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel::pretend {

// A filter without fields of its own: a match wipes the canvas.
class CanvasWipeEv : public BaseReceiverEv {};

class PtdCanvasWiper : public PtdComponentActive {
  QF_BEHAVIOUR(PtdCanvasWiper)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;

  // Authored.
  std::vector<CanvasWipeEv> m_wipeEvs;
  engine::Ref<PtdCanvas> m_canvas;

 protected:
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
};

}  // namespace vantrel::pretend
