#pragma once
// Spawns the falling objects of the bird game: each lane draws its own 3 to 7 s timer, and when it
// runs out the first hidden object of the pool of 20 starts above the top edge in that lane with a
// random type (aeroplanes 16 % and 14 %, each item 17.5 %). With all 20 in use nothing spawns.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "foundation/random.h"
#include "foundation/timer.h"

namespace quenfold::bird {

class BirdGameController;
class Obstacle;

class ObstacleController : public engine::Behaviour {
  QF_BEHAVIOUR(ObstacleController)

 public:
  static constexpr int m_obsTypeCoin = 0;
  static constexpr int m_obsTypeCake = 1;
  static constexpr int m_obsTypeIce = 2;
  static constexpr int m_obsTypeWind = 3;
  static constexpr int m_obsTypePlane1 = 4;
  static constexpr int m_obsTypePlane2 = 5;
  static constexpr int m_maxObstacle = 20;

  ObstacleController();
  ~ObstacleController() override;

  void Reflect(engine::Fields& f) override;

  void InitObstacleController(BirdGameController& controller);
  void UpdateObstacleController(float dt);
  void SetColPosition(const std::array<float, 3>& colPosition, float canvasHeight);
  const std::vector<Obstacle*>& GetObstacles() const { return m_obstacles; }
  void OnShowWarning();
  // The first hidden obstacle in list order, or null.
  Obstacle* GetNextObstacle() const;
  int RandomType();
  static bool IsPlaneObstacle(int type) { return type == m_obsTypePlane1 || type == m_obsTypePlane2; }

  // Authored.
  std::vector<std::string> m_sprite;  // one picture per obstacle type
  engine::NodeRef m_obstacleTemplate;

 private:
  BirdGameController* m_controller = nullptr;
  std::vector<Obstacle*> m_obstacles;                     // made once at start
  std::vector<std::optional<vantrel::Timer>> m_timerCol;  // one per lane once the lanes are known
  std::array<float, 3> m_colX{};
  float m_appearY = 0.0f;
  vantrel::Random m_rand;
};

}  // namespace quenfold::bird
