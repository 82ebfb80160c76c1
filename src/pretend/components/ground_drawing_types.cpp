/*
 * Adds the falling, surface, movement, layering, drawing and stamping behaviours to the given
 * registry in one pass.
 */
#include "pretend/components/ground_drawing_types.h"

#include "engine/type_registry.h"
#include "pretend/components/canvas_wiper.h"
#include "pretend/components/drawing.h"
#include "pretend/components/gravity.h"
#include "pretend/components/layerable.h"
#include "pretend/components/movable.h"
#include "pretend/components/renderer.h"

namespace vantrel::pretend {

// Nothing is created here; only the types are made known. A component added to these groups needs
// its own line, and its header among the includes.
void RegisterPretendGroundAndDrawingTypes(engine::TypeRegistry& registry) {
  // Gravity, ground, path movement and layering.
  registry.Register<PtdGravityable>();
  registry.Register<PtdGroundable>();
  registry.Register<PtdMovable>();
  registry.Register<PtdLayerable>();
  // Drawing and stamping.
  registry.Register<PtdCanvas>();
  registry.Register<PtdDrawer>();
  registry.Register<PtdCanvasWiper>();
  registry.Register<PtdRenderer>();
  registry.Register<PtdFoodRenderer>();
}

}  // namespace vantrel::pretend
