#pragma once
// The bird game: 45 seconds in three lanes. The background scrolls, objects fall down the lanes, a tap
// on the left or right half moves the bird one lane. An item scores 10; an aeroplane costs a life. The
// game ends when the time runs out or on a hit with no life left, and the score panel shows the score.
// Nothing of it is saved.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/fields.h"
#include "engine/ui_elements.h"
#include "foundation/timer.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel {
class CTweenChainer;
class SfxManager;
}  // namespace vantrel

namespace quenfold {
class MinigamePanel;
}

namespace quenfold::bird {

class Bird;
class BirdTap;
class ObstacleController;

class BirdGameController : public vantrel::pretend::PtdComponentActive,
                           public vantrel::pretend::IUpdateableComponent {
  QF_BEHAVIOUR(BirdGameController)

 public:
  static constexpr int m_gameCountdown = 45;
  static constexpr float m_bgSpeed = 40.0f;
  static constexpr float m_bgHeight = 1136.0f;
  static constexpr int kLives = 3;

  BirdGameController();
  ~BirdGameController() override;

  void Reflect(engine::Fields& f) override;
  void InitComponent(vantrel::ISceneStarter& sceneStarter,
                     vantrel::pretend::IGameController& gameController) override;
  void UpdateComponent(float dt) override;

  void OnTap(bool isMoveRight);
  void OnHitObstacle(int type);
  void OnBirdMove();
  void OnShowWarning();
  void UpdateBG(float dt);
  void SetScore(int score);
  void SetTimer(int timer);
  void SetLive(int live);

  int Score() const { return m_score; }
  int TimeLeft() const { return m_timer; }
  int Lives() const { return m_live; }
  bool IsGameOver() const { return m_isGameOver; }
  const std::array<float, 3>& Lanes() const { return m_colX; }

  // Authored.
  engine::Ref<Bird> m_bird;
  engine::Ref<ObstacleController> m_obstacleController;
  std::vector<engine::Ref<BirdTap>> m_birdTap;
  std::vector<engine::NodeRef> m_lives;  // at least three life icons
  engine::Ref<MinigamePanel> m_panel;
  engine::NodeRef m_bg1;
  engine::NodeRef m_bg2;
  engine::Ref<engine::Text> m_scoreText;
  engine::Ref<engine::Text> m_timerText;

 private:
  void EndGame();
  void PlaySfx(const char* name, float delay = 0.0f);

  std::array<float, 3> m_colX{};
  int m_score = 0;
  int m_timer = m_gameCountdown;
  int m_live = kLives;
  std::optional<vantrel::Timer> m_timerCountdown;
  bool m_isGameOver = false;
  float m_canvasWidth = -1.0f;
  float m_canvasHeight = -1.0f;
  std::unique_ptr<vantrel::CTweenChainer> m_tweener;
  vantrel::SfxManager* m_sfxManager = nullptr;
};

}  // namespace quenfold::bird
