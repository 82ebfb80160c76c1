#pragma once
// A button that leads to another scene, for scenes without a pretend-play game controller (the
// placeholder of a scene still to come): its click list calls ToScene, and with m_pressOnBackKey the
// back key presses the button on the same node, so its whole click list (sound included) runs as if
// it was tapped.

#include <string>

#include "engine/behaviour.h"
#include "engine/fields.h"

namespace quenfold::pretend {

class QuenfoldPtdSceneButton : public engine::Behaviour {
  QF_BEHAVIOUR(QuenfoldPtdSceneButton)

 public:
  void Reflect(engine::Fields& f) override;

  // Loads m_sceneName at the end of the frame.
  void ToScene();

  std::string m_sceneName;        // authored
  bool m_pressOnBackKey = false;  // authored

 protected:
  void Update(float dt) override;
};

}  // namespace quenfold::pretend
