#include "prompts/exit_confirmation.h"

#include <string>
#include <vector>

#include "core/vantrel_engine.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui_elements.h"
#include "prompts/i_back_key_handler.h"
#include "prompts/i_rate_game_manager.h"
#include "tween/tween_chainer.h"
#include "tween/tween_fade.h"

namespace quenfold {

namespace {

std::unique_ptr<vantrel::CTweenFade> MakeFade(std::string_view id, engine::Node* node, float alpha) {
  std::vector<vantrel::FadeData> steps{
      vantrel::FadeData(alpha, ExitConfirmation::m_popUpFadeTime, vantrel::Easing::Linear, 0.0f)};
  return std::make_unique<vantrel::CTweenFade>(std::string(id), vantrel::TargetType::AlphaGroup, node,
                                               std::move(steps), false);
}

}  // namespace

ExitConfirmation::ExitConfirmation() = default;
ExitConfirmation::~ExitConfirmation() = default;

void ExitConfirmation::Reflect(engine::Fields& f) {
  f.Method("Open", this, &ExitConfirmation::Open);
  f.Method("Close", this, &ExitConfirmation::Close);
  f.Method("OnConfirmExit", this, &ExitConfirmation::OnConfirmExit);
}

void ExitConfirmation::Awake() {
  m_alphaGroup = node()->GetBehaviour<engine::AlphaGroup>();
  if (!m_alphaGroup)
    engine::Log::Error("ExitConfirmation on " + node()->Path() +
                       " has no AlphaGroup on its node: the panel cannot fade");
  m_tween_show = MakeFade(m_show, node(), 1.0f);
  m_tween_hide = MakeFade(m_hide, node(), 0.0f);
  m_tweener = std::make_unique<vantrel::CTweenChainer>();
  m_tweener->Add(m_tween_show.get()).Add(m_tween_hide.get());
  Animate(false, true);
}

void ExitConfirmation::Start() {
  const vantrel::VantrelEngine* gameEngine = vantrel::VantrelEngine::Instance();
  m_rateGame = gameEngine ? gameEngine->GetSystem<IRateGameManager>() : nullptr;
}

void ExitConfirmation::Update(float dt) {
  m_tweener->Update(dt);
  engine::App* app = this->app();
  if (!app || !app->input().KeyDown(engine::Key::Back)) return;
  if (m_rateGame && m_rateGame->IsViewShowing()) {
    if (!m_rateGame->IsViewTransitioning()) m_rateGame->HideView();
    return;
  }
  if (OfferBackKeyToSystems()) return;
  if (ChildMustNotBeAsked()) return;
  if (!m_isBusy) Animate(!m_isOpen, false);
}

bool ExitConfirmation::ChildMustNotBeAsked() const {
  // In kiosk mode the device is in a child's hands: the menu is as far back as the back key goes, and
  // the question whether to quit is never put.
  const engine::App* application = app();
  return application && application->kiosk();
}

bool ExitConfirmation::OfferBackKeyToSystems() {
  const vantrel::VantrelEngine* gameEngine = vantrel::VantrelEngine::Instance();
  if (!gameEngine) return false;
  for (vantrel::ISystem* system : gameEngine->Systems())
    if (auto* handler = dynamic_cast<IBackKeyHandler*>(system); handler && handler->HandleBackKey())
      return true;
  return false;
}

void ExitConfirmation::Open() {
  if (ChildMustNotBeAsked()) return;
  if (!m_isBusy) Animate(true, false);
}

void ExitConfirmation::Close() {
  if (!m_isBusy) Animate(false, false);
}

void ExitConfirmation::OnConfirmExit() {
  // The fade takes a frame or two to make a closing panel let go of touches; a tap that lands on the
  // quit button in that time must not end the game.
  if (!m_isOpen) return;
  // Saving is the end of every run's business (the engine object saves once when the app ends), so
  // quitting here saves exactly as closing the window does.
  engine::Log::Info("ExitConfirmation: quitting the game");
  if (engine::App* app = this->app()) app->Quit();
}

void ExitConfirmation::Animate(bool open, bool fastForward) {
  m_isOpen = open;
  // Only the creation fade can still run when another starts (a back key within its 0.3 seconds);
  // the two must not fight over the alpha.
  m_tweener->StopTween(open ? m_hide : m_show);
  if (fastForward) {
    m_isBusy = false;
    m_tweener->PlayExistingTween(open ? m_show : m_hide);
    return;
  }
  m_isBusy = true;
  // A fade that was cut short still calls back (its group completes empty); only the latest one
  // may end the busy time.
  const uint32_t animation = ++m_animation;
  m_tweener->PlayExistingTween(open ? m_show : m_hide, [this, animation] {
    if (animation == m_animation) m_isBusy = false;
  });
}

}  // namespace quenfold
