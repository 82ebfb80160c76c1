#pragma once
// One falling object of the bird game: an item (coin, cake, ice cream, wind) or an aeroplane. It falls
// at a steady speed down its lane; an aeroplane shows its warning sign (and the game plays the warning
// sound) once it is on screen. Hidden again when caught, when it hits the bird, or 200 below the
// bottom edge.

#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/ui_elements.h"

namespace vantrel {
class CTweenChainer;
}

namespace quenfold::bird {

class ObstacleController;

class Obstacle : public engine::Behaviour {
  QF_BEHAVIOUR(Obstacle)

 public:
  static constexpr float m_speed = 300.0f;  // canvas units per second
  static constexpr float kWarningX = -56.0f;

  Obstacle();
  ~Obstacle() override;

  void Reflect(engine::Fields& f) override;

  void InitObstacle(ObstacleController& controller, int index);
  void UpdateObstacle(float dt);
  void Show(float posX, float posY, int currentCol, int type, const std::string& sprite);
  void SetObjectType(int type, const std::string& sprite);
  int GetObjectType() const { return m_type; }
  void Move(float dt);
  void ShowWarning();
  void SetBottomScreen(float canvasHeight) { m_bottomScreen = -canvasHeight / 2.0f; }
  void Reset();
  const engine::RectTransform& GetUiRect() const { return rect(); }

  int CurrentCol() const { return m_currentCol; }
  bool WarningShowed() const { return m_warningShowed; }

  // Authored.
  engine::Ref<engine::Image> m_image;
  engine::NodeRef m_warning;  // a child placed at x = -56

 private:
  ObstacleController* m_controller = nullptr;
  int m_currentCol = -1;
  int m_type = 0;
  float m_bottomScreen = 0.0f;
  bool m_warningShowed = false;
  std::unique_ptr<vantrel::CTweenChainer> m_tweener;
};

}  // namespace quenfold::bird
