#pragma once
// The bird of the bird game. It flies in at the start (taps are ignored meanwhile), changes lane on a
// tap with a short glide and a tilt, and checks every frame whether it meets a falling object: an item
// is caught, an aeroplane hits it (and makes it blink: aeroplanes pass harmlessly until the blinking
// ends).

#include <array>
#include <memory>
#include <span>

#include "engine/behaviour.h"

namespace vantrel {
class CTweenChainer;
class CTweenMove;
}  // namespace vantrel

namespace quenfold::bird {

class BirdGameController;
class Obstacle;

class Bird : public engine::Behaviour {
  QF_BEHAVIOUR(Bird)

 public:
  static constexpr const char* m_tweenBird = "tw_bird";
  static constexpr const char* m_tweenMove = "tw_move";
  static constexpr const char* m_tweenHit = "tw_hit";
  static constexpr const char* m_tweenPoint = "tw_point";
  static constexpr const char* m_tweenEnter = "tw_enter";
  static constexpr const char* m_tweenRotateRight = "tw_rotateright";
  static constexpr const char* m_tweenRotateLeft = "tw_rotateleft";

  Bird();
  ~Bird() override;

  void InitBird(BirdGameController& controller);
  void UpdateBird(float dt, std::span<Obstacle* const> obstacles);
  void Move(bool isMoveRight);
  void EnterScene(const std::array<float, 3>& colPosition, float canvasHeight);
  void Damaged();
  void GotPoint();

  int CurrentCol() const { return m_currentCol; }
  bool IsEntering() const { return m_isEnterScene; }
  bool IsBlinking() const { return m_isBlinking; }

 private:
  // Whether the bird and an obstacle meet, by the game's rule (see the source).
  bool Meets(const Obstacle& obstacle) const;

  BirdGameController* m_controller = nullptr;
  std::array<float, 3> m_colX{};
  int m_currentCol = 1;
  float m_moveTarget = 0.0f;
  bool m_isEnterScene = false;
  bool m_isBlinking = false;
  std::unique_ptr<vantrel::CTweenChainer> m_tweener;
  // The glides are made here, not authored: their end point depends on the lane and the screen.
  std::unique_ptr<vantrel::CTweenMove> m_enter;
  std::unique_ptr<vantrel::CTweenMove> m_move;
};

}  // namespace quenfold::bird
