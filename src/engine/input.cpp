#include "engine/input.h"

#include <algorithm>
#include <cmath>

#include "engine/draw_list.h"
#include "engine/node.h"
#include "engine/ui_elements.h"
#include "engine/world.h"

namespace engine {

static_assert(static_cast<size_t>(PointerEventKind::EndDrag) == 5, "Input keeps one receiver per kind");

namespace {
bool IsGoing(const Node* n) {
  for (; n; n = n->parent())
    if (n->IsDestroyPending()) return true;
  return false;
}

bool UnderNonInteractableGroup(const Node* n) {
  for (; n; n = n->parent())
    for (const auto& b : n->behaviours())
      if (auto* g = dynamic_cast<const AlphaGroup*>(b.get()))
        if (g->enabled() && !g->IsDestroyPending() && !g->interactable) return true;
  return false;
}

bool CatchesTouches(const Node& n, Vec2 p) {
  for (const auto& b : n.behaviours())
    if (auto* g = dynamic_cast<const Graphic*>(b.get()))
      if (g->enabled() && !g->IsDestroyPending() && g->catchesTouches) return n.rect().ContainsScreenPoint(p);
  return false;
}

// The reverse of the draw order below `n`: children last to first (each subtree front to back),
// then the node itself. Masks and non-blocking groups cut whole subtrees.
Node* HitBelow(Node* n, Vec2 p) {
  if (!n->activeSelf() || n->IsDestroyPending()) return nullptr;
  for (const auto& b : n->behaviours()) {
    if (!b->enabled() || b->IsDestroyPending()) continue;
    if (dynamic_cast<const RectMask*>(b.get())) {
      if (!n->rect().ContainsScreenPoint(p)) return nullptr;
    } else if (auto* g = dynamic_cast<const AlphaGroup*>(b.get())) {
      if (!g->blocksTouches) return nullptr;
    }
  }
  for (size_t i = n->ChildCount(); i-- > 0;)
    if (Node* hit = HitBelow(n->Child(i), p)) return hit;
  return CatchesTouches(*n, p) ? n : nullptr;
}

// Whether a touch on `n` reaches a handler of a press, a click or a drag.
bool RoutesToHandler(Node* n) {
  for (const PointerEventKind kind :
       {PointerEventKind::Down, PointerEventKind::Click, PointerEventKind::BeginDrag})
    if (Input::FindHandler(n, kind)) return true;
  return false;
}

// The axis box of `n`'s rect on screen.
ScreenBox ScreenBoxOf(const Node& n) {
  const std::array<Vec2, 4> c = n.rect().WorldCorners();
  ScreenBox box{c[0], c[0]};
  for (const Vec2& p : c) {
    box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y)};
    box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y)};
  }
  return box;
}

float DistanceToBox(const ScreenBox& b, Vec2 p) {
  const float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
  const float dy = std::max({b.min.y - p.y, 0.0f, p.y - b.max.y});
  return std::sqrt(dx * dx + dy * dy);
}

// One walk of the touch test, front to back (the same order and the same cuts as HitBelow): stops
// at the picture actually under the finger, and keeps the nearest handled picture in front of it
// whose extended area holds the finger.
struct TouchWalk {
  Vec2 p;
  float minPixels = 0.0f;
  Node* exact = nullptr;
  Node* nearest = nullptr;
  float nearestDistance = 0.0f;

  // True once the exact hit is found (the walk stops).
  bool Visit(Node* n) {
    if (!n->activeSelf() || n->IsDestroyPending()) return false;
    for (const auto& b : n->behaviours()) {
      if (!b->enabled() || b->IsDestroyPending()) continue;
      if (dynamic_cast<const RectMask*>(b.get())) {
        if (!n->rect().ContainsScreenPoint(p)) return false;
      } else if (auto* g = dynamic_cast<const AlphaGroup*>(b.get())) {
        if (!g->blocksTouches) return false;
      }
    }
    for (size_t i = n->ChildCount(); i-- > 0;)
      if (Visit(n->Child(i))) return true;
    if (!CatchesTouches(*n, p)) {
      ConsiderExtended(n);
      return false;
    }
    exact = n;
    return true;
  }

  void ConsiderExtended(Node* n) {
    bool catches = false;
    for (const auto& b : n->behaviours())
      if (auto* g = dynamic_cast<const Graphic*>(b.get()))
        if (g->enabled() && !g->IsDestroyPending() && g->catchesTouches) catches = true;
    if (!catches) return;
    const ScreenBox box = ScreenBoxOf(*n);
    const Vec2 size = box.max - box.min;
    if (size.x >= minPixels && size.y >= minPixels) return;
    const Vec2 centre = (box.min + box.max) * 0.5f;
    const Vec2 half{std::max(size.x, minPixels) * 0.5f, std::max(size.y, minPixels) * 0.5f};
    if (std::abs(p.x - centre.x) > half.x || std::abs(p.y - centre.y) > half.y) return;
    const float distance = DistanceToBox(box, p);
    if (nearest && distance >= nearestDistance) return;  // a tie goes to the one in front
    if (!RoutesToHandler(n)) return;
    nearest = n;
    nearestDistance = distance;
  }
};

PointerEventData MakeData(int id, Vec2 pos, Vec2 delta, Vec2 press, bool dragging) {
  PointerEventData d;
  d.pointerId = id;
  d.position = pos;
  d.delta = delta;
  d.pressPosition = press;
  d.dragging = dragging;
  return d;
}
}  // namespace

Input::~Input() {
  if (m_world) m_world->RemoveDestroyObserver(this);
}

void Input::Attach(World& world) {
  if (m_world == &world) return;
  if (m_world) Detach(*m_world);
  world.AddDestroyObserver(this);
  m_world = &world;
}

void Input::Detach(World& world) {
  if (m_world != &world) return;
  world.RemoveDestroyObserver(this);
  m_world = nullptr;
  m_pointers.clear();
}

void Input::OnNodeDestroying(Node* node) {
  // The observer runs for every node and behaviour of a destroyed subtree, so clearing exact matches
  // is enough. Pointer entries stay (their release is still consumed), only the receivers go.
  for (PointerState& st : m_pointers) {
    if (st.pressNode == node) st.pressNode = nullptr;
    for (Target& t : st.targets)
      if (t.node == node) t = {};
  }
}

void Input::OnBehaviourDestroying(Behaviour* behaviour) {
  for (PointerState& st : m_pointers)
    for (Target& t : st.targets)
      if (t.behaviour == behaviour) t = {};
}

Node* Input::HitTest(const World& world, Vec2 screenPos) {
  const auto& roots = world.roots();
  for (size_t i = roots.size(); i-- > 0;)
    if (Node* hit = HitBelow(roots[i].get(), screenPos)) return hit;
  return nullptr;
}

Node* Input::TouchTest(const World& world, Vec2 screenPos, float minTouchPixels) {
  if (minTouchPixels <= 0.0f) return HitTest(world, screenPos);
  TouchWalk walk{screenPos, minTouchPixels};
  const auto& roots = world.roots();
  for (size_t i = roots.size(); i-- > 0;)
    if (walk.Visit(roots[i].get())) break;
  if (!walk.nearest) return walk.exact;
  // A handled picture under the finger is at distance 0 from it: the nearest. Only a play area (twice
  // the minimum both ways: a shelf, a game's field under a toy) gives way to the extended area of a
  // picture in front of it, as it would to the picture itself.
  if (walk.exact && RoutesToHandler(walk.exact)) {
    const ScreenBox box = ScreenBoxOf(*walk.exact);
    const float playArea = 2.0f * minTouchPixels;
    if (box.max.x - box.min.x < playArea || box.max.y - box.min.y < playArea) return walk.exact;
  }
  return walk.nearest;
}

Input::Target Input::FindTarget(Node* hit, PointerEventKind kind) {
  for (Node* n = hit; n; n = n->parent()) {
    for (const auto& b : n->behaviours()) {
      if (!b->enabled() || b->IsDestroyPending()) continue;
      auto* h = dynamic_cast<IPointerHandler*>(b.get());
      if (!h || !h->HandlesPointer(kind)) continue;
      // The nearest handler takes the kind even when it may not act on it, so a disabled panel does
      // not pass its touches on to what is behind or above it.
      if (UnderNonInteractableGroup(n)) return {};
      return {h, b.get(), n};
    }
  }
  return {};
}

IPointerHandler* Input::FindHandler(Node* hit, PointerEventKind kind) {
  return FindTarget(hit, kind).handler;
}

bool Input::CanReceive(const Target& t) {
  return t.handler && t.behaviour->IsActiveAndEnabled() && !IsGoing(t.node);
}

Input::PointerState* Input::Find(int pointerId) {
  for (PointerState& st : m_pointers)
    if (st.id == pointerId) return &st;
  return nullptr;
}

bool Input::IsPointerDown(int pointerId) const {
  for (const PointerState& st : m_pointers)
    if (st.id == pointerId) return true;
  return false;
}

bool Input::Deliver(int pointerId, PointerEventKind kind, const PointerEventData& data) {
  PointerState* st = Find(pointerId);
  if (!st) return false;
  const Target t = st->targets[static_cast<size_t>(kind)];
  if (!CanReceive(t)) return true;
  t.handler->OnPointer(kind, data);
  return Find(pointerId) != nullptr;
}

void Input::Process(World& world, const InputFrame& frame) {
  Attach(world);
  m_keyDown.fill(false);
  m_keyUp.fill(false);
  for (const KeySample& k : frame.keys) {
    const size_t i = static_cast<size_t>(k.key);
    if (i >= m_keyHeld.size()) continue;
    if (k.down) {
      if (!m_keyHeld[i]) m_keyDown[i] = true;
      m_keyHeld[i] = true;
    } else {
      if (m_keyHeld[i]) m_keyUp[i] = true;
      m_keyHeld[i] = false;
    }
  }
  // Each sample is copied before handlers run, so nothing refers into the caller's frame meanwhile.
  for (size_t i = 0; i < frame.pointers.size(); ++i) {
    const PointerSample s = frame.pointers[i];
    switch (s.phase) {
      case PointerPhase::Down:
        OnDown(world, s);
        break;
      case PointerPhase::Move:
        OnMove(s);
        break;
      case PointerPhase::Up:
        OnUp(world, s, false);
        break;
      case PointerPhase::Cancel:
        OnUp(world, s, true);
        break;
    }
  }
}

void Input::OnDown(World& world, const PointerSample& s) {
  ++m_pressCount;
  // A second down without an up in between (a lost release): the earlier press ends as cancelled.
  if (Find(s.pointerId)) OnUp(world, s, true);

  Node* hit = TouchTest(world, s.screenPos, m_minTouchPixels);
  PointerState st;
  st.id = s.pointerId;
  st.pressPosition = st.lastPosition = s.screenPos;
  st.pressNode = hit;
  if (hit)
    for (size_t k = 0; k < kKinds; ++k) st.targets[k] = FindTarget(hit, static_cast<PointerEventKind>(k));
  m_pointers.push_back(st);
  Deliver(s.pointerId, PointerEventKind::Down, MakeData(s.pointerId, s.screenPos, {}, s.screenPos, false));
}

void Input::OnMove(const PointerSample& s) {
  PointerState* st = Find(s.pointerId);
  if (!st) return;  // a mouse moving with no button down
  const Vec2 delta = s.screenPos - st->lastPosition;
  if (delta == Vec2{}) return;
  st->lastPosition = s.screenPos;
  const PointerEventData data = MakeData(s.pointerId, s.screenPos, delta, st->pressPosition, true);
  if (!st->dragging) {
    if (Vec2::Distance(s.screenPos, st->pressPosition) <= kDragThresholdPixels) return;
    st->dragging = true;
    Deliver(s.pointerId, PointerEventKind::BeginDrag, data);
    return;
  }
  Deliver(s.pointerId, PointerEventKind::Drag, data);
}

void Input::OnUp(World& world, const PointerSample& s, bool cancelled) {
  PointerState* st = Find(s.pointerId);
  if (!st) return;
  Vec2 pos = st->lastPosition;
  if (!cancelled) {
    // A release away from the last sample moves there first, so the drag sees its last stretch.
    if (s.screenPos != st->lastPosition) {
      PointerSample move = s;
      move.phase = PointerPhase::Move;
      OnMove(move);
      st = Find(s.pointerId);
      if (!st) return;
    }
    pos = s.screenPos;
  }
  const int id = s.pointerId;
  const Vec2 press = st->pressPosition;
  const bool dragging = st->dragging;
  const PointerEventData data = MakeData(id, pos, {}, press, dragging);

  if (!Deliver(id, PointerEventKind::Up, data)) return;
  if (!cancelled) {
    st = Find(id);
    const IPointerHandler* chosen = st->targets[static_cast<size_t>(PointerEventKind::Click)].handler;
    if (chosen && FindHandler(TouchTest(world, pos, m_minTouchPixels), PointerEventKind::Click) == chosen)
      if (!Deliver(id, PointerEventKind::Click, data)) return;
  }
  if (dragging && !Deliver(id, PointerEventKind::EndDrag, data)) return;
  std::erase_if(m_pointers, [id](const PointerState& p) { return p.id == id; });
}

}  // namespace engine
