#pragma once
// CTween<T>: a playable tween of one target. Play gives it a chain of nodes; every UpdateTween advances
// the chain and writes the current values to the target; when the chain is over the target gets the
// exact end values of the last node played and the tween goes idle. A paused tween counts as playing
// and does not move. The carrier and the node storage are reused from play to play, so neither
// updating nor replaying a tween allocates once it has played once.
//
// Most updates of a playing tween only interpolate its current node. The tween then keeps its own
// copy of what such an update takes (TweenInlineCopy: the node's lerp timer, easing, start and end
// lanes, and where the values go) at the front of the object and advances the copy itself (a
// chainer advances it without calling the tween at all). When the target's write is a plain store
// (a move, a scale, an image's alpha or whole colour) the copy stores the values there; otherwise
// they go through the target's write. Every other update (a node waiting in its delay, the update
// past a node's end, loops, a 0/0 fraction) runs the lerper's steps on the node itself, after the
// copy has been handed back to it. The copy computes with the same formulas in the same order, so
// both paths give the same values, bit for bit.
//
// The element a target writes to may be destroyed while the tween plays (its node goes away). Every
// update and every other use of the target first compares the world's count of destroyed objects
// with the count seen at the last check (one shared, hot value, next to the inline copy); only when
// it has moved is the target's handle checked. From the first check after the element has gone the
// tween drops the target and is idle, as a stopped tween is, without having touched it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"
#include "foundation/timer.h"
#include "tween/easing.h"
#include "tween/tween_data.h"
#include "tween/tween_inline_copy.h"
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
class CTween : public TweenInlineCopy {
 public:
  // The target comes from the factory for (type, node).
  CTween(TargetType type, engine::Node* node, std::string id)
      : m_id(std::move(id)), m_node(node), m_targetType(type), m_fromFactory(true) {
    m_ownedTarget = TweenTargetFactory<T>().Create(type, node);
    m_target = m_ownedTarget.get();
    WatchTarget();
  }
  // A given target, not owned (a behaviour that is its own target).
  CTween(ITweenTarget<T>* target, std::string id) : m_target(target), m_id(std::move(id)) { WatchTarget(); }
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
  bool HasTarget() const { return m_target != nullptr && !m_targetLife.Expired(); }

  // The target's current values (read from it now).
  const TweenValues& Values() {
    LeaveInline();  // the carrier is about to hold what is read, not what was played
    if (ITweenTarget<T>* target = LiveTarget()) target->GetTargetData(m_values);
    return m_values.TargetData;
  }
  // Puts the values in the carrier and writes them to the target at once.
  void Values(const TweenValues& values) {
    LeaveInline();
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
    if (!LiveTarget()) {
      m_lerper.Storage();  // drops the nodes
      ReportMissingTarget();
      return;
    }
    m_lerper.Start(&m_values, loopData);
    m_state |= kPlaying;
    // Asked once per play: whether interpolating updates may store into the target themselves.
    const TweenStore store = m_target->DirectStore(m_values);
    m_store = store.at;
    m_storeShape = store.shape;
    m_write = &CTween::WriteInlineOf;
    // The factory's targets write nothing but their element, so their writes may run from wherever
    // the copy is advanced; any other target's only from this tween's own update.
    if (m_fromFactory)
      m_state &= static_cast<uint8_t>(~kForeignWrite);
    else
      m_state |= kForeignWrite;
  }

  void Pause() { m_state |= kPaused; }
  void Resume() { m_state &= static_cast<uint8_t>(~kPaused); }

  // Drops the chain; the target keeps the values it has.
  void Stop() {
    SyncCarrier();  // the carrier keeps the values last played, as the target does
    m_state &= static_cast<uint8_t>(~(kPlaying | kInline | kInlineWrite));
  }

  // Jumps to the end of the chain (the last node's end values in the current direction), writes them
  // and stops. Nothing happens when idle.
  void FastForward() {
    if (!IsPlaying()) return;
    m_state &=
        static_cast<uint8_t>(~(kInline | kInlineWrite));  // the node is ended below; the copy is not needed
    if (m_lerper.NodeCount() > 0) {
      m_lerper.FastForward();
      SetValues();
    }
    Stop();
  }

  // True while the chain goes on (or the tween is paused); false on the update that ends it and on
  // every update of an idle tween.
  [[gnu::always_inline]] bool UpdateTween(float dt) { return UpdateInline(dt) || UpdateSlow(dt); }

  // Writes the carrier to the target.
  void SetValues() {
    SyncCarrier();
    if (ITweenTarget<T>* target = LiveTarget()) target->SetTargetData(m_values);
  }

  // The carrier. While a node is interpolated inline into a direct store, the carrier's values are
  // brought up to date only when asked for here (nothing else reads them then).
  const T& Carrier() const {
    SyncCarrier();
    return m_values;
  }

  // For a tween made with a given target: the node and the reason named by the warning logged when it
  // is played without a target.
  void SetReportContext(engine::Node* node, const char* missingReason) {
    m_node = node;
    m_missingReason = missingReason;
  }

 private:
  // CTweenBase splits its update the same way: the inline part first, the rest out of line.
  template <class>
  friend class CTweenBase;

  // The update of a node that only interpolates, from the inline copy (see TweenInlineCopy::Advance):
  // into the target's direct store, or through its write. True when it has done the update; false,
  // having changed nothing, for everything else.
  [[gnu::always_inline]] bool UpdateInline(float dt) {
    return AdvanceOr<kInlineWrite | kForeignWrite>(dt, [](float) { return false; });
  }

  // Every other update, by the lerper's steps: paused, idle, a node in its delay, the update past a
  // node's end (the inline copy is handed back to the node first), loops, and the first
  // interpolating update of each node (which starts the inline copy).
  [[gnu::always_inline]] bool UpdateSlow(float dt) {
    if (*m_removals != m_seenRemovals && TargetGone()) return LoseTarget();
    if (m_state & kPaused) return true;  // a paused tween holds and counts as running
    if (!(m_state & kPlaying)) return false;
    if (m_state & kInline) HandBack(dt);
    // Whether the node about to be advanced is interpolating already: then, if it is still the
    // current node afterwards and its fraction is at most 1, this update has run its Lerp.
    const TweenLerpData* before = m_lerper.Current();
    const bool wasInterpolating = before && before->m_lerpTimer;
    if (m_lerper.Lerping(dt)) {
      m_target->SetTargetData(m_values);  // playing implies a target
      if (wasInterpolating) TakeInline(before);
      return true;
    }
    return EndChain();
  }

  void SyncCarrier() const {
    if (m_state & kInline) m_values.TargetData = InlineValues();
  }

  // The values the inline copy stands for: those of the last Lerp, recomputed from the fraction the
  // timer holds (which is the fraction that Lerp was given).
  TweenValues InlineValues() const {
    const float f = m_lerpTimer.Cur / m_lerpTimer.Max;
    TweenValues values;
    values.Assign(
        LerpLanes(StartLanes(), EndLanes(), TweenLerpData::EasedFraction(f, static_cast<Easing>(m_ease))),
        m_count);
    return values;
  }

  // Starts the inline copy after an update on which `node` ran its Lerp, when it is still the current
  // node and the timer runs at real time (as every node's lerp timer does); the values go into the
  // target's direct store when it takes exactly the node's values, through its write otherwise. The node's
  // values are then exactly what InlineValues recomputes from the timer, and every inline update keeps them
  // so. (The update that leaves a delay does not Lerp: the copy starts one update later, so the start values
  // never have to be told apart from a Lerp at 0.)
  void TakeInline(const TweenLerpData* node) {
    if (node != m_lerper.Current() || !node->m_lerpTimer || node->m_delayTimer) return;
    const TimerData& timer = node->m_lerpTimer->Data();
    if (!(timer.Cur / timer.Max <= 1.0f)) return;  // no Lerp ran (0 / 0)
    const Easing ease = node->m_tweenData.m_easeType;
    if (timer.Multiplier != 1.0f) return;
    m_lerpTimer = timer;
    m_ease = static_cast<uint8_t>(ease);
    m_count = static_cast<uint8_t>(node->Values().size());
    const TweenLanes& start = node->m_start.Lanes();
    const TweenLanes& end = node->m_end.Lanes();
    m_lanes01 = {start[0], start[1], end[0], end[1]};
    m_lanes23 = {start[2], start[3], end[2], end[3]};
    m_state |= kInline;
    if (m_storeShape == TweenStore::Shape::None || TweenStore{m_store, m_storeShape}.Count() != m_count)
      m_state |= kInlineWrite;
  }

  // The inline update of an interpolating node whose values go through the target's write (a target
  // without a direct store, or one that takes a different number of values): the values the node's
  // Lerp would give (EasedFraction of the fraction, every lane) go to the carrier and through the
  // write, as the lerper's update would put them.
  [[gnu::noinline]] void WriteInline(float f) {
    const TweenLanes lanes =
        LerpLanes(StartLanes(), EndLanes(), TweenLerpData::EasedFraction(f, static_cast<Easing>(m_ease)));
    m_values.TargetData.Assign(lanes, m_count);
    m_target->SetTargetData(m_values);
  }
  static bool WriteInlineOf(TweenInlineCopy& copy, float f) {
    static_cast<CTween&>(copy).WriteInline(f);
    return true;
  }
  // Puts the inline copy back into the current node, which goes on by itself from the next update.
  void LeaveInline() {
    if (!(m_state & kInline)) return;
    m_lerper.Current()->Restore(m_lerpTimer, InlineValues());
    m_state &= static_cast<uint8_t>(~(kInline | kInlineWrite));
  }

  // Puts the inline copy back into the current node, which then takes over for this update. Past the
  // end (f > 1) the node's values are not used again (it ends on this update and lands on its end
  // values), so they are only recomputed for a 0 / 0 fraction.
  void HandBack(float dt) {
    TweenLerpData* node = m_lerper.Current();
    const bool pastEnd = (m_lerpTimer.Cur + dt) / m_lerpTimer.Max > 1.0f;
    node->Restore(m_lerpTimer, pastEnd ? node->Values() : InlineValues());
    m_state &= static_cast<uint8_t>(~(kInline | kInlineWrite));
  }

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

  void WatchTarget() {
    if (!m_target) return;
    m_targetLife = m_target->TargetLifetime();
    if (const engine::ObjectTable* table = m_targetLife.table()) {
      m_removals = table->RemovedCounter();
      m_seenRemovals = *m_removals;
    }
  }

  // Whether the target's element has gone; called once something in its world has been destroyed
  // since the last call.
  [[gnu::noinline]] bool TargetGone() {
    m_seenRemovals = *m_removals;
    return m_targetLife.Expired();
  }

  // The target, or null once the element it writes to has gone (the target is dropped then).
  ITweenTarget<T>* LiveTarget() {
    if (*m_removals != m_seenRemovals && TargetGone()) LoseTarget();
    return m_target;
  }

  // The element has gone: the tween is idle from now on and never uses the target again; a later
  // play reports it, as for a tween made without a target. False, for the update that found it.
  [[gnu::noinline]] bool LoseTarget() {
    m_target = nullptr;
    m_ownedTarget.reset();
    m_targetLife = {};
    m_removals = &kNoRemovals;
    m_store = nullptr;
    m_storeShape = TweenStore::Shape::None;
    m_write = nullptr;
    m_state = 0;
    m_node = nullptr;  // it may have gone with the element
    m_fromFactory = false;
    m_missingReason = "its target was destroyed";
    return false;
  }

  void ReportMissingTarget() {
    if (m_reported) return;
    m_reported = true;
    ReportTweenWithoutTarget(
        m_id, m_node, TweenKindName<T>(),
        m_fromFactory ? TweenTargetFactory<T>::WhyNoTarget(m_targetType, m_node) : m_missingReason);
  }

  ITweenTarget<T>* m_target = nullptr;
  // The handle of the element m_target writes to (empty: it lives as long as the tween).
  engine::WeakHandle m_targetLife;
  // Mutable so that Carrier() can bring the values of an inline interpolation up to date.
  mutable T m_values;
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
