#pragma once
// TweenInlineCopy: what an update of a playing tween takes while its current node only interpolates
// into a plain field of the target (a position, a scale, an alpha, a colour): the node's lerp timer,
// curve, start and end lanes, and where the values go. CTween keeps it at its front and advances it
// itself; a chainer reaches it without a virtual call, so the usual frame of a chainer (its tweens
// interpolating) costs a few loads, a division and a store per tween.
//
// It does not depend on the kind of values, so the chainer can hold one for every kind of tween.

#include <array>
#include <cstdint>

#include "engine/math.h"
#include "foundation/timer.h"
#include "tween/easing.h"
#include "tween/tween_lerp_data.h"
#include "tween/tween_target.h"
#include "tween/tween_values.h"

namespace vantrel {

class TweenInlineCopy {
 public:
  // The update of a node that only interpolates, as TweenLerpData::Lerping does it: f from the sum
  // the timer is about to hold (Cur + 1 * dt), Lerp(f) while f <= 1, and the store SetTargetData
  // would make into the target's direct store, or, for a target without one, the owner's call of
  // the write (for a holder such as a chainer, only when the target's write touches nothing but its
  // element: the factory's targets). True when it has done the update; false, having changed
  // nothing, for every other update (the owning tween then takes it).
  [[gnu::always_inline]] bool Advance(float dt) {
    return AdvanceOr<kInlineWrite>(dt, [](float) { return false; });
  }

  // Advance for the owner: any write may run, and every other update is `otherwise(dt)`. Every way
  // out is a return or a tail call, so the usual update needs no stack frame.
  template <uint8_t kAllowed, class Otherwise>
  [[gnu::always_inline]] bool AdvanceOr(float dt, Otherwise otherwise) {
    const uint8_t state = m_state;
    if ((state & ~kAllowed) != (kPlaying | kInline) || *m_removals != m_seenRemovals) return otherwise(dt);
    const float cur = m_lerpTimer.Cur + dt;
    const float f = cur / m_lerpTimer.Max;
    if (!(f <= 1.0f)) return otherwise(dt);
    m_lerpTimer.Cur = cur;
    if (state & kInlineWrite) return m_write(*this, f);
    const Easing ease = static_cast<Easing>(m_ease);
    if (!CEasings::IsInlineCurve(ease)) return StoreCurve(f);
    Store(TweenLerpData::ClampEased(CEasings::GetInlineCurve(f, ease)));
    return true;
  }

 protected:
  TweenInlineCopy() = default;
  ~TweenInlineCopy() = default;

  static constexpr uint8_t kPlaying = 1;  // a chain exists (the lerper is present)
  static constexpr uint8_t kPaused = 2;
  // The current node is interpolated from the inline copy, straight into the target's direct store.
  static constexpr uint8_t kInline = 4;
  // With kInline: the values go through the target's write (SetTargetData), not into a direct store.
  // Such an update still skips the lerper's steps, but makes one call (the owner's WriteInline).
  static constexpr uint8_t kInlineWrite = 8;
  static constexpr uint64_t kNoRemovals = 0;

  // With kInlineWrite: the target's write is not one of the factory's, so only the owner calls it.
  static constexpr uint8_t kForeignWrite = 16;

  // The lanes the direct store takes for the eased fraction e, as the target's write would store them.
  [[gnu::always_inline]] void Store(float e) {
    if (m_storeShape == TweenStore::Shape::Vec2) {
      *static_cast<engine::Vec2*>(m_store) =
          engine::Vec2(LerpLane(m_lanes01[0], m_lanes01[2], e), LerpLane(m_lanes01[1], m_lanes01[3], e));
      return;
    }
    switch (m_storeShape) {
      case TweenStore::Shape::Vec2OfVec3:
        *static_cast<engine::Vec3*>(m_store) = engine::Vec3(LerpLane(m_lanes01[0], m_lanes01[2], e),
                                                            LerpLane(m_lanes01[1], m_lanes01[3], e), 0.0f);
        break;
      case TweenStore::Shape::Float:
        *static_cast<float*>(m_store) = LerpLane(m_lanes01[0], m_lanes01[2], e);
        break;
      default:  // Color (a tween never leaves another shape to this path)
        *static_cast<engine::Color*>(m_store) =
            engine::Color(LerpLane(m_lanes01[0], m_lanes01[2], e), LerpLane(m_lanes01[1], m_lanes01[3], e),
                          LerpLane(m_lanes23[0], m_lanes23[2], e), LerpLane(m_lanes23[1], m_lanes23[3], e));
        break;
    }
  }
  // The store for a curve that calls into the maths library (kept out of the usual path). True.
  [[gnu::noinline]] bool StoreCurve(float f) {
    Store(TweenLerpData::EasedFraction(f, static_cast<Easing>(m_ease)));
    return true;
  }

  TweenLanes StartLanes() const { return {m_lanes01[0], m_lanes01[1], m_lanes23[0], m_lanes23[1]}; }
  TweenLanes EndLanes() const { return {m_lanes01[2], m_lanes01[3], m_lanes23[2], m_lanes23[3]}; }

  // What an interpolating update touches, in the order it reads it: a move, a scale or a fade
  // advanced inline reads the first 56 bytes (a colour also the 16 after them).
  uint8_t m_state = 0;  // kPlaying | kPaused | kInline | kInlineWrite | kForeignWrite
  // The inline copy of the current node (valid with kInline): easing, value count, lerp timer, the
  // target's direct store (asked for on every play; null without one), the target's removal check
  // and the start and end lanes.
  uint8_t m_ease = 0;
  uint8_t m_count = 0;
  TweenStore::Shape m_storeShape = TweenStore::Shape::None;
  TimerData m_lerpTimer;  // the node's lerp timer, advanced here as Timer::UpdateTimer would
  void* m_store = nullptr;
  // The destroyed-object count of the target's world and its value at the last check (a count that
  // never moves for a target without a handle).
  const uint64_t* m_removals = &kNoRemovals;
  uint64_t m_seenRemovals = 0;
  // Start and end lanes, interleaved so that a 2D interpolation reads one 16-byte piece:
  // {start 0, start 1, end 0, end 1}, then {start 2, start 3, end 2, end 3}.
  std::array<float, 4> m_lanes01{};
  std::array<float, 4> m_lanes23{};
  // With kInlineWrite: the owner's write of the values for a fraction (returns true).
  using Write = bool (*)(TweenInlineCopy& copy, float f);
  Write m_write = nullptr;
};

}  // namespace vantrel
