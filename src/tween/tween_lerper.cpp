/*
 * Steps an index through a chain of nodes and decides what follows when one ends: the next node, a
 * repeat or the end. The index lives in the carrier, and m_current mirrors it as a pointer. A
 * target must be given through Assign or Start before the index can be set, since SetIndex writes
 * through it unchecked.
 */
#include "tween/tween_lerper.h"

#include <algorithm>

namespace vantrel {

TweenLerper::TweenLerper(ITweenTargetData* target, std::span<const TweenLerpData> nodes,
                         const LoopData& loopData) {
  Assign(target, nodes, loopData);
}

void TweenLerper::Assign(ITweenTargetData* target, std::span<const TweenLerpData> nodes,
                         const LoopData& loopData) {
  // Assigning may move the node storage, which would leave this pointer dangling; Start sets it
  // again.
  m_current = nullptr;
  m_nodes.assign(nodes.begin(), nodes.end());
  Start(target, loopData);
}

void TweenLerper::Start(ITweenTargetData* target, const LoopData& loopData) {
  m_target = target;
  m_loopData = loopData;
  Replay();
}

void TweenLerper::SetIndex(int32_t index) {
  m_target->CurIdx = index;
  // An index outside the chain, including 0 in an empty one, gives null, on which Lerping returns
  // false.
  m_current = index >= 0 && static_cast<size_t>(index) < m_nodes.size() ? &m_nodes[static_cast<size_t>(index)]
                                                                        : nullptr;
}

void TweenLerper::Replay() {
  m_curLoop = m_loopData.m_loopCount;
  m_delta = 1;
  SetIndex(0);
  Reset();
}

void TweenLerper::Reset() {
  for (auto& node : m_nodes) node.Replay();
}

void TweenLerper::Swap() {
  for (auto& node : m_nodes) node.Swap();
}

void TweenLerper::SetDone() {
  if (!m_current) return;
  m_current->Done();
  m_target->TargetData = m_current->Values();
}

bool TweenLerper::ShouldLoop() {
  const int32_t count = static_cast<int32_t>(m_nodes.size());
  const int32_t finished = m_target->CurIdx;
  const int32_t next = finished + m_delta;
  if (next >= 0 && next < count) {  // the next node starts on the next update
    SetIndex(next);
    return true;
  }
  if (m_curLoop == 0) {
    // With three nodes, a next of 3 becomes 2 and -1 becomes 0, so the index stays on the node
    // that finished.
    SetIndex(std::clamp(next, 0, std::max(count - 1, 0)));
    return false;
  }
  if (m_loopData.m_loopType == Loop::Yoyo) {
    // Run back from the node that just finished, with every start and end exchanged.
    m_delta = -m_delta;
    // With nodes 0 to 2, finishing node 2 plays it again as its end to its start, then 1 and 0.
    SetIndex(finished);
    Swap();
  } else {
    SetIndex(0);
  }
  if (m_curLoop > 0) --m_curLoop;  // a negative count never reaches 0
  // Has to come after Swap, because Replay copies the start into the current values.
  Reset();
  return true;
}

void TweenLerper::FastForward() {
  if (m_nodes.empty()) return;
  SetIndex(static_cast<int32_t>(m_nodes.size()) - 1);
  SetDone();
}

}  // namespace vantrel
