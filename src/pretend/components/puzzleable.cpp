#include "pretend/components/puzzleable.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/save_keys.h"
#include "pretend/core/save_object_data.h"

namespace vantrel::pretend {

void PtdPuzzleable::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_puzzleables", m_puzzleables);
  f.Field("m_onSolvedEv", m_onSolvedEv);
  f.Field("m_remembersSolved", m_remembersSolved);
}

void PtdPuzzleable::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_hasSolved = false;
  m_saveKey = std::string(SaveKeys::PuzzleSolved) + ComponentId();
  const bool anyEmpty = std::any_of(m_puzzleables.begin(), m_puzzleables.end(),
                                    [](const engine::Ref<IPuzzleSolveCondition>& c) { return !c; });
  if (anyEmpty)
    engine::Log::Warning("PtdPuzzleable on " + node()->Path() +
                         " has a condition that names no puzzle piece; it can never be solved");
}

void PtdPuzzleable::OnLoaded() {
  PtdComponentActive::OnLoaded();
  if (!m_remembersSolved || !Owner()) return;
  int saved = 0;
  if (Owner()->ObjectData().TryGetInt(m_saveKey, saved)) m_hasSolved = saved == 1;
}

bool PtdPuzzleable::AllConditionsHold() const {
  // A condition that is gone counts as unsolved: the piece the puzzle waits for is missing.
  return std::all_of(m_puzzleables.begin(), m_puzzleables.end(),
                     [](const engine::Ref<IPuzzleSolveCondition>& c) { return c && c->HasSolved(); });
}

void PtdPuzzleable::StoreSolved(bool solved) {
  if (m_remembersSolved && Owner()) Owner()->ObjectData().InsertPair(KVData(m_saveKey, solved ? 1 : 0));
}

void PtdPuzzleable::UpdateComponent(float) {
  if (m_hasSolved) {
    // Only a remembering puzzle looks again: once its pieces come apart it waits for a new solving.
    if (m_remembersSolved && !AllConditionsHold()) {
      m_hasSolved = false;
      StoreSolved(false);
    }
    return;
  }
  if (!AllConditionsHold()) return;
  m_hasSolved = true;
  // Written before the event goes out: a reaction may leave the scene, which saves at once.
  StoreSolved(true);
  BroadcastEvent(m_onSolvedEv);
}

}  // namespace vantrel::pretend
