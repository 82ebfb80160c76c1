/*
 * Drives the bird game from one per-frame update and keeps its score, clock and lives.
 * InitComponent hands this controller to the tap areas, the obstacles and the bird, so that taps
 * and hits can lead back here through OnTap and OnHitObstacle. UpdateComponent moves the
 * background, then the obstacles, then the bird with the obstacle list, and runs the clock last.
 * m_isGameOver is the shared gate: EndGame sets it, and updates, taps and hits are ignored from
 * then on.
 */
#include "game/minigames/bird_game_controller.h"

#include <string>

#include "audio/sfx_manager.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/minigame_panel.h"
#include "game/minigames/bird.h"
#include "game/minigames/bird_tap.h"
#include "game/minigames/obstacle_controller.h"
#include "pretend/components/sfx_manager_ext.h"
#include "tween/tween_chainer.h"

namespace quenfold::bird {

using vantrel::pretend::PtdComponentActive;

// Defined here, where CTweenChainer is a complete type, because the header's unique_ptr sees just
// a forward declaration.
BirdGameController::BirdGameController() = default;
BirdGameController::~BirdGameController() = default;

void BirdGameController::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_bird", m_bird);
  f.Field("m_obstacleController", m_obstacleController);
  f.Field("m_birdTap", m_birdTap);
  f.Field("m_lives", m_lives);
  f.Field("m_panel", m_panel);
  f.Field("m_bg1", m_bg1);
  f.Field("m_bg2", m_bg2);
  f.Field("m_scoreText", m_scoreText);
  f.Field("m_timerText", m_timerText);
}

void BirdGameController::InitComponent(vantrel::ISceneStarter& sceneStarter,
                                       vantrel::pretend::IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sfxManager = vantrel::pretend::SfxManagerExt::FromEngine();
  m_tweener = std::make_unique<vantrel::CTweenChainer>(vantrel::TweenerType::Simultaneous);
  m_tweener->Add(node(), false);
  m_tweener->PlayExistingTween("tw_bg");
  m_canvasWidth = m_canvasHeight = -1.0f;
  for (const engine::Ref<BirdTap>& tap : m_birdTap)
    if (BirdTap* area = tap.get()) area->InitTapArea(*this);
  if (ObstacleController* obstacles = m_obstacleController.get()) obstacles->InitObstacleController(*this);
  if (Bird* bird = m_bird.get()) bird->InitBird(*this);
  SetScore(0);
  SetTimer(m_gameCountdown);
  m_isGameOver = false;
  m_timerCountdown.emplace(1.0f);
  // Set directly rather than through SetLive, which would switch off icon 3 if a fourth one were
  // authored.
  m_live = kLives;
}

void BirdGameController::UpdateComponent(float dt) {
  if (m_isGameOver) return;
  ObstacleController* obstacles = m_obstacleController.get();
  Bird* bird = m_bird.get();
  UpdateBG(dt);
  if (obstacles) obstacles->UpdateObstacleController(dt);
  if (bird && obstacles) bird->UpdateBird(dt, obstacles->GetObstacles());
  if (m_isGameOver) return;  // the last life went in this frame
  m_tweener->Update(dt);

  // The negative width from InitComponent marks the canvas as unmeasured. Bird and obstacles have
  // had one update before they get their lanes here.
  if (m_canvasWidth < 0.0f) {
    m_canvasWidth = rect().Width();
    m_canvasHeight = rect().Height();
    // A width of 900 gives lanes at -300, 0 and 300.
    m_colX = {-m_canvasWidth / 3.0f, 0.0f, m_canvasWidth / 3.0f};
    if (bird) bird->EnterScene(m_colX, m_canvasHeight);
    if (obstacles) obstacles->SetColPosition(m_colX, m_canvasHeight);
  }

  if (m_timerCountdown && !m_timerCountdown->UpdateTimer(dt)) {
    SetTimer(m_timer - 1);
    if (m_timer <= 0) EndGame();
    // A fresh timer drops any overshoot, so one frame takes off at most one second however long it
    // was.
    m_timerCountdown.emplace(1.0f);
  }
}

void BirdGameController::OnTap(bool isMoveRight) {
  if (m_isGameOver) return;
  if (Bird* bird = m_bird.get()) bird->Move(isMoveRight);
}

void BirdGameController::OnHitObstacle(int type) {
  if (m_isGameOver) return;  // a later object of the frame that ended the game
  if (ObstacleController::IsPlaneObstacle(type)) {
    SetLive(m_live - 1);
    PlaySfx("hit_plane");
  } else {
    SetScore(m_score + 10);
    PlaySfx("hit_item");
  }
}

void BirdGameController::OnBirdMove() {
  PlaySfx("bird_move");
}

void BirdGameController::OnShowWarning() {
  PlaySfx("warning");
  PlaySfx("warning", 0.1f);
}

// Needs both tiles, with bg2 placed m_bgHeight above bg1. When the next step would bring bg1 to
// -1136 or lower, both jump up by one tile and the rest of that step is dropped; at 40 units a
// second that is about every 28.4 seconds.
void BirdGameController::UpdateBG(float dt) {
  engine::Node* bg1 = m_bg1.get();
  engine::Node* bg2 = m_bg2.get();
  if (!bg1 || !bg2) return;
  const float d = m_bgSpeed * dt;
  if (bg1->rect().anchoredPosition.y - d <= -m_bgHeight) {
    bg1->rect().anchoredPosition.y = 0.0f;
    bg2->rect().anchoredPosition.y = m_bgHeight;
    return;
  }
  bg1->rect().anchoredPosition.y -= d;
  bg2->rect().anchoredPosition.y -= d;
}

void BirdGameController::SetScore(int score) {
  m_score = score;
  if (engine::Text* text = m_scoreText.get()) text->text = std::to_string(score);
}

void BirdGameController::SetTimer(int timer) {
  m_timer = timer;
  if (engine::Text* text = m_timerText.get()) text->text = std::to_string(timer);
}

// Three lives allow three hits: live goes to 2, 1 and 0 and switches off the icon of that index.
// The fourth hit gives -1, which has no icon and ends the game.
void BirdGameController::SetLive(int live) {
  m_live = live;
  if (live >= 0) {
    if (static_cast<size_t>(live) < m_lives.size())
      if (engine::Node* icon = m_lives[static_cast<size_t>(live)].get()) icon->SetActive(false);
    return;
  }
  EndGame();
}

void BirdGameController::EndGame() {
  if (m_isGameOver) return;
  if (MinigamePanel* panel = m_panel.get()) panel->Show(std::to_string(m_score));
  m_isGameOver = true;
}

void BirdGameController::PlaySfx(const char* name, float delay) {
  if (m_sfxManager) m_sfxManager->PlaySound(name, 1, delay);
}

}  // namespace quenfold::bird
