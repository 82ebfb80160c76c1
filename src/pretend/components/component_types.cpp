#include "pretend/components/component_types.h"

#include "engine/type_registry.h"
#include "pretend/components/drag.h"
#include "pretend/components/effect_types.h"
#include "pretend/components/game_services.h"
#include "pretend/components/ground_drawing_types.h"
#include "pretend/components/logic_types.h"
#include "pretend/components/pick.h"
#include "pretend/components/placement_types.h"
#include "pretend/components/press.h"
#include "pretend/components/scroll.h"
#include "pretend/components/tap.h"

namespace vantrel::pretend {

void RegisterPretendComponentTypes(engine::TypeRegistry& registry) {
  // Dragging.
  registry.Register<PtdDraggable>();
  registry.Register<PtdDragSnapBack>();
  registry.Register<PtdDragCol>();
  registry.Register<PtdDragCounter>();
  registry.Register<PtdDragCounterReceiver>();
  registry.Register<PtdDragDrop>();
  registry.Register<PtdDragStay>();
  // Tapping, pressing, scrolling and picking.
  registry.Register<PtdTappable>();
  registry.Register<PtdPressable>();
  registry.Register<PtdScrollable>();
  registry.Register<PtdSelection>();
  registry.Register<PtdSideSelection>();
  // Sticking, attaching, stacking, aligning, cloning, pooling, destroying, respawning and showing.
  RegisterPretendPlacementTypes(registry);
  // Picture arrays, sequences, random numbers, puzzles, counters, records, trackers and texts.
  RegisterPretendLogicTypes(registry);
  // Particles, effects, audio-visual reactions and links.
  RegisterPretendEffectTypes(registry);
  // Gravity, ground, path movement, layering, drawing and stamping.
  RegisterPretendGroundAndDrawingTypes(registry);
  // Analytics, the rate prompt and rewarded content.
  registry.Register<PtdSendAnalyticsEvent>();
  registry.Register<PtdRateGameCounter>();
  registry.Register<PtdShowRateGame>();
  registry.Register<PtdAdsRewarded>();
}

}  // namespace vantrel::pretend
