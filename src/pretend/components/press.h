#pragma once
// PtdPressable: reports the start of a press, a press held for m_duration seconds (repeatedly while
// it is held, or once for good when additive: then the press time adds up over separate presses),
// and the release.

#include <array>
#include <optional>
#include <string_view>

#include "engine/signal.h"
#include "foundation/timer.h"
#include "pretend/components/resizeable_image.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel::pretend {

class PtdPressable : public PtdComponentActive {
  QF_BEHAVIOUR(PtdPressable)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;

  // The press handlers bound to the owner's gesture handler. The timer runs also while the component
  // is inactive; only the events are held back.
  void OnStartPress();
  void OnPress(float dt);
  void OnReleasePress(float totalPressTime);

  // False once an additive hold has fired.
  bool HasTimer() const { return m_timer.has_value(); }
  float PressedTime() const { return m_timer ? m_timer->GetCurrentTime() : 0.0f; }

  // Authored.
  float m_duration = 0.0f;
  bool m_hasStartPressEv = false;
  BaseSenderEv m_startPressEv;
  bool m_hasHoldEv = false;
  BaseSenderEv m_holdEv;
  bool m_hasReleaseEv = false;
  BaseSenderEv m_releaseEv;
  ResizeableImage m_tapArea;
  bool m_isAdditive = false;

 private:
  std::optional<Timer> m_timer;
  std::array<engine::Connection, 3> m_gestureConnections;  // press start, pressing, release
};

}  // namespace vantrel::pretend
