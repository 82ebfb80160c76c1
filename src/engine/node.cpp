/*
 * Keeps the scene tree linked while nodes are added, moved, switched on and off, and destroyed. A
 * parent owns its children through unique_ptr and each child points back with a raw m_parent, so a
 * move takes the owning pointer out of one list before it enters another. Adding, reordering and
 * activity changes call TreeChanged on the world, and a node that becomes active in the hierarchy
 * is passed to NotifyActivated.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

const std::vector<std::unique_ptr<Behaviour>>& BehavioursOf(const Node* node) {
  return node->behaviours();
}

Node::Node(World* world, std::string name) : m_world(world), m_name(std::move(name)), m_rect(this) {
  if (m_world) m_handle = m_world->objects().Add(this);
}

Node::~Node() {
  // Behaviours go first (as the members would), while the node and its world are still whole; each
  // frees its own slot.
  m_behaviours.clear();
  // The subtree goes while this node's handle still resolves; its own slot is given up last.
  m_children.clear();
  if (m_world) m_world->objects().Remove(m_handle);
}

App* Node::app() const {
  return m_world ? m_world->app() : nullptr;
}

std::string Node::Path() const {
  if (!m_parent) return m_name;
  return m_parent->Path() + "/" + m_name;
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->m_parent)
    if (!n->m_active) return false;
  return true;
}

void Node::SetActive(bool active) {
  if (m_active == active) return;
  m_active = active;
  if (m_world) m_world->TreeChanged();
  // Under an inactive ancestor nothing is announced yet; switching that ancestor on later
  // announces the ancestor instead.
  if (active && m_world && ActiveInHierarchy()) m_world->NotifyActivated(this);
}

Node* Node::Root() {
  Node* n = this;
  while (n->m_parent) n = n->m_parent;
  return n;
}

Node* Node::FindChild(std::string_view name) const {
  for (const auto& c : m_children)
    if (c->m_name == name) return c.get();
  return nullptr;
}

Node* Node::FindPath(std::string_view path) {
  Node* n = this;
  while (n && !path.empty()) {
    const size_t slash = path.find('/');
    // Empty parts are skipped: "a//b" steps to "a", stays there for the empty part, then steps to
    // "b". With no slash left, substr(0, npos) takes the whole rest.
    const std::string_view part = path.substr(0, slash);
    if (!part.empty()) n = n->FindChild(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return n;
}

bool Node::IsDescendantOf(const Node* ancestor) const {
  for (const Node* n = m_parent; n; n = n->m_parent)
    if (n == ancestor) return true;
  return false;
}

Node* Node::AddChild(std::string name) {
  auto child = std::make_unique<Node>(m_world, std::move(name));
  child->m_parent = this;
  m_children.push_back(std::move(child));
  if (m_world) m_world->TreeChanged();
  return m_children.back().get();
}

std::unique_ptr<Node> Node::DetachFromParent() {
  if (!m_parent) return m_world ? m_world->TakeRoot(this) : nullptr;
  auto& siblings = m_parent->m_children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  // Ownership must leave the slot before the erase, or erasing it would delete this node.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  m_parent = nullptr;
  return self;
}

bool Node::SetParent(Node* parent, bool keepWorldPlacement) {
  if (parent == this || (parent && parent->IsDescendantOf(this))) {
    Log::Error("cannot move " + Path() + " under itself");
    return false;
  }
  if (parent && parent->m_world != m_world) return false;
  // Activity and world placement both depend on the ancestors, so they are read before the node
  // leaves them.
  const bool wasActive = ActiveInHierarchy();
  const Affine2 world = m_rect.WorldMatrix();
  std::unique_ptr<Node> self = DetachFromParent();
  if (!self) return false;
  if (parent) {
    m_parent = parent;
    parent->m_children.push_back(std::move(self));
    m_world->TreeChanged();
  } else {
    m_world->AdoptRoot(std::move(self));
  }
  if (keepWorldPlacement) m_rect.SetWorldPlacement(world);
  if (!wasActive && m_world && ActiveInHierarchy()) m_world->NotifyActivated(this);
  return true;
}

size_t Node::SiblingIndex() const {
  const auto& siblings = m_parent ? m_parent->m_children : m_world->roots();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return i;
  return 0;
}

void Node::SetSiblingIndex(size_t index) {
  if (!m_parent) return;  // root order is load order
  auto& siblings = m_parent->m_children;
  const size_t from = SiblingIndex();
  index = std::min(index, siblings.size() - 1);
  if (from == index) return;
  // The index is the position after the move: taking A to 2 in [A, B, C] leaves [B, C], and
  // inserting at 2 gives [B, C, A].
  std::unique_ptr<Node> self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
  if (m_world) m_world->TreeChanged();
}

void Node::SetAsLastSibling() {
  if (m_parent) SetSiblingIndex(m_parent->m_children.size() - 1);
}

Behaviour* Node::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
  if (!behaviour) return nullptr;
  behaviour->m_node = this;
  // The node pointer and handle are set before NotifyBehaviourAdded, so the world is told about a
  // behaviour that is already attached.
  if (m_world) behaviour->m_handle = m_world->objects().Add(behaviour.get());
  m_behaviours.push_back(std::move(behaviour));
  Behaviour* b = m_behaviours.back().get();
  if (b->ShapesDrawing()) ++m_drawingBehaviours;
  if (m_world) m_world->NotifyBehaviourAdded(b);
  return b;
}

void Node::Destroy() {
  // Repeated calls ask for only one flush.
  if (m_destroyPending) return;
  m_destroyPending = true;
  if (m_world) m_world->RequestDestroyFlush();
}

void Node::SetKeepAlive() {
  // The flag sits on the root, where keepAlive reads it, so a node moved under another root takes
  // that root's answer.
  Root()->m_keepAlive = true;
  if (m_world) m_world->TreeChanged();
}

bool Node::keepAlive() const {
  const Node* n = this;
  while (n->m_parent) n = n->m_parent;
  return n->m_keepAlive;
}

}  // namespace engine
