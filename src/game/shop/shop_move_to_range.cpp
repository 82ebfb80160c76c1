/*
 * Walks the node in a straight line to a random point near a filter's target, then broadcasts that
 * filter's done event. ReactToEvent picks the filter, StartWalk fixes both end points and the
 * duration, and UpdateComponent interpolates between them. m_walkFilter holds the filter's index
 * during a walk and -1 at rest.
 */
#include "game/shop/shop_move_to_range.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/math_extensions.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

void ShopMoveToRange::MoveToRangeEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_onMoveDoneEv", m_onMoveDoneEv);
  f.Field("m_target", m_target);
  f.Field("m_range", m_range);
  f.Field("m_duration", m_duration);
}

// A placeholder seed: the component takes a freshly seeded generator at set-up.
ShopMoveToRange::ShopMoveToRange() : m_rand(0) {}

void ShopMoveToRange::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_moveToRangeEvs", m_moveToRangeEvs);
}

void ShopMoveToRange::InitComponent(vantrel::ISceneStarter& sceneStarter,
                                    vantrel::pretend::IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_rand = vantrel::MathExtensions::GetRandom();
  for (const MoveToRangeEv& filter : m_moveToRangeEvs) {
    if (vantrel::MathExtensions::RoundHalfEven(filter.m_range.x) < 2.0 ||
        vantrel::MathExtensions::RoundHalfEven(filter.m_range.y) < 2.0)
      engine::Log::Warning("ShopMoveToRange on " + node()->Path() + ": a range below 2 (filter " +
                           filter.m_eventId + ") always moves exactly 1 unit from the target on that axis");
  }
}

float ShopMoveToRange::SetTarget(float pos, float range) {
  const int bound = static_cast<int>(vantrel::MathExtensions::RoundHalfEven(range));
  // Next gives the lower bound for an empty range, so a range below 2 still moves one unit.
  const int a = m_rand.Next(1, std::max(bound, 1));
  return m_rand.Next(0, 2) == 0 ? pos - static_cast<float>(a) : pos + static_cast<float>(a);
}

bool ShopMoveToRange::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (size_t i = 0; i < m_moveToRangeEvs.size(); ++i) {
    if (!m_moveToRangeEvs[i].Matches(ev, scope)) continue;
    StartWalk(i);
    return true;
  }
  return false;
}

// A match during a walk starts a new one from the current position; the interrupted walk's done
// event is not sent.
void ShopMoveToRange::StartWalk(size_t filter) {
  const MoveToRangeEv& f = m_moveToRangeEvs[filter];
  m_from = rect().anchoredPosition;
  m_to = {SetTarget(f.m_target.x, f.m_range.x), SetTarget(f.m_target.y, f.m_range.y)};
  m_elapsed = 0.0f;
  m_duration = f.m_duration;
  m_walkFilter = static_cast<int>(filter);
}

void ShopMoveToRange::UpdateComponent(float dt) {
  if (m_walkFilter < 0) return;
  m_elapsed += dt;
  // A duration of 0 or less skips the division and arrives on the next update. Otherwise 0.5 s
  // into a 2 s walk t is 0.25, so a move from 0 to 100 stands at 25. Capping t at 1 ends a long
  // frame on the target.
  const float t = m_duration > 0.0f ? std::min(m_elapsed / m_duration, 1.0f) : 1.0f;
  rect().anchoredPosition = {m_from.x + (m_to.x - m_from.x) * t, m_from.y + (m_to.y - m_from.y) * t};
  if (t < 1.0f) return;
  // Standing before the event goes out, so a reaction to it can start the next walk.
  const size_t done = static_cast<size_t>(m_walkFilter);
  m_walkFilter = -1;
  BroadcastEvent(m_moveToRangeEvs[done].m_onMoveDoneEv);
}

}  // namespace quenfold
