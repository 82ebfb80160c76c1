/*
 * Drives a CTweenChainer from the behaviour's Start and Update, and offers its controls as
 * reflected methods. Start ends in Replay, so the first play and a later replay take the same
 * path.
 */
#include "tween/tween_chainer_behaviour.h"

#include "engine/app.h"

namespace vantrel {

void TweenChainer::Reflect(engine::Fields& f) {
  f.Field("m_tweenerType", m_tweenerType);
  f.Field("m_playOnStart", m_playOnStart);
  f.Method("Play", this, &TweenChainer::Play);
  f.Method("Stop", this, &TweenChainer::Stop);
  f.Method("FastForward", this, &TweenChainer::FastForward);
  f.Method("Replay", this, &TweenChainer::Replay);
}

void TweenChainer::Start() {
  m_tweener = std::make_unique<CTweenChainer>(m_tweenerType);
  // Must come before Replay, which can only select tweens the chainer already holds.
  m_tweener->Add(node(), true);
  Replay();
}

void TweenChainer::Update(float dt) {
  if (m_tweener) m_tweener->Update(dt);
}

void TweenChainer::Play(const std::string& tweenId) {
  if (m_tweener) m_tweener->PlayExistingTween(std::string_view(tweenId));
}

void TweenChainer::Stop() {
  if (m_tweener) m_tweener->Stop();
}

void TweenChainer::FastForward() {
  if (m_tweener) m_tweener->FastForward();
}

void TweenChainer::Replay() {
  if (!m_tweener) return;
  // PlayExistingTween passes over tweens that are still playing, so running ones are finished
  // first; this happens even when ambient animations are off.
  m_tweener->FastForward();
  // The play-on-start group is the scene's ambient motion: with ambient animations switched off the
  // subtree rests where the scene file put it.
  const engine::App* application = app();
  // With no application the group still plays.
  if (application && !application->ambientAnimations()) return;
  m_tweener->PlayExistingTween(std::span<const std::string>(m_playOnStart));
}

}  // namespace vantrel
