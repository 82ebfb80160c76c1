#pragma once
// PtdPuzzleable: watches a set of conditions (tappables with a puzzle index) and sends its solved
// event on the first frame in which all of them hold at once. By default the solved flag is not
// saved: the tappables keep their indices, so a puzzle left solved is solved again on the next
// visit's first frame. A puzzle that remembers (m_remembersSolved) keeps its flag in the owner's
// record instead, so its event comes once per solving, across visits and restarts; should its
// conditions stop holding, it counts as unsolved again and can be solved anew.

#include <string>
#include <vector>

#include "engine/fields.h"
#include "pretend/components/i_puzzle_solve_condition.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel::pretend {

// The event a solved puzzle sends.
class PuzzleableEv : public BaseSenderEv {};

class PtdPuzzleable : public PtdComponentActive, public IUpdateableComponent {
  QF_BEHAVIOUR(PtdPuzzleable)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  // A remembering puzzle takes its saved flag.
  void OnLoaded() override;
  // Checked whether the component is active or not: switching it off does not stop the puzzle.
  void UpdateComponent(float dt) override;
  bool HasSolved() const { return m_hasSolved; }

  // Authored: components that can say whether their part is solved.
  std::vector<engine::Ref<IPuzzleSolveCondition>> m_puzzleables;
  PuzzleableEv m_onSolvedEv;
  bool m_remembersSolved = false;

 private:
  bool AllConditionsHold() const;
  void StoreSolved(bool solved);

  bool m_hasSolved = false;
  std::string m_saveKey;
};

}  // namespace vantrel::pretend
