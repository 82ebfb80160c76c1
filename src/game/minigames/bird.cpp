/*
 * Runs the bird's glides, tilts and hit reactions through one tween chainer. InitBird creates that
 * chainer, so it comes before everything else, and EnterScene supplies the lane positions that
 * Move needs. UpdateBird advances the tweens first and then tests obstacles against the new
 * position, reporting each hit to the controller before Damaged or GotPoint reacts.
 */
#include "game/minigames/bird.h"

#include <cmath>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/minigames/bird_game_controller.h"
#include "game/minigames/obstacle.h"
#include "game/minigames/obstacle_controller.h"
#include "tween/tween_chainer.h"
#include "tween/tween_move.h"

namespace quenfold::bird {

using vantrel::CTweenMove;
using vantrel::Easing;
using vantrel::TargetType;

Bird::Bird() = default;
Bird::~Bird() = default;

void Bird::InitBird(BirdGameController& controller) {
  m_controller = &controller;
  m_tweener = std::make_unique<vantrel::CTweenChainer>(vantrel::TweenerType::Simultaneous);
  m_tweener->Add(node(), true);
  m_tweener->PlayExistingTween(m_tweenBird);
  m_currentCol = 1;
  m_isBlinking = false;
}

void Bird::EnterScene(const std::array<float, 3>& colPosition, float canvasHeight) {
  m_colX = colPosition;
  m_isEnterScene = true;
  m_tweener->StopTween(m_tweenMove);
  // Keeps the present x; a canvas height of 1920 gives y = -960 + 250 = -710.
  const engine::Vec2 to{rect().anchoredPosition.x, -canvasHeight / 2.0f + 250.0f};
  if (!m_enter)
    m_enter =
        std::make_unique<CTweenMove>(m_tweenEnter, node(), to, 2.0f, Easing::OutQuart, TargetType::UiRect);
  // The tween is built once and reused, so its end point has to be refreshed on later calls.
  m_enter->m_data.front().m_pos = to;
  const std::array<vantrel::ITween*, 1> tweens{m_enter.get()};
  m_tweener->PlayOnly(tweens, [this] { m_isEnterScene = false; });
}

void Bird::Move(bool isMoveRight) {
  if (m_isEnterScene) return;
  const int col = m_currentCol + (isMoveRight ? 1 : -1);
  // Lanes run from 0 to 2; a tap past the edge leaves the tweens alone and is not reported to the
  // controller.
  if (col < 0 || col > 2) return;
  m_currentCol = col;
  m_moveTarget = m_colX[static_cast<size_t>(col)];
  m_tweener->StopTween(m_tweenMove);
  const engine::Vec2 to{m_moveTarget, rect().anchoredPosition.y};
  if (!m_move)
    m_move =
        std::make_unique<CTweenMove>(m_tweenMove, node(), to, 0.5f, Easing::OutQuart, TargetType::UiRect);
  m_move->m_data.front().m_pos = to;
  const std::array<vantrel::ITween*, 1> tweens{m_move.get()};
  m_tweener->PlayOnly(tweens);
  // Both tilts are stopped, so that a quick reversal does not leave the opposite one running.
  m_tweener->StopTween(m_tweenRotateRight);
  m_tweener->StopTween(m_tweenRotateLeft);
  m_tweener->PlayExistingTween(isMoveRight ? m_tweenRotateRight : m_tweenRotateLeft);
  if (m_controller) m_controller->OnBirdMove();
}

bool Bird::Meets(const Obstacle& obstacle) const {
  const engine::RectTransform& o = obstacle.GetUiRect();
  const engine::Vec2 b = rect().anchoredPosition, p = o.anchoredPosition;
  const engine::Vec2 bs = rect().RectSize(), ps = o.RectSize();
  // Doubling the distance avoids halving the sizes: widths of 100 and 60 overlap below 80 apart,
  // though the next test also demands less than 50 sideways.
  const bool overlap = std::fabs(b.x - p.x) * 2.0f < bs.x + ps.x && std::fabs(b.y - p.y) * 2.0f < bs.y + ps.y;
  if (!overlap || std::fabs(b.x - p.x) >= 50.0f) return false;
  const float dy = std::fabs(b.y - p.y);
  // From below (the object still ahead of the bird) a wide reach; once it is behind, a narrow one.
  return b.y <= p.y ? dy < 150.0f : dy < 60.0f;
}

void Bird::UpdateBird(float dt, std::span<Obstacle* const> obstacles) {
  m_tweener->Update(dt);
  for (Obstacle* obstacle : obstacles) {
    if (!obstacle->node()->activeSelf() || !Meets(*obstacle)) continue;
    const int type = obstacle->GetObjectType();
    const bool plane = ObstacleController::IsPlaneObstacle(type);
    // Skipped before Reset, so the plane stays in play and can still hit if they meet once the
    // blinking ends.
    if (plane && m_isBlinking) continue;
    obstacle->Reset();
    if (m_controller) m_controller->OnHitObstacle(type);
    if (plane)
      Damaged();
    else
      GotPoint();
  }
}

void Bird::Damaged() {
  m_isBlinking = true;
  // If the hit tween cannot play, its callback would not come, so the flag is dropped at once;
  // otherwise planes would keep passing through.
  if (!m_tweener->PlayExistingTween(m_tweenHit, [this] { m_isBlinking = false; })) m_isBlinking = false;
}

void Bird::GotPoint() {
  if (!m_tweener->PlayExistingTween(m_tweenPoint, [this] { m_isBlinking = false; })) m_isBlinking = false;
}

}  // namespace quenfold::bird
