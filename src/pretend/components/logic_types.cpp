/*
 * Enters the bookkeeping and choice components in the engine's type registry, with one Register
 * call per type.
 */
#include "pretend/components/logic_types.h"

#include "engine/type_registry.h"
#include "pretend/components/arrayable.h"
#include "pretend/components/counter.h"
#include "pretend/components/puzzleable.h"
#include "pretend/components/random_number.h"
#include "pretend/components/recorders.h"
#include "pretend/components/sequential.h"
#include "pretend/components/textable.h"

namespace vantrel::pretend {

// Register takes the component as its template argument, so a type added here needs its header
// among the includes above.
void RegisterPretendLogicTypes(engine::TypeRegistry& registry) {
  // Picture arrays, sequences, random numbers and puzzles.
  registry.Register<PtdArrayable>();
  registry.Register<PtdSequential>();
  registry.Register<PtdRandomNumber>();
  registry.Register<PtdPuzzleable>();
  // Counters, records, trackers and texts.
  registry.Register<PtdCounter>();
  registry.Register<PtdCounterTween>();
  registry.Register<PtdRecordNumber>();
  registry.Register<PtdRecordString>();
  registry.Register<PtdTrackNumber>();
  registry.Register<PtdTrackString>();
  registry.Register<PtdTextable>();
}

}  // namespace vantrel::pretend
