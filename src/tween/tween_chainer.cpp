#include "tween/tween_chainer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/node.h"
#include "foundation/string_ext.h"

namespace vantrel {

namespace {

constexpr std::array<engine::EnumEntry, 2> kTweenerTypeNames{{{"Simultaneous", 0}, {"StepByStep", 1}}};

template <class Ids>
bool MatchesAny(const std::string& tweenId, const Ids& ids) {
  for (const auto& id : ids)
    if (StringExt::IsEqual(tweenId, id)) return true;
  return false;
}

}  // namespace

std::span<const engine::EnumEntry> EnumEntriesOf(TweenerType) {
  return kTweenerTypeNames;
}

// --- TweenChunk ---------------------------------------------------------------------------------
void TweenChunk::Insert(ITween* tween, const engine::WeakHandle& life) {
  if (!tween || std::find(m_tweens.begin(), m_tweens.end(), tween) != m_tweens.end()) return;
  m_tweens.push_back(tween);
  m_copies.push_back(tween->InlineCopy());
  m_lives.push_back(life);
}

void TweenChunk::EraseAt(size_t index) {
  m_tweens.erase_at(index);
  m_copies.erase_at(index);
  m_lives.erase_at(index);
}

// --- TweenPlayer --------------------------------------------------------------------------------
TweenChunk* TweenPlayer::TakeChunk() {
  if (m_firstChunkFree) {
    m_firstChunkFree = false;
    return &m_firstChunk;
  }
  if (m_spare.empty()) {
    m_moreChunks.push_back(std::make_unique<TweenChunk>());
    m_spare.reserve(m_moreChunks.size());  // so that recycling never allocates
    return m_moreChunks.back().get();
  }
  TweenChunk* chunk = m_spare.back();
  m_spare.pop_back();
  return chunk;
}

void TweenPlayer::Append(TweenChunk* chunk) {
  m_chunks.push_back(chunk);
  ChunksChanged();
}

void TweenPlayer::Recycle(TweenChunk* chunk) {
  chunk->m_tweens.clear();
  chunk->m_copies.clear();
  chunk->m_lives.clear();
  chunk->m_callback = nullptr;
  if (chunk == &m_firstChunk)
    m_firstChunkFree = true;
  else
    m_spare.push_back(chunk);
}

TweenChunk* TweenPlayer::Remove(size_t index) {
  TweenChunk* chunk = m_chunks[index];
  m_chunks.erase_at(index);
  ChunksChanged();
  return chunk;
}

bool TweenPlayer::Walk(float dt, size_t firstTween) {
  // An update started from a callback of this one would shift the list under the outer walk.
  if (m_updating) return !m_chunks.empty();
  m_updating = true;
  const uint32_t epoch = m_epoch;
  size_t index = 0;
  size_t skipped = firstTween;  // for the first chunk only
  while (index < m_chunks.size()) {
    // Chunks never move, so this pointer survives appends made by callbacks; a chunk removed by
    // Stop/FastForward/Clear lives on as a spare and the epoch check ends the walk.
    TweenChunk* chunk = m_chunks[index];
    // Tweens advanced inline before the walk have run (and are running).
    bool running = skipped > 0;
    // Every tween is updated every time, finished ones too (they report false). A callback run by a
    // tween may take tweens out of this chunk (StopTween), which moves m_nextTween accordingly.
    m_walkedChunk = chunk;
    m_nextTween = skipped;
    skipped = 0;
    while (m_nextTween < chunk->m_tweens.size()) {
      ITween* tween = chunk->m_tweens[m_nextTween++];
      if (tween->UpdateTween(dt)) running = true;
      if (m_epoch != epoch) {
        m_walkedChunk = nullptr;
        m_updating = false;
        return !m_chunks.empty();
      }
    }
    m_walkedChunk = nullptr;
    if (running) {
      if (m_stepByStep) break;  // later chunks wait for this one
      ++index;
      continue;
    }
    // Finished: the callback runs while the chunk is still listed (the chainer still reports it as
    // playing), then the chunk is removed and the one now at this index is updated in this frame.
    if (chunk->m_callback) {
      OnCompleteCallback callback = std::move(chunk->m_callback);
      chunk->m_callback = nullptr;
      callback();
      if (m_epoch != epoch) {
        m_updating = false;
        return !m_chunks.empty();
      }
    }
    Recycle(Remove(index));
  }
  m_updating = false;
  return !m_chunks.empty();
}

void TweenPlayer::StopTween(std::string_view id) {
  for (size_t c = 0; c < m_chunks.size(); ++c) {
    TweenChunk* chunk = m_chunks[c];
    auto& tweens = chunk->m_tweens;
    for (size_t i = 0; i < tweens.size();) {
      ITween* tween = tweens[i];
      if (StringExt::IsEqual(tween->TweenId(), id)) {
        chunk->EraseAt(i);
        // The tweens after it have moved down by one; so has the walk's next one when it was later.
        if (chunk == m_walkedChunk && i < m_nextTween) --m_nextTween;
        tween->Stop();
      } else {
        ++i;
      }
    }
  }
}

void TweenPlayer::ForgetExpired() {
  for (TweenChunk* chunk : m_chunks) {
    for (size_t i = 0; i < chunk->m_tweens.size();) {
      if (!chunk->m_lives[i].Expired()) {
        ++i;
        continue;
      }
      chunk->EraseAt(i);
      // As in StopTween: the walk's next tween moves down with the others.
      if (chunk == m_walkedChunk && i < m_nextTween) --m_nextTween;
    }
  }
}

void TweenPlayer::Stop() {
  ++m_epoch;
  m_walkedChunk = nullptr;  // the walk ends at once; a reused chunk is not the walked one
  // Each chunk leaves the list before its tweens are touched, so the list stays consistent whatever
  // they do.
  while (!m_chunks.empty()) {
    TweenChunk* chunk = Remove(0);
    for (ITween* tween : chunk->m_tweens) tween->Stop();
    Recycle(chunk);
  }
}

void TweenPlayer::FastForward() {
  ++m_epoch;
  m_walkedChunk = nullptr;
  while (!m_chunks.empty()) {
    TweenChunk* chunk = Remove(0);
    for (ITween* tween : chunk->m_tweens) tween->FastForward();
    Recycle(chunk);
  }
}

void TweenPlayer::Clear() {
  ++m_epoch;
  m_walkedChunk = nullptr;
  while (!m_chunks.empty()) {
    TweenChunk* chunk = m_chunks.back();
    m_chunks.pop_back();
    ChunksChanged();
    Recycle(chunk);
  }
}

// --- CTweenChainer ------------------------------------------------------------------------------
CTweenChainer& CTweenChainer::Add(ITween* tween) {
  if (!tween) return *this;
  ForgetDestroyed();  // a new tween may sit where a destroyed one was
  tween->Setup();
  if (std::find(m_tweens.begin(), m_tweens.end(), tween) == m_tweens.end()) {
    m_tweens.push_back(tween);
    m_lives.push_back(tween->Lifetime());
    Remember(m_lives.back());
  }
  return *this;
}

void CTweenChainer::Remember(const engine::WeakHandle& life) {
  if (m_table || life.IsEmpty()) return;
  m_table = life.table();
  m_seenRemovals = m_table->RemovedCount();
}

void CTweenChainer::ForgetDestroyedNow() {
  m_seenRemovals = m_table->RemovedCount();
  for (size_t i = 0; i < m_tweens.size();) {
    if (m_lives[i].Expired()) {
      m_tweens.erase(m_tweens.begin() + static_cast<std::ptrdiff_t>(i));
      m_lives.erase(m_lives.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  m_tweener.ForgetExpired();
}

CTweenChainer& CTweenChainer::Add(std::span<ITween* const> tweens) {
  for (ITween* tween : tweens) Add(tween);
  return *this;
}

CTweenChainer& CTweenChainer::Add(engine::Node* node, bool includeChildren) {
  if (!node) return *this;
  std::vector<ITween*> found;
  if (includeChildren)
    found = node->GetBehavioursInChildren<ITween>(true);
  else
    node->GetBehaviours<ITween>(found);
  return Add(std::span<ITween* const>(found));
}

CTweenChainer& CTweenChainer::Add(std::span<engine::Node* const> nodes) {
  for (engine::Node* node : nodes) Add(node, false);
  return *this;
}

void CTweenChainer::StartChunk(TweenChunk* chunk, OnCompleteCallback& callback) {
  // Play reads each target's current value now, in both modes; a StepByStep chunk then waits.
  for (ITween* tween : chunk->m_tweens) tween->Play();
  chunk->m_callback = std::move(callback);
  m_tweener.Append(chunk);
}

template <class Ids>
bool CTweenChainer::PlayExisting(const Ids& ids, OnCompleteCallback& callback) {
  if (std::empty(ids)) return false;
  ForgetDestroyed();
  TweenChunk* chunk = m_tweener.TakeChunk();
  // Select first, then play: a tween counts as busy by what it was doing before this call.
  for (size_t i = 0; i < m_tweens.size(); ++i) {
    ITween* tween = m_tweens[i];
    if (!tween->IsPlaying() && MatchesAny(tween->TweenId(), ids)) chunk->Insert(tween, m_lives[i]);
  }
  if (chunk->m_tweens.empty()) {
    m_tweener.Recycle(chunk);
    return false;
  }
  StartChunk(chunk, callback);
  return true;
}

bool CTweenChainer::PlayExistingTween(std::string_view id, OnCompleteCallback callback) {
  const std::array<std::string_view, 1> ids{id};
  return PlayExisting(ids, callback);
}

bool CTweenChainer::PlayExistingTween(std::initializer_list<std::string_view> ids,
                                      OnCompleteCallback callback) {
  return PlayExisting(ids, callback);
}

bool CTweenChainer::PlayExistingTween(std::span<const std::string> ids, OnCompleteCallback callback) {
  return PlayExisting(ids, callback);
}

void CTweenChainer::PlayExistingAll(OnCompleteCallback callback) {
  ForgetDestroyed();
  TweenChunk* chunk = m_tweener.TakeChunk();
  for (size_t i = 0; i < m_tweens.size(); ++i) chunk->Insert(m_tweens[i], m_lives[i]);
  StartChunk(chunk, callback);
}

void CTweenChainer::PlayOnly(std::span<ITween* const> tweens, OnCompleteCallback callback) {
  ForgetDestroyed();
  TweenChunk* chunk = m_tweener.TakeChunk();
  // Tweens that are not held here are watched too (their world may be known only now).
  for (ITween* tween : tweens) {
    if (!tween) continue;
    const engine::WeakHandle life = tween->Lifetime();
    Remember(life);
    chunk->Insert(tween, life);
  }
  StartChunk(chunk, callback);
}

bool CTweenChainer::IsTweenPlaying(std::string_view id) const {
  for (size_t i = 0; i < m_tweens.size(); ++i)
    if (!m_lives[i].Expired() && m_tweens[i]->IsPlaying() && StringExt::IsEqual(m_tweens[i]->TweenId(), id))
      return true;
  return false;
}

bool CTweenChainer::IsTweensPlaying(std::initializer_list<std::string_view> ids) const {
  for (std::string_view id : ids)
    if (IsTweenPlaying(id)) return true;
  return false;
}

bool CTweenChainer::IsTweensPlaying(std::span<const std::string> ids) const {
  for (const std::string& id : ids)
    if (IsTweenPlaying(id)) return true;
  return false;
}

ITween* CTweenChainer::GetExistingTween(std::string_view id) const {
  for (size_t i = 0; i < m_tweens.size(); ++i)
    if (!m_lives[i].Expired() && StringExt::IsEqual(m_tweens[i]->TweenId(), id)) return m_tweens[i];
  return nullptr;
}

std::vector<ITween*> CTweenChainer::GetExistingTweens(std::string_view id) const {
  std::vector<ITween*> found;
  for (size_t i = 0; i < m_tweens.size(); ++i)
    if (!m_lives[i].Expired() && StringExt::IsEqual(m_tweens[i]->TweenId(), id)) found.push_back(m_tweens[i]);
  return found;
}

}  // namespace vantrel
