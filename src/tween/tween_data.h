#pragma once
// The authored records every tween is built from: how a node ends (To or By), its easing and time,
// how the chain repeats, and the id and optional other target shared by the tween behaviours.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "engine/fields.h"
#include "foundation/time_data.h"
#include "tween/easing.h"

namespace engine {
class Node;
}

namespace vantrel {

// Stored as their numbers in scene data.
enum class TweenType : int32_t { To = 0, By = 1 };
enum class Loop : int32_t { Restart = 0, Yoyo = 1 };
std::span<const engine::EnumEntry> EnumEntriesOf(TweenType);
std::span<const engine::EnumEntry> EnumEntriesOf(Loop);

// The completion callable of tweens and tween groups.
using OnCompleteCallback = std::function<void()>;

struct LoopData {
  // 0 plays the chain once, N > 0 plays it N more times, a negative count repeats without end.
  int32_t m_loopCount = 0;
  Loop m_loopType = Loop::Restart;

  LoopData() = default;
  explicit LoopData(int32_t count) : m_loopCount(count) {}
  LoopData(int32_t count, Loop loopType) : m_loopCount(count), m_loopType(loopType) {}

  void Reflect(engine::Fields& f);
};

struct TweenData {
  TweenType m_tweenType = TweenType::To;
  Easing m_easeType = Easing::Linear;
  TimeData m_timeData;

  TweenData() = default;
  TweenData(TweenType tweenType, Easing easeType, const TimeData& timeData)
      : m_tweenType(tweenType), m_easeType(easeType), m_timeData(timeData) {}
  TweenData(Easing easeType, const TimeData& timeData) : m_easeType(easeType), m_timeData(timeData) {}
  explicit TweenData(const TimeData& timeData) : m_timeData(timeData) {}

  void Reflect(engine::Fields& f);
};

// The settings shared by every tween behaviour.
struct TweenCommonData {
  std::string m_id;               // the id by which a chainer finds the tween
  engine::NodeRef m_otherTarget;  // when set, animated instead of the behaviour's own node

  // The node to animate; none when the other target was set but has been destroyed since.
  engine::Node* GetTweenObject(engine::Node* node) const {
    return m_otherTarget.handle().IsEmpty() ? node : m_otherTarget.get();
  }

  void Reflect(engine::Fields& f);
};

}  // namespace vantrel
