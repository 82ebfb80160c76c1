#pragma once
// One playing chain of tween nodes: advances the node at CurIdx, moves on to the next when it is over,
// and repeats the chain (restarting, or running back and forth) as its LoopData says. The current
// values and node index go to a carrier that the owning tween writes to its target.

#include <cstdint>
#include <span>
#include <vector>

#include "tween/tween_data.h"
#include "tween/tween_lerp_data.h"
#include "tween/tween_target.h"

namespace vantrel {

class TweenLerper {
  // The node at CurIdx, or null without nodes: saves the per-frame index arithmetic. First, beside
  // the carrier pointer, for the cache.
  TweenLerpData* m_current = nullptr;

 public:
  TweenLerper() = default;
  TweenLerper(ITweenTargetData* target, std::span<const TweenLerpData> nodes, const LoopData& loopData);

  // Takes new nodes and repeat settings and rewinds (reuses the node storage of earlier plays).
  void Assign(ITweenTargetData* target, std::span<const TweenLerpData> nodes, const LoopData& loopData);
  // The node storage, emptied, to build a chain in place; then Start plays what was put there.
  std::vector<TweenLerpData>& Storage() {
    m_current = nullptr;
    m_nodes.clear();
    return m_nodes;
  }
  void Start(ITweenTargetData* target, const LoopData& loopData);

  // Repeats still to come back to the loop count, forwards, first node, every node rewound.
  void Replay();
  // Replay on every node.
  void Reset();
  // Swap on every node.
  void Swap();

  // Advances the chain; false once it is over.
  bool Lerping(float dt);
  // Ends the current node and puts its (end) values in the carrier.
  void SetDone();
  // Steps to the next node, or repeats the chain; false when the chain is over.
  bool ShouldLoop();
  // Jumps to the last node's end values in the current direction.
  void FastForward();

  size_t NodeCount() const { return m_nodes.size(); }
  // The node at CurIdx, or null when there is none.
  TweenLerpData* Current() const { return m_current; }
  // Moves to node `index` (CurIdx in the carrier); every change of the index goes through here.
  void SetIndex(int32_t index);

  ITweenTargetData* m_target = nullptr;
  std::vector<TweenLerpData> m_nodes;
  LoopData m_loopData;
  int32_t m_curLoop = 0;  // repeats still to come
  int32_t m_delta = 1;    // +1 forwards, -1 on the way back of a yoyo
};

[[gnu::always_inline]] inline bool TweenLerper::Lerping(float dt) {
  if (!m_current) return false;
  if (m_current->Lerping(dt)) {
    m_target->TargetData = m_current->Values();
    return true;
  }
  SetDone();
  return ShouldLoop();
}

}  // namespace vantrel
