#pragma once
// CTweenChainer: the tween container every animated object carries. It holds the object's tweens,
// plays them by id in groups (chunks), tells the caller through a callback when a group has finished,
// and advances everything once per frame. Groups run all at once (Simultaneous) or one after the
// other (StepByStep).
//
// The chunk list is walked by index while callbacks run, and callbacks may change it:
//  - a play call appends a chunk at the end; the walk of the current frame reaches it;
//  - StopTween takes tweens out of chunks but never removes a chunk; taking out a tween of the chunk
//    being walked moves the walk's position with it, so no other tween of that chunk is skipped;
//  - Stop, FastForward and Clear empty the list: the walk notices (an epoch counter) and ends at once
//    without touching the list again, so a finished chunk is never removed twice.
// Chunks are kept in a spare list when they end and reused by later play calls, so playing and
// updating allocate nothing once the chainer has warmed up. The first chunk lives inside the player,
// and a chunk holds its first tweens inline, so the usual update (one chunk of one or two tweens,
// interpolating) reads the chainer's first 64 bytes and each tween's inline copy, and calls
// nothing (see TweenPlayer::Update).
//
// A tween that is a behaviour may be destroyed while the chainer holds it (its node goes away). The
// chainer keeps each tween's handle (ITween::Lifetime) and, before any use of its tweens, forgets the
// ones whose handle has expired: they leave the held list and every chunk, untouched, as StopTween
// would take them out (a chunk left empty completes on the next update). That check costs one
// compare per call while nothing in the world has been destroyed since the last one. A tween whose
// target element is destroyed stops by itself (see CTween).

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "tween/i_tween.h"
#include "tween/inline_list.h"
#include "tween/tween_data.h"
#include "tween/tween_inline_copy.h"

namespace engine {
class Node;
}

namespace vantrel {

// Stored as its number in scene data.
enum class TweenerType : int32_t { Simultaneous = 0, StepByStep = 1 };
std::span<const engine::EnumEntry> EnumEntriesOf(TweenerType);

// One group started by one play call.
class TweenChunk {
 public:
  // Its own set of tweens: each at most once, in the order selected; with each, its inline copy
  // (ITween::InlineCopy, or null: read first by an update, so first here) and its handle.
  InlineList<TweenInlineCopy*, 2> m_copies;
  InlineList<ITween*, 2> m_tweens;
  InlineList<engine::WeakHandle, 2> m_lives;
  OnCompleteCallback m_callback;

  void Insert(ITween* tween, const engine::WeakHandle& life);
  // Takes out the tween at index (without touching it).
  void EraseAt(size_t index);
};

// Runs the chunks of a chainer.
class TweenPlayer {
 public:
  explicit TweenPlayer(TweenerType type) : m_stepByStep(type == TweenerType::StepByStep) {}

  size_t Count() const { return m_chunks.size(); }
  TweenerType Type() const { return m_stepByStep ? TweenerType::StepByStep : TweenerType::Simultaneous; }

  TweenPlayer(const TweenPlayer&) = delete;
  TweenPlayer& operator=(const TweenPlayer&) = delete;

  // An empty chunk to fill (a spare one when there is one); the player keeps owning it. Hand it back
  // with Append or Recycle.
  TweenChunk* TakeChunk();
  void Append(TweenChunk* chunk);
  void Recycle(TweenChunk* chunk);

  // Updates every chunk (StepByStep: up to the first that still runs), runs the callbacks of those
  // that finished and removes them. True while chunks remain.
  //
  // The usual frame has one chunk whose tweens all interpolate: each is advanced by its inline copy,
  // without a call and without the walk's bookkeeping (an inline advance runs no callback and
  // changes nothing but its tween and its target). From the first tween that cannot be advanced so,
  // the walk takes over, starting with that tween.
  bool Update(float dt) {
    if (m_soleChunk && !m_updating) {
      const size_t count = m_soleChunk->m_copies.size();
      TweenInlineCopy* const* copies = m_soleChunk->m_copies.data();
      size_t i = 0;
      while (i < count && copies[i] && copies[i]->Advance(dt)) ++i;
      if (i == count && count > 0) return true;
      return Walk(dt, i);
    }
    return Walk(dt, 0);
  }

  void StopTween(std::string_view id);
  void Stop();
  void FastForward();
  void Clear();
  // Takes every tween whose handle has expired out of every chunk, without touching it.
  void ForgetExpired();

  std::span<TweenChunk* const> Chunks() const { return {m_chunks.begin(), m_chunks.size()}; }

 private:
  // The update from tween `firstTween` of the first chunk on; the ones before it have been advanced
  // (and are running).
  bool Walk(float dt, size_t firstTween);
  // Takes the chunk at index out of the running list, to be recycled by the caller.
  TweenChunk* Remove(size_t index);

  // Keeps m_soleChunk up to date; called whenever m_chunks changes.
  void ChunksChanged() { m_soleChunk = m_chunks.size() == 1 ? m_chunks[0] : nullptr; }

  // What the usual update reads comes first, with the first chunk's inline copies right after: in a
  // chainer, all of it in the chainer's first 64 bytes.
  bool m_updating = false;
  bool m_stepByStep;
  uint32_t m_epoch = 0;               // changes whenever chunks are removed outside the update walk
  TweenChunk* m_soleChunk = nullptr;  // the only running chunk, when exactly one runs
  TweenChunk m_firstChunk;
  // The chunk whose tweens the update walk is advancing, and the index of the next tween to advance
  // in it; StopTween adjusts the index when it takes out a tween at or before it.
  TweenChunk* m_walkedChunk = nullptr;
  size_t m_nextTween = 0;
  // The running chunks, in play order. Chunks never move: the first one is m_firstChunk, the others
  // are owned by m_moreChunks, so a pointer to one survives appends made by callbacks.
  InlineList<TweenChunk*, 2> m_chunks;
  bool m_firstChunkFree = true;
  std::vector<TweenChunk*> m_spare;  // ended chunks other than the first, for reuse
  std::vector<std::unique_ptr<TweenChunk>> m_moreChunks;
};

class CTweenChainer {
 public:
  CTweenChainer() : CTweenChainer(TweenerType::Simultaneous) {}
  explicit CTweenChainer(TweenerType type) : m_tweener(type) {}
  CTweenChainer(const CTweenChainer&) = delete;
  CTweenChainer& operator=(const CTweenChainer&) = delete;

  // --- registering (Setup runs on every Add, also for a tween already held) ---
  CTweenChainer& Add(ITween* tween);
  CTweenChainer& Add(std::span<ITween* const> tweens);
  // The tween behaviours on the node, or on the node and all its descendants (inactive ones included).
  CTweenChainer& Add(engine::Node* node, bool includeChildren);
  // The tween behaviours on each node (not their children).
  CTweenChainer& Add(std::span<engine::Node* const> nodes);

  // --- playing (each call starts its chunk at once: every tween's Play runs, then the chunk is
  // appended) ---
  // Every held tween with one of the ids (case-insensitive; an empty id matches nothing) that is not
  // playing now. False, and `callback` is never called, when there is none.
  bool PlayExistingTween(std::string_view id, OnCompleteCallback callback = {});
  bool PlayExistingTween(std::initializer_list<std::string_view> ids, OnCompleteCallback callback = {});
  bool PlayExistingTween(std::span<const std::string> ids, OnCompleteCallback callback = {});
  // Every held tween; those already playing restart from their current values.
  void PlayExistingAll(OnCompleteCallback callback = {});
  // The given tweens, held or not.
  void PlayOnly(std::span<ITween* const> tweens, OnCompleteCallback callback = {});

  // --- running ---
  bool Update(float dt) {
    ForgetDestroyed();
    return m_tweener.Update(dt);
  }
  bool IsPlaying() const { return m_tweener.Count() > 0; }

  // --- stopping ---
  // Stops the tweens with that id in every running chunk and takes them out; a chunk left empty
  // completes (and calls back) on the next update.
  void StopTween(std::string_view id) {
    ForgetDestroyed();
    m_tweener.StopTween(id);
  }
  // Stops every running tween where it is and drops the chunks, without callbacks.
  void Stop() {
    ForgetDestroyed();
    m_tweener.Stop();
  }
  // Puts every running tween on its end values and drops the chunks, without callbacks.
  void FastForward() {
    ForgetDestroyed();
    m_tweener.FastForward();
  }
  // Drops the chunks without touching their tweens: those still count as playing and are no longer
  // advanced.
  void Clear() { m_tweener.Clear(); }

  // --- queries (a tween destroyed since the last call counts as absent) ---
  bool IsTweenPlaying(std::string_view id) const;
  bool IsTweensPlaying(std::initializer_list<std::string_view> ids) const;
  bool IsTweensPlaying(std::span<const std::string> ids) const;
  ITween* GetExistingTween(std::string_view id) const;
  std::vector<ITween*> GetExistingTweens(std::string_view id) const;

  const std::vector<ITween*>& Tweens() {
    ForgetDestroyed();
    return m_tweens;
  }
  TweenPlayer& Player() { return m_tweener; }

 private:
  // Forgets the tweens destroyed since the last call (nothing to do, and one compare, when nothing
  // in their world has been destroyed since).
  void ForgetDestroyed() {
    if (m_table && m_table->RemovedCount() != m_seenRemovals) ForgetDestroyedNow();
  }
  void ForgetDestroyedNow();
  void Remember(const engine::WeakHandle& life);

  template <class Ids>
  bool PlayExisting(const Ids& ids, OnCompleteCallback& callback);
  void StartChunk(TweenChunk* chunk, OnCompleteCallback& callback);

  // The object table of the tweens' world (from the first tween with a handle) and its removal
  // count when the tweens were last checked: read on every update, so next to the player's state.
  const engine::ObjectTable* m_table = nullptr;
  uint64_t m_seenRemovals = 0;
  TweenPlayer m_tweener;
  // Every tween the chainer knows, once each, in the order first added, with its handle; it only
  // grows, but for destroyed tweens.
  std::vector<ITween*> m_tweens;
  std::vector<engine::WeakHandle> m_lives;
};

}  // namespace vantrel
