#pragma once
// Button sounds for authored calls: a button's click list calls Play with a clip name, and the clip
// plays once through the audio system's sound-effect manager, so it follows the sound switch like
// every other effect. Without an audio system the call does nothing.

#include <string>

#include "engine/behaviour.h"
#include "engine/fields.h"

namespace quenfold::pretend {

class QuenfoldPtdSfx : public engine::Behaviour {
  QF_BEHAVIOUR(QuenfoldPtdSfx)

 public:
  void Reflect(engine::Fields& f) override;

  void Play(const std::string& clipName);
};

}  // namespace quenfold::pretend
