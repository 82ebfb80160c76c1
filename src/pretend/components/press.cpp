/*
 * Turns the owner's press gestures into broadcast events and times the hold between start and
 * release. InitComponent binds the three handlers and arms the timer; the handlers test IsActive()
 * only around their broadcasts, so the timer's advance and resets do not depend on it.
 */
#include "pretend/components/press.h"

#include "pretend/core/ptd_object.h"
#include "ui/gesture_handler.h"

namespace vantrel::pretend {

void PtdPressable::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_duration", m_duration);
  f.Field("m_hasStartPressEv", m_hasStartPressEv);
  f.Field("m_startPressEv", m_startPressEv);
  f.Field("m_hasHoldEv", m_hasHoldEv);
  f.Field("m_holdEv", m_holdEv);
  f.Field("m_hasReleaseEv", m_hasReleaseEv);
  f.Field("m_releaseEv", m_releaseEv);
  f.Field("m_tapArea", m_tapArea);
  f.Field("m_isAdditive", m_isAdditive);
}

void PtdPressable::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_tapArea.Resize();
  if (PtdObject* owner = Owner()) {
    owner->InitGestureHandler();
    CGestureHandler* gestures = owner->Gestures();
    gestures->SetPressable();
    m_gestureConnections = {
        gestures->OnStartPressListeners.Connect([this] { OnStartPress(); }),
        gestures->OnPressingListeners.Connect([this](float dt) { OnPress(dt); }),
        gestures->OnEndPressListeners.Connect([this](float total) { OnReleasePress(total); }),
    };
  }
  // Set-up replaces any earlier timer, so an additive hold that was used up becomes available
  // again.
  m_timer.emplace(m_duration);
}

void PtdPressable::OnStartPress() {
  if (IsActive() && m_hasStartPressEv) BroadcastEvent(m_startPressEv);
}

void PtdPressable::OnPress(float dt) {
  if (!m_timer) return;
  // UpdateTimer returns true while time remains; the code below runs only in the update that ends
  // the period.
  if (m_timer->UpdateTimer(dt)) return;
  if (m_isAdditive) {
    m_timer.reset();  // no further hold events in this scene visit
  } else {
    m_timer->Reset();  // a long press repeats the hold every m_duration seconds
  }
  if (IsActive() && m_hasHoldEv) BroadcastEvent(m_holdEv);
}

void PtdPressable::OnReleasePress(float) {
  // With m_duration 2, presses of 1.5 s and 1 s reach no hold, because the first 1.5 s are dropped
  // here. An additive component keeps them, and its hold fires during the second press.
  if (!m_isAdditive && m_timer) m_timer->Reset();
  if (IsActive() && m_hasReleaseEv) BroadcastEvent(m_releaseEv);
}

}  // namespace vantrel::pretend
