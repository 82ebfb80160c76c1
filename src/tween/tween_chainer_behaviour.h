#pragma once
// TweenChainer: runs the tweens of its subtree by itself, for nodes that no pretend object manages.
// When it starts it registers every tween behaviour on its node and below (inactive ones included)
// and plays its play-on-start ids as one group (unless the application has ambient animations
// switched off); every frame it advances its chainer. Tween behaviours added to the subtree later
// are not registered.

#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "tween/tween_chainer.h"

namespace vantrel {

class TweenChainer final : public engine::Behaviour {
  QF_BEHAVIOUR(TweenChainer)

 public:
  void Reflect(engine::Fields& f) override;

  // Plays that one id (no callback). Nothing happens before the behaviour has started.
  void Play(const std::string& tweenId);
  void Stop();
  void FastForward();
  // Snaps what runs to its end values, then plays the play-on-start ids again as one group.
  void Replay();

  // Null until the behaviour starts.
  CTweenChainer* Chainer() const { return m_tweener.get(); }

  TweenerType m_tweenerType = TweenerType::Simultaneous;
  std::vector<std::string> m_playOnStart;

 protected:
  void Start() override;
  void Update(float dt) override;

 private:
  std::unique_ptr<CTweenChainer> m_tweener;
};

}  // namespace vantrel
