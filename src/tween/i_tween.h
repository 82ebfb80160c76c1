#pragma once
// What a tween chainer plays: every tween kind and every tween behaviour.

#include <string>

#include "engine/object_table.h"

namespace vantrel {

class TweenInlineCopy;

class ITween {
 public:
  virtual ~ITween() = default;
  virtual const std::string& TweenId() const = 0;
  // True while the tween plays (a paused tween counts as playing).
  virtual bool IsPlaying() const = 0;
  // Prepares the tween; called by whoever registers it, before any other operation.
  virtual void Setup() = 0;
  // Starts the tween from its target's current value (restarting it when it plays).
  virtual void Play() = 0;
  // Stops; the target keeps its current values.
  virtual void Stop() = 0;
  // Jumps to the end values and stops.
  virtual void FastForward() = 0;
  // Advances by dt; false once the tween is not playing.
  virtual bool UpdateTween(float dt) = 0;
  // The handle of the object the tween lives in, for those who hold it: once it has expired the
  // tween is gone and must not be touched. By default the tween's own behaviour when it is one (empty
  // for a tween owned by code, which goes with its owner).
  virtual engine::WeakHandle Lifetime() const;
  // The inline copy the tween advances its interpolating updates with, for a holder that advances it
  // without a call when it can (TweenInlineCopy::Advance) and calls UpdateTween when it cannot. It
  // lives as long as the tween. Null (the default) for a tween whose every update goes through
  // UpdateTween.
  virtual TweenInlineCopy* InlineCopy() { return nullptr; }
};

}  // namespace vantrel
