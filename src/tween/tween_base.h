#pragma once
// CTweenBase<T>: the common part of the tween kinds (move, scale, rotation, fade, colour, number):
// a CTween<T> with an id, the repeat settings, and a completion callback. Each kind builds its nodes
// in Play.

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tween/i_tween.h"
#include "tween/tween.h"
#include "tween/tween_data.h"

namespace engine {
class Node;
}

namespace vantrel {

template <class T>
class CTweenBase : public ITween {
 public:
  CTweenBase(std::string id, TargetType type, engine::Node* node)
      : CTweenBase(std::move(id), type, node, LoopData(0)) {}
  CTweenBase(std::string id, TargetType type, engine::Node* node, const LoopData& loop)
      : m_tween(type, node, std::move(id)), m_loop(loop) {}

  const std::string& TweenId() const override { return m_tween.Id(); }
  bool IsPlaying() const override { return m_tween.IsPlaying(); }
  void Setup() override {}
  // Owned by code: it goes with its owner.
  engine::WeakHandle Lifetime() const override { return {}; }
  void Stop() override { m_tween.Stop(); }
  void FastForward() override { m_tween.FastForward(); }
  // Advancing the copy alone is the whole update whenever it succeeds: the callback only runs on
  // updates that report the tween over.
  TweenInlineCopy* InlineCopy() override { return &m_tween; }

  // Runs the completion callback whenever the tween reports that it is not playing: on the update
  // that finishes it and on every later update. Owners that hold a single tween stop updating it
  // when it first returns false; a chainer keeps calling it while others of its group run.
  // Final: a holder may advance the inline copy instead of calling it.
  bool UpdateTween(float dt) final {
    // Most updates: the inline copy alone.
    return m_tween.template AdvanceOr<CTween<T>::kInlineWrite | CTween<T>::kForeignWrite>(
        dt, [this](float d) { return UpdateRest(d); });
  }

  void Play() override {}

  // Chainable settings.
  CTweenBase& SetLoop(const LoopData& loopData) {
    m_loop = loopData;
    return *this;
  }
  CTweenBase& SetLoop(int32_t count, Loop loopType) { return SetLoop(LoopData(count, loopType)); }
  CTweenBase& SetCompleteCallback(OnCompleteCallback callback) {
    if (m_inCallback)
      m_pendingCallback = std::move(callback);
    else
      m_callback = std::move(callback);
    return *this;
  }
  CTweenBase& Start() {
    Play();
    return *this;
  }

  CTween<T>& Tween() { return m_tween; }
  const CTween<T>& Tween() const { return m_tween; }
  const LoopData& GetLoop() const { return m_loop; }

 protected:
  // A kind whose target is missing cannot read a start value: it lets the tween report that once and
  // stays idle. True when that happened.
  bool PlayWithoutTarget() {
    if (m_tween.HasTarget()) return false;
    m_tween.Play(std::span<const TweenLerpData>(), m_loop);
    return true;
  }

  CTween<T> m_tween;
  LoopData m_loop;
  OnCompleteCallback m_callback;

 private:
  [[gnu::noinline]] bool UpdateRest(float dt) {
    if (m_tween.UpdateSlow(dt)) return true;
    if (m_callback) RunCallback();
    return false;
  }

  // Kept out of the per-frame path.
  [[gnu::noinline]] void RunCallback() {
    // The callback may set a new callback (or clear it); that takes effect once it has returned.
    m_inCallback = true;
    m_callback();
    m_inCallback = false;
    if (m_pendingCallback) {
      m_callback = std::move(*m_pendingCallback);
      m_pendingCallback.reset();
    }
  }

  bool m_inCallback = false;
  std::optional<OnCompleteCallback> m_pendingCallback;
};

}  // namespace vantrel
