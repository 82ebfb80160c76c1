#pragma once
// CTween<T>: a playable tween of one target. Play gives it a chain of nodes; every UpdateTween advances
// the chain and writes the current values to the target; when the chain is over the target gets the
// exact end values of the last node played and the tween goes idle. A paused tween counts as playing
// and does not move. The carrier and the node storage are reused from play to play, so neither
// updating nor replaying a tween allocates once it has played once.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tween/tween_data.h"
#include "tween/tween_lerp_data.h"
#include "tween/tween_lerper.h"
#include "tween/tween_target.h"
#include "tween/tween_target_factory.h"

namespace engine {
class Node;
}

namespace vantrel {

// The id of a tween made without one: the name of the node it animates.
std::string TweenIdOf(const engine::Node* node);

// Logs the one warning of a tween that was played without a target.
void ReportTweenWithoutTarget(const std::string& id, const engine::Node* node, const char* kind,
                              const char* reason);

template <class T>
class CTween {
 public:
  // The target comes from the factory for (type, node).
  CTween(TargetType type, engine::Node* node, std::string id)
      : m_id(std::move(id)), m_node(node), m_targetType(type), m_fromFactory(true) {
    m_ownedTarget = TweenTargetFactory<T>().Create(type, node);
    m_target = m_ownedTarget.get();
  }
  // A given target, not owned (a behaviour that is its own target).
  CTween(ITweenTarget<T>* target, std::string id) : m_target(target), m_id(std::move(id)) {}
  // A given target, playing at once.
  CTween(ITweenTarget<T>* target, std::span<const TweenLerpData> lerpData, const LoopData& loopData)
      : CTween(target, std::string()) {
    Play(lerpData, loopData);
  }
  CTween(ITweenTarget<T>* target, std::span<const TweenLerpData> lerpData)
      : CTween(target, lerpData, LoopData(0)) {}
  CTween(ITweenTarget<T>* target, const TweenLerpData& lerpData)
      : CTween(target, std::span<const TweenLerpData>(&lerpData, 1), LoopData(0)) {}

  // The lerper points at the carrier inside this object, so a tween stays where it was made.
  CTween(const CTween&) = delete;
  CTween& operator=(const CTween&) = delete;

  const std::string& Id() const { return m_id; }
  void SetId(std::string id) { m_id = std::move(id); }
  bool HasTarget() const { return m_target != nullptr; }

  // The target's current values (read from it now).
  const TweenValues& Values() {
    if (m_target) m_target->GetTargetData(m_values);
    return m_values.TargetData;
  }
  // Puts the values in the carrier and writes them to the target at once.
  void Values(const TweenValues& values) {
    m_values.TargetData = values;
    SetValues();
  }

  // True while a chain is playing, paused or not.
  bool IsPlaying() const { return (m_state & kPlaying) != 0; }
  bool IsPaused() const { return (m_state & kPaused) != 0; }

  // Stops what plays and starts the chain over these nodes. The target is written on the next update.
  // Without a target the tween reports it once and stays idle.
  void Play(std::span<const TweenLerpData> lerpData, const LoopData& loopData) {
    BeginChain().assign(lerpData.begin(), lerpData.end());
    PlayChain(loopData);
  }
  void Play(const TweenLerpData& lerpData, const LoopData& loopData) {
    Play(std::span<const TweenLerpData>(&lerpData, 1), loopData);
  }

  // Play in two steps, building the nodes in place (the kinds do this on every play, so the node
  // storage of the last chain is reused and nothing is copied): BeginChain stops what plays and hands
  // out the emptied node storage; PlayChain starts the nodes put there.
  std::vector<TweenLerpData>& BeginChain() {
    Stop();
    return m_lerper.Storage();
  }
  void PlayChain(const LoopData& loopData) {
    if (!m_target) {
      m_lerper.Storage();  // drops the nodes
      ReportMissingTarget();
      return;
    }
    m_lerper.Start(&m_values, loopData);
    m_state |= kPlaying;
  }

  void Pause() { m_state |= kPaused; }
  void Resume() { m_state &= static_cast<uint8_t>(~kPaused); }

  // Drops the chain; the target keeps the values it has.
  void Stop() { m_state &= static_cast<uint8_t>(~kPlaying); }

  // Jumps to the end of the chain (the last node's end values in the current direction), writes them
  // and stops. Nothing happens when idle.
  void FastForward() {
    if (!IsPlaying()) return;
    if (m_lerper.NodeCount() > 0) {
      m_lerper.FastForward();
      SetValues();
    }
    Stop();
  }

  // True while the chain goes on (or the tween is paused); false on the update that ends it and on
  // every update of an idle tween.
  [[gnu::always_inline]] bool UpdateTween(float dt) {
    if (m_state == kPlaying) [[likely]] {
      if (m_lerper.Lerping(dt)) {
        m_target->SetTargetData(m_values);  // playing implies a target
        return true;
      }
      return EndChain();
    }
    return (m_state & kPaused) != 0;  // a paused tween holds and counts as running
  }

  // Writes the carrier to the target.
  void SetValues() {
    if (m_target) m_target->SetTargetData(m_values);
  }

  const T& Carrier() const { return m_values; }

  // For a tween made with a given target: the node and the reason named by the warning logged when it
  // is played without a target.
  void SetReportContext(engine::Node* node, const char* missingReason) {
    m_node = node;
    m_missingReason = missingReason;
  }

 private:
  static constexpr uint8_t kPlaying = 1;  // a chain exists (the lerper is present)
  static constexpr uint8_t kPaused = 2;

  // The chain is over: the exact end values of the last node played go to the target. A chain
  // without nodes ends at once and leaves the target alone.
  [[gnu::noinline]] bool EndChain() {
    if (m_lerper.NodeCount() > 0) {
      m_lerper.SetDone();
      SetValues();
    }
    Stop();
    return false;
  }

  void ReportMissingTarget() {
    if (m_reported) return;
    m_reported = true;
    ReportTweenWithoutTarget(m_id, m_node, TweenKindName<T>(),
                             m_fromFactory ? TweenTargetFactory<T>::WhyNoTarget(m_targetType, m_node)
                                           : m_missingReason);
  }

  // What every update touches comes first, so that it shares cache lines.
  uint8_t m_state = 0;  // kPlaying | kPaused
  ITweenTarget<T>* m_target = nullptr;
  T m_values;
  // Present while playing (kPlaying); kept between plays so its node storage is reused.
  TweenLerper m_lerper;
  std::string m_id;
  std::unique_ptr<ITweenTarget<T>> m_ownedTarget;
  // For the one warning of a tween without a target.
  engine::Node* m_node = nullptr;
  TargetType m_targetType = TargetType::Image;
  bool m_fromFactory = false;
  bool m_reported = false;
  const char* m_missingReason = "it was given no target";
};

}  // namespace vantrel
