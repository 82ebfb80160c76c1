#include "pretend/components/puzzleable.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"

namespace vantrel::pretend {

void PtdPuzzleable::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_puzzleables", m_puzzleables);
  f.Field("m_onSolvedEv", m_onSolvedEv);
}

void PtdPuzzleable::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_hasSolved = false;
  const bool anyEmpty = std::any_of(m_puzzleables.begin(), m_puzzleables.end(),
                                    [](const engine::Ref<IPuzzleSolveCondition>& c) { return !c; });
  if (anyEmpty)
    engine::Log::Warning("PtdPuzzleable on " + node()->Path() +
                         " has a condition that names no puzzle piece; it can never be solved");
}

void PtdPuzzleable::UpdateComponent(float) {
  if (m_hasSolved) return;
  // A condition that is gone counts as unsolved: the piece the puzzle waits for is missing.
  const bool solved =
      std::all_of(m_puzzleables.begin(), m_puzzleables.end(),
                  [](const engine::Ref<IPuzzleSolveCondition>& c) { return c && c->HasSolved(); });
  if (!solved) return;
  m_hasSolved = true;
  BroadcastEvent(m_onSolvedEv);
}

}  // namespace vantrel::pretend
