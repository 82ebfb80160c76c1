#pragma once
// PtdTappable: every accepted tap shows the next of a list of reactions (an event with its sounds),
// wrapping round at the end. The index of the reaction last shown is kept in the owner's record, so
// a child who comes back to the scene carries on where they left off.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/sfx_data.h"
#include "engine/math.h"
#include "engine/signal.h"
#include "foundation/timer.h"
#include "pretend/components/i_puzzle_solve_condition.h"
#include "pretend/components/resizeable_image.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel {
class SfxManager;
}

namespace vantrel::pretend {

// One reaction of a tappable: the event it sends and the sounds played with it.
class TapSenderEv : public BaseSenderEv {
 public:
  std::vector<SfxData> m_sfxs;

  using BaseSenderEv::BaseSenderEv;
  void Reflect(engine::Fields& f) override;
};

class PtdTappable : public PtdComponentActive, public IUpdateableComponent, public IPuzzleSolveCondition {
  QF_BEHAVIOUR(PtdTappable)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  void OnLoaded() override;
  void UpdateComponent(float dt) override;
  bool HasSolved() const override { return m_isPuzzleable && m_idx == m_puzzleableIdx; }

  void OnTap(engine::Vec2 pos);
  // Active, and no tap delay runs.
  bool IsTappable() const { return IsActive() && !m_tapDelayTimer; }
  int Index() const { return m_idx; }
  // "tap_idx" followed by the component id.
  const std::string& SaveKey() const { return m_saveKey; }

  // Authored.
  std::vector<TapSenderEv> m_tapData;
  int32_t m_startIdx = 0;  // the reaction counted as already shown
  bool m_isPuzzleable = false;
  int32_t m_puzzleableIdx = 0;
  bool m_hasNextTapDelay = false;
  float m_delayTapTime = 0.0f;
  ResizeableImage m_tapArea;

 private:
  int m_idx = 0;
  std::string m_saveKey;
  SfxManager* m_sfxManager = nullptr;
  std::optional<Timer> m_tapDelayTimer;
  engine::Connection m_tapConnection;
};

}  // namespace vantrel::pretend
