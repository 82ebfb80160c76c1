/*
 * Shows the rate prompt, takes one answer and stores it. Show checks the stop flag and, on
 * request, the counter, then starts tw_show. A button goes through OnButtonPress, its press tween
 * and OnButtonPressed, which hides the panel and handles the answer. The flags m_isTransitioning
 * and m_isPressing turn away presses in between, and UpdateSystem must keep running because it
 * drives the tweens that clear them.
 */
#include "prompts/rate_game_manager.h"

#include "audio/audio_system.h"
#include "audio/sfx_manager.h"
#include "core/game_persisters.h"
#include "core/vantrel_engine.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "pretend/core/ptd_system.h"
#include "prompts/front_panel.h"
#include "prompts/rate_persister.h"
#include "tween/tween_chainer.h"

namespace quenfold {

namespace {
constexpr std::string_view kShow = "tw_show";
constexpr std::string_view kHide = "tw_hide";
constexpr std::string_view kPressPrefix = "onpress";
}  // namespace

RateGameManager::RateGameManager() = default;
RateGameManager::~RateGameManager() = default;

void RateGameManager::Reflect(engine::Fields& f) {
  f.Field("m_viewObj", m_viewObj);
  f.Field("m_buttonClose", m_buttonClose);
  f.Field("m_buttonYes", m_buttonYes);
  f.Field("m_buttonNo", m_buttonNo);
  f.Field("m_showCounter", m_showCounter);
  f.Field("m_checkCounterOnChangeScene", m_checkCounterOnChangeScene);
  f.Field("m_rateGameUrlIOS", m_rateGameUrlIOS);
  f.Field("m_rateGameUrlAndroid", m_rateGameUrlAndroid);
  f.Field("m_rateGameUrlAmazon", m_rateGameUrlAmazon);
  f.Method("OnButtonPress", this, &RateGameManager::OnButtonPress);
}

void RateGameManager::InitSystem() {
  if (m_viewObj)
    m_viewObj->SetActive(false);
  else
    engine::Log::Error("RateGameManager on " + node()->Path() + " has no m_viewObj: the prompt never shows");
}

void RateGameManager::StartSystem(vantrel::VantrelEngine& gameEngine) {
  const auto* ptdSystem = gameEngine.GetSystem<vantrel::pretend::PtdSystem>();
  auto* audio = gameEngine.GetSystem<vantrel::AudioSystem>();
  m_sfxManager = audio ? audio->GetManager<vantrel::SfxManager>() : nullptr;
  m_gamePersisters = gameEngine.GetSystem<vantrel::GamePersisters>();
  m_persister = m_gamePersisters ? m_gamePersisters->GetPersister<RatePersister>() : nullptr;
  if (!m_persister)
    engine::Log::Error("RateGameManager: no RatePersister among the persisters; the prompt never shows");

  // The press tweens have a chainer of their own, so the completion of a press can call Hide,
  // which stops and starts tweens on the other chainer, without touching the one still running.
  m_buttonPressTweener = std::make_unique<vantrel::CTweenChainer>();
  for (const engine::NodeRef* button : {&m_buttonClose, &m_buttonYes, &m_buttonNo})
    if (*button) m_buttonPressTweener->Add(button->get(), true);
  m_visibilityTweener = std::make_unique<vantrel::CTweenChainer>();
  if (m_viewObj) m_visibilityTweener->Add(m_viewObj.get(), true);

  // The test covers both parts of the &&, so a missing pretend-play system also selects the
  // Android address.
  m_url = ptdSystem && ptdSystem->IsAmazon ? m_rateGameUrlAmazon : m_rateGameUrlAndroid;
}

void RateGameManager::UpdateSystem(float dt) {
  if (m_buttonPressTweener) m_buttonPressTweener->Update(dt);
  if (m_visibilityTweener) m_visibilityTweener->Update(dt);
}

bool RateGameManager::IsExceedCounter() const {
  return m_persister && m_persister->RateGameCount() >= m_showCounter;
}

bool RateGameManager::IsStopShowRate() const {
  return m_persister && m_persister->StopRateGame();
}

void RateGameManager::AddCount() {
  // Changes the count in memory only; it reaches the file with the next save.
  if (m_persister) m_persister->SetRateGameCount(m_persister->RateGameCount() + 1);
}

bool RateGameManager::IsViewShowing() const {
  return m_viewObj && m_viewObj->ActiveInHierarchy();
}

void RateGameManager::SaveAll() {
  if (m_gamePersisters) m_gamePersisters->SaveAll();
}

void RateGameManager::Show(bool checkCounter) {
  if (!m_persister || !m_viewObj || m_persister->StopRateGame()) return;
  // With m_showCounter at 3, counts of 0, 1 and 2 return here and 3 goes on. Without checkCounter
  // the count is not looked at, but the stop flag above still applies.
  if (checkCounter && m_persister->RateGameCount() < m_showCounter) return;
  if (IsViewShowing()) return;
  // Resets the count at showing, not at answering, so closing the panel starts a full new wait. It
  // is saved at once, so that the wait also holds after a restart.
  m_persister->SetRateGameCount(0);
  SaveAll();
  panels::LocalizeTexts(*node());
  m_viewObj->SetActive(true);
  panels::BringToFront(*node());
  m_isTransitioning = true;
  m_isPressing = false;
  // Each transition keeps its own number. If Hide interrupts show number 1, m_transition becomes
  // 2, and a late completion of the show no longer matches and cannot end the hide's state early.
  const uint32_t transition = ++m_transition;
  auto done = [this, transition] {
    if (transition == m_transition) m_isTransitioning = false;
  };
  // The flag is set before the call and cleared here when nothing plays; left set, it would make
  // OnButtonPress refuse every press.
  if (!m_visibilityTweener || !m_visibilityTweener->PlayExistingTween(kShow, done)) m_isTransitioning = false;
}

void RateGameManager::Hide() {
  if (m_visibilityTweener) m_visibilityTweener->StopTween(kShow);
  // The view goes inactive before tw_hide starts, so IsViewShowing is false at once while
  // IsTransitioning may stay true until the tween ends.
  if (m_viewObj) m_viewObj->SetActive(false);
  m_isTransitioning = true;
  const uint32_t transition = ++m_transition;
  auto done = [this, transition] {
    if (transition == m_transition) m_isTransitioning = false;
  };
  if (!m_visibilityTweener || !m_visibilityTweener->PlayExistingTween(kHide, done)) m_isTransitioning = false;
}

void RateGameManager::OnButtonPress(const std::string& buttonName) {
  // One answer per showing: a second tap during the press animation, or on a panel on its way in,
  // must not answer twice.
  if (!IsViewShowing() || m_isTransitioning || m_isPressing) return;
  m_isPressing = true;
  if (m_sfxManager) m_sfxManager->PlaySound("pop", 1, 0.0f, false);
  const std::string tweenId = std::string(kPressPrefix) + buttonName;
  // Captures the name by value, since the press tween may finish frames after the caller's string
  // is gone. For "ok" the tween played is "onpressok"; when there is none, the answer is handled
  // at once.
  auto done = [this, buttonName] { OnButtonPressed(buttonName); };
  if (!m_buttonPressTweener || !m_buttonPressTweener->PlayExistingTween(tweenId, done)) done();
}

void RateGameManager::OnButtonPressed(const std::string& buttonName) {
  m_isPressing = false;
  Hide();
  // Any other name, such as "close", leaves the stop flag unset, so the prompt can return.
  if (buttonName != "ok" && buttonName != "no") return;
  if (m_persister) m_persister->SetStopRateGame(true);
  // Saved before the link is tried, so the answer stands even if no page is configured or the link
  // is not opened.
  SaveAll();
  if (buttonName != "ok") return;
  if (m_url.empty()) {
    engine::Log::Warning("RateGameManager: no rating page is configured for this store");
    return;
  }
  if (engine::App* application = app()) application->OpenLink(m_url);
}

}  // namespace quenfold
