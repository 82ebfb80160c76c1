/*
 * Clears a canvas and flushes the stamp renderers on the canvas's node when the first matching
 * wipe event arrives.
 */
#include "pretend/components/canvas_wiper.h"

#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "pretend/components/renderer.h"

namespace vantrel::pretend {

void PtdCanvasWiper::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_wipeEvs", m_wipeEvs);
  f.Field("m_canvas", m_canvas);
}

void PtdCanvasWiper::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  if (!m_canvas)
    engine::Log::Warning("PtdCanvasWiper on " + node()->Path() + " names no canvas; it wipes nothing");
}

bool PtdCanvasWiper::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const CanvasWipeEv& filter : m_wipeEvs) {
    if (!filter.Matches(ev, scope, false)) continue;
    PtdCanvas* canvas = m_canvas.get();
    // Without a canvas the event still counts as handled, in line with the set-up warning that
    // nothing is wiped.
    if (!canvas) return true;
    canvas->Clear();
    std::vector<PtdFoodRenderer*> stamps;
    canvas->node()->GetBehaviours<PtdFoodRenderer>(stamps);
    // Clear deals with the canvas itself, while prints belong to the renderers, so each one found
    // has to be flushed separately.
    for (PtdFoodRenderer* renderer : stamps) renderer->Flush();
    return true;
  }
  return false;
}

}  // namespace vantrel::pretend
