#include "engine/input.h"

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

  Node* hit = HitTest(world, s.screenPos);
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
    if (chosen && FindHandler(HitTest(world, pos), PointerEventKind::Click) == chosen)
      if (!Deliver(id, PointerEventKind::Click, data)) return;
  }
  if (dragging && !Deliver(id, PointerEventKind::EndDrag, data)) return;
  std::erase_if(m_pointers, [id](const PointerState& p) { return p.id == id; });
}

}  // namespace engine
