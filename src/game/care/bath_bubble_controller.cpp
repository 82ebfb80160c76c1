/*
 * Keeps a pool of bubble nodes, made once at set-up from a single template, and sends one up for
 * each matching event it can serve. InitComponent has to run first, because it fills the list that
 * the events, touches and frame updates all work on. An event picks a bubble and stamps it with a
 * growing number, which later tells which one has been up longest. Each frame the bounds are
 * worked out afresh and handed to the shown bubbles, which move and hide themselves.
 */
#include "game/care/bath_bubble_controller.h"

#include <algorithm>
#include <string>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/pointer_trigger.h"
#include "engine/world.h"
#include "game/care/bath_bubble.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

void BathBubbleController::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_template", m_template);
  f.Field("m_area", m_area);
  f.Field("m_total", m_total);
  f.Field("m_onShowBubble", m_onShowBubble);
  f.Field("m_bounds", m_bounds);
  f.Field("m_reuseOldest", m_reuseOldest);
  f.Field("m_popOnTouch", m_popOnTouch);
  f.Field("m_popEv", m_popEv);
}

void BathBubbleController::InitComponent(vantrel::ISceneStarter& sceneStarter,
                                         vantrel::pretend::IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  CreateBubbles();
}

void BathBubbleController::CreateBubbles() {
  m_bubbles.clear();
  m_touchConnections.clear();
  engine::Node* templ = m_template.get();
  if (!templ) {
    if (m_total > 0)
      engine::Log::Warning("BathBubbleController on " + node()->Path() + " has no bubble template");
    return;
  }
  // Bubble 0 is the template itself and gets moved under this node, so a template at or above this
  // node would end up as its own descendant.
  if (templ == node() || node()->IsDescendantOf(templ)) {
    engine::Log::Warning("BathBubbleController on " + node()->Path() +
                         ": the bubble template cannot be the controller's own node or above it");
    return;
  }
  // Without an area the bubbles all start at the middle of the controller.
  engine::RectTransform& area = m_area ? m_area->rect() : rect();
  // Added before the copying loop, which uses the behaviour of every copy without a null check.
  if (!templ->GetBehaviour<BathBubble>()) templ->AddBehaviour<BathBubble>();
  if (m_popOnTouch) {
    // A bubble has to catch the finger itself; the copies inherit both.
    if (!templ->GetBehaviour<engine::PointerTrigger>()) templ->AddBehaviour<engine::PointerTrigger>();
    if (engine::Image* image = templ->GetBehaviour<engine::Image>()) image->catchesTouches = true;
    m_touchConnections.reserve(m_total > 0 ? static_cast<size_t>(m_total) : 0);
  }
  // A negative m_total cast to size_t would ask for a huge reserve, so it counts as 0; the loop
  // below then makes nothing.
  m_bubbles.reserve(m_total > 0 ? static_cast<size_t>(m_total) : 0);
  for (int i = 0; i < m_total; ++i) {
    engine::Node* bubble = i == 0 ? templ : world()->Instantiate(*templ, node());
    // The pool may end up shorter than m_total, so the other methods go by m_bubbles.size().
    if (!bubble) break;  // Instantiate has logged why
    bubble->SetName("bubble" + std::to_string(i));
    if (i == 0) bubble->SetParent(node(), false);
    BathBubble* b = bubble->GetBehaviour<BathBubble>();
    b->InitBubble(area);
    m_bubbles.push_back(b);
    if (m_popOnTouch)
      m_touchConnections.push_back(bubble->GetBehaviour<engine::PointerTrigger>()->AddListener(
          engine::PointerEventKind::Down, [this, b](const engine::PointerEventData&) { PopBubble(*b); }));
  }
}

int BathBubbleController::GetBubbleIndex() const {
  for (size_t i = 0; i < m_bubbles.size(); ++i)
    if (!m_bubbles[i]->IsActive()) return static_cast<int>(i);
  return -1;
}

int BathBubbleController::BubbleToSend() const {
  const int free = GetBubbleIndex();
  if (free >= 0 || !m_reuseOldest) return free;
  int oldest = -1;
  for (size_t i = 0; i < m_bubbles.size(); ++i) {
    const BathBubble& b = *m_bubbles[i];
    if (b.IsPopping()) continue;  // about to be free anyway; its burst plays out
    // With send orders 4, 2 and 3, and the bubble of order 2 popping, index 2 (order 3) is chosen.
    // If all are popping the result stays -1.
    if (oldest < 0 || b.SentOrder() < m_bubbles[static_cast<size_t>(oldest)]->SentOrder())
      oldest = static_cast<int>(i);
  }
  return oldest;
}

bool BathBubbleController::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  if (!m_onShowBubble.Matches(ev, scope)) return false;
  const int index = BubbleToSend();
  if (index < 0) return false;  // every bubble is up: the request is not taken
  BathBubble& bubble = *m_bubbles[static_cast<size_t>(index)];
  if (bubble.IsActive()) bubble.Reset();  // the oldest starts over at the bottom
  bubble.SendUp(++m_sent);
  return true;
}

bool BathBubbleController::PopBubble(BathBubble& bubble) {
  // Pop() refuses a hidden or already popping bubble, so a second touch during the burst sends no
  // second m_popEv.
  if (!IsActive() || !bubble.Pop()) return false;
  BroadcastEvent(m_popEv);
  return true;
}

BubbleBounds BathBubbleController::CurrentBounds() const {
  BubbleBounds out;
  engine::Node* bounds = m_bounds.get();
  if (!bounds) return out;
  // The bounds' screen corners brought into this node's frame, where the bubbles move.
  engine::Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (engine::Vec2 corner : bounds->rect().WorldCorners()) {
    engine::Vec2 local;
    // One corner that cannot be converted gives up the bounds altogether: `out` is filled only
    // after the loop, so it is still unbounded here.
    if (!rect().ScreenPointToLocal(corner, local)) return out;
    lo = {std::min(lo.x, local.x), std::min(lo.y, local.y)};
    hi = {std::max(hi.x, local.x), std::max(hi.y, local.y)};
  }
  out.minX = lo.x;
  out.maxX = hi.x;
  out.maxY = hi.y;
  out.bounded = true;
  return out;
}

void BathBubbleController::UpdateComponent(float dt) {
  if (!IsActive()) return;
  // Worked out once per frame for all bubbles, since they share this node as parent.
  const BubbleBounds bounds = CurrentBounds();
  for (BathBubble* bubble : m_bubbles)
    if (bubble->IsActive()) bubble->UpdateBubble(dt, bounds);
}

}  // namespace quenfold
