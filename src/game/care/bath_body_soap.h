#pragma once
// One foam patch on the bathing character. The body-soap controller shows it where the sponge is when
// the child scrubs, and shrinks it while the child rinses; it is hidden once it has shrunk away. A
// patch is in use exactly while its node is shown.

#include "engine/behaviour.h"
#include "engine/math.h"
#include "foundation/random.h"

namespace engine {
class RectTransform;
}

namespace quenfold {

class BathBodySoapController;

class BathBodySoap : public engine::Behaviour {
  QF_BEHAVIOUR(BathBodySoap)

 public:
  // How fast both scale components fall while the body is rinsed, per second.
  static constexpr float kShrinkPerSecond = 0.2f;

  BathBodySoap();

  // Keeps the controller and both rects, takes its own random generator and hides the patch.
  void InitBodySoap(BathBodySoapController& controller);
  // One frame of rinsing: both scale components shrink; the patch hides once its x scale is gone.
  void UpdateBodySoap(float dt);
  // Moves the patch to the centre of `spongeArea` (staying under the controller, at that place on
  // screen), gives it a random whole-degree rotation and a random size, and shows it.
  void Show(engine::RectTransform& spongeArea);
  void Reset();
  bool IsActive() const;

  // The uniform scale a draw pair gives: r in [1, 100) picks the range of n, n * 0.1 is the scale.
  // Most patches (r <= 60) are big and round (0.7 to 1.0), the others anything from 0.2 up.
  static float ScaleFor(vantrel::Random& rand);

 private:
  BathBodySoapController* m_controller = nullptr;
  engine::RectTransform* m_controllerRect = nullptr;
  engine::RectTransform* m_uiRect = nullptr;
  vantrel::Random m_rand;
};

}  // namespace quenfold
