#pragma once
// Cycles the frames of the current sprite animation on one image, one frame per Duration seconds, for as
// long as its owner calls Play with the frame delta time.

#include <span>
#include <string>
#include <unordered_map>

#include "foundation/anim_data.h"
#include "foundation/timer.h"

namespace engine {
class Image;
}  // namespace engine

namespace vantrel {

class CAnimations {
 public:
  std::unordered_map<std::string, AnimData> m_anims;
  const AnimData* m_curAnim = nullptr;
  int m_curIdx = 0;
  Timer m_timer;
  float m_duration = 0.0f;
  engine::Image* m_image = nullptr;

  // Indexes the animations by Id (a repeated id is logged; the first one is kept).
  CAnimations(std::span<const AnimData> anims, engine::Image* image, float duration);

  float Duration() const { return m_duration; }
  // Stores the frame time, starts a new timer with it and goes back to the first frame.
  void SetDuration(float duration);
  // Makes the animation of that id current from its first frame (the timer keeps its elapsed time); an
  // unknown id changes nothing.
  void SetAnim(const std::string& id);
  // Advances the timer; once its elapsed time exceeds Duration it restarts and the next frame (wrapping to
  // the first) comes up. Then shows the current frame, limited to MaxSize when that is above 0.
  void Play(float dt);
};

}  // namespace vantrel
