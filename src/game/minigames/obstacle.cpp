/*
 * Takes one pooled object through show, fall and reset, with the node's active flag telling
 * whether it is in use. InitObstacle must come first, since it makes the tween player that the
 * later calls use. Show places and activates the object, UpdateObstacle moves it each frame, and
 * Reset hides it, which frees it to be shown again.
 */
#include "game/minigames/obstacle.h"

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/minigames/obstacle_controller.h"
#include "tween/tween_chainer.h"

namespace quenfold::bird {

Obstacle::Obstacle() = default;
// Defined here because the header only declares CTweenChainer, and unique_ptr needs the complete
// type to delete it.
Obstacle::~Obstacle() = default;

void Obstacle::Reflect(engine::Fields& f) {
  f.Field("m_image", m_image);
  f.Field("m_warning", m_warning);
}

void Obstacle::InitObstacle(ObstacleController& controller, int /*index*/) {
  m_controller = &controller;
  m_tweener = std::make_unique<vantrel::CTweenChainer>(vantrel::TweenerType::Simultaneous);
  m_tweener->Add(node(), true);
  if (engine::Image* image = m_image.get()) rect().SetSize(image->rect().RectSize());
  Reset();
}

void Obstacle::UpdateObstacle(float dt) {
  if (!node()->activeSelf()) return;
  m_tweener->Update(dt);
  Move(dt);
}

void Obstacle::Show(float posX, float posY, int currentCol, int type, const std::string& sprite) {
  m_currentCol = currentCol;
  rect().anchoredPosition = {posX, posY};
  node()->SetActive(true);
  SetObjectType(type, sprite);
}

void Obstacle::SetObjectType(int type, const std::string& sprite) {
  if (engine::Image* image = m_image.get()) {
    image->sprite = sprite;
    image->SetNativeSize();
    const engine::Vec2 size = image->rect().RectSize();
    // A 200 by 120 picture is shown at 100 by 60. SetNativeSize comes first, so a reused obstacle
    // starts from its new picture's full size instead of halving the last size again.
    image->rect().SetSize({size.x / 2.0f, size.y / 2.0f});
    rect().SetSize(image->rect().RectSize());
  }
  m_type = type;
  if (type == ObstacleController::m_obsTypeCoin) m_tweener->PlayExistingTween("tw_coin");
}

void Obstacle::Move(float dt) {
  float& y = rect().anchoredPosition.y;
  y -= m_speed * dt;
  if (y < m_bottomScreen - 200.0f) {
    Reset();
    return;
  }
  // On a canvas 1136 high m_bottomScreen is -568, so the sign is due from y = 418, which is 150
  // below the top edge, down to the bottom edge, once per fall.
  if (y <= -150.0f - m_bottomScreen && y > m_bottomScreen && ObstacleController::IsPlaneObstacle(m_type) &&
      !m_warningShowed)
    ShowWarning();
}

void Obstacle::ShowWarning() {
  if (m_controller) m_controller->OnShowWarning();
  m_warningShowed = true;
  engine::Node* warning = m_warning.get();
  if (!warning) return;
  warning->SetActive(true);
  // In the left lane the sign stands on the other side, facing the other way.
  if (m_currentCol == 0) {
    warning->rect().localScale = {-1.0f, 1.0f, 1.0f};
    warning->rect().anchoredPosition.x = -kWarningX;
  }
  if (!m_tweener->PlayExistingTween("tw_warning", [warning] { warning->SetActive(false); }))
    warning->SetActive(false);
}

void Obstacle::Reset() {
  node()->SetActive(false);
  rect().anchoredPosition = {-1000.0f, -1000.0f};
  m_currentCol = -1;
  if (m_tweener) m_tweener->Stop();
  m_warningShowed = false;
  if (engine::Node* warning = m_warning.get()) {
    warning->SetActive(false);
    warning->rect().localScale = {1.0f, 1.0f, 1.0f};
    warning->rect().anchoredPosition.x = kWarningX;
  }
}

}  // namespace quenfold::bird
