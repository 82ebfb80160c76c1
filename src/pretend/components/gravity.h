#pragma once
// Falling and landing. PtdGravityable is the side that falls: let go in mid-air, the ground controller
// moves it down a little more each frame until its ground area touches a surface; on a fast landing
// it bounces up and settles where it first touched, and when it ended up partly off screen it is
// nudged back in. PtdGroundable is a surface (a table top, a shelf, the floor).
//
// Positions are anchored positions in canvas units (y up); speeds are canvas units per second,
// downwards positive.
//
// Where a fall ends is only known when it has ended, so an object left falling when its scene is
// saved is saved where it is, in mid-air, together with a mark ("falling" + the component id) that
// makes it fall again from there when the scene is next started: it does not hang in the air.

#include <string>

#include "engine/fields.h"
#include "pretend/core/collider.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/ptd_component_base.h"

namespace vantrel::pretend {

class PtdGravityable : public PtdComponentBase, public IGravityable {
  QF_BEHAVIOUR(PtdGravityable)

 public:
  // The speed a fall starts with, and what each frame of falling adds (per frame, not per second:
  // a slower frame rate falls more slowly).
  static constexpr float m_initialSpeed = 120.0f;
  static constexpr float m_gravitySpeed = 60.0f;
  // Landing at this speed or faster bounces back up at a third of it.
  static constexpr float m_minSpeedToBounce = 900.0f;
  // How far inside the bottom edge an object that landed partly below the screen is pushed, and the
  // least speed it is pushed with.
  static constexpr float m_minDistanceFromBottom = 10.0f;
  static constexpr float m_minSpeedToPushUp = 500.0f;
  // How fast an object resting partly beyond the left or right edge slides back.
  static constexpr float m_backSpeed = 350.0f;

  void Reflect(engine::Fields& f) override;
  // Takes the ground area: the generated one when m_useOtherArea is set, else the owner's own rect.
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  // An object saved while falling falls again.
  void OnStartGame() override;

  engine::RectTransform* GroundedArea() const override;
  Rect GroundBound() const override;
  bool ShouldFall() const override { return m_shouldFall; }
  // Clearing it ends the fall: the speed starts afresh and the landing is forgotten.
  void SetShouldFall(bool shouldFall) override;
  bool BeganLanded() const override { return m_beganLanded; }
  // The first touch of a surface: starts a push-up when the object sticks out below the screen, or
  // a bounce when it came down fast.
  void SetBeganLanded(bool beganLanded) override;
  void OnFalling(float dt) override;
  // True once the object rests: no bounce or push-up ran at the start of the call and it is not
  // partly beyond the left or right edge.
  bool HasGrounded(float dt) override;

  float Speed() const { return m_speed; }
  bool IsBouncing() const { return m_shouldBounce; }
  // Null when there is none (not authored, or its node is gone).
  engine::RectTransform* GroundArea() const;

  // Authored: the area that must touch the ground (a doll's soles) instead of the whole object.
  bool m_useOtherArea = false;
  RuntimeColliderData m_otherArea;

 private:
  engine::RectTransform* Root() const;
  // Marks the owner's record while it falls (cleared when the fall ends).
  void MarkFalling(bool falling);

  engine::NodeRef m_groundArea;  // checked on every read: a generated area node may be gone
  bool m_shouldFall = false;
  bool m_beganLanded = false;
  bool m_shouldBounce = false;  // a bounce or push-up is running
  float m_speed = m_initialSpeed;
  float m_posY = 0.0f;  // the height at which the running bounce or push-up ends
  std::string m_fallingKey;
  IGameController* m_gameController = nullptr;
};

class PtdGroundable : public PtdComponentBase, public IGroundable {
  QF_BEHAVIOUR(PtdGroundable)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  // The surface's box overlaps the gravityable's ground box (touching edges count).
  bool IsGrounded(IGravityable& gravityable) override;

  // Authored: the surface.
  engine::NodeRef m_groundArea;
};

}  // namespace vantrel::pretend
