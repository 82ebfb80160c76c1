#pragma once
// The rate-the-game prompt: an engine system that owns the prompt panel, counts opportunities (scene
// changes counted by the game shell, events counted by the rate components), shows the panel once
// enough have passed, and remembers for good when the player (a parent) has answered. Its count and
// its stop flag live in "ratedata.txt" (RatePersister).
//
// The panel (m_viewObj) is shown and hidden as a whole, with the tweens "tw_show" and "tw_hide" of the
// panel and its descendants; each of the three buttons calls OnButtonPress with its own name, and
// plays "onpress" + that name first. "ok" and "no" answer the prompt for good; "ok" also asks to open
// the store's rating page, which goes through the grown-ups' gate like every link out of the game.
// The close button only hides the prompt: it comes again after m_showCounter more opportunities.

#include <cstdint>
#include <memory>
#include <string>

#include "core/system.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "prompts/i_rate_game_manager.h"

namespace vantrel {
class CTweenChainer;
class GamePersisters;
class SfxManager;
}  // namespace vantrel

namespace quenfold {

class RatePersister;

class RateGameManager : public engine::Behaviour, public vantrel::ISystem, public IRateGameManager {
  QF_BEHAVIOUR(RateGameManager)

 public:
  RateGameManager();
  ~RateGameManager() override;

  void Reflect(engine::Fields& f) override;

  // Hides the panel at once, so it is never seen before it is asked for.
  void InitSystem() override;
  // Finds the persisters, the sound manager and the store; gathers the panel's and the buttons'
  // tweens.
  void StartSystem(vantrel::VantrelEngine& gameEngine) override;
  void UpdateSystem(float dt) override;
  void OnChangeScene(int) override {}

  // --- IRateGameManager ---
  bool CheckCounterOnChangeScene() const override { return m_checkCounterOnChangeScene; }
  bool IsExceedCounter() const override;
  bool IsStopShowRate() const override;
  void Show(bool checkCounter) override;
  void AddCount() override;
  bool IsViewShowing() const override;
  bool IsViewTransitioning() const override { return m_isTransitioning; }
  void HideView() override { Hide(); }

  void Hide();
  // Bound to the panel's buttons, each passing its own name ("ok", "no", "close").
  void OnButtonPress(const std::string& buttonName);
  bool IsTransitioning() const { return m_isTransitioning; }
  // The store's rating page this edition opens.
  const std::string& Url() const { return m_url; }

  // Authored.
  engine::NodeRef m_viewObj;
  engine::NodeRef m_buttonClose;
  engine::NodeRef m_buttonYes;
  engine::NodeRef m_buttonNo;
  int32_t m_showCounter = 3;
  bool m_checkCounterOnChangeScene = false;
  std::string m_rateGameUrlIOS;
  std::string m_rateGameUrlAndroid;
  std::string m_rateGameUrlAmazon;

 private:
  void SaveAll();
  void OnButtonPressed(const std::string& buttonName);

  std::unique_ptr<vantrel::CTweenChainer> m_buttonPressTweener;
  std::unique_ptr<vantrel::CTweenChainer> m_visibilityTweener;
  vantrel::SfxManager* m_sfxManager = nullptr;
  vantrel::GamePersisters* m_gamePersisters = nullptr;
  RatePersister* m_persister = nullptr;
  std::string m_url;
  bool m_isTransitioning = false;
  bool m_isPressing = false;  // a button's press tween runs: further presses wait for it
  uint32_t m_transition = 0;  // counts show and hide transitions; only the latest one ends the state
};

}  // namespace quenfold
