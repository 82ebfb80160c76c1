#include "engine/node.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

const std::vector<std::unique_ptr<Behaviour>>& BehavioursOf(const Node* node) { return node->behaviours(); }

Node::Node(World* world, std::string name) : world_(world), name_(std::move(name)), rect_(this) {
  if (world_) handle_ = world_->objects().Add(this);
}

Node::~Node() {
  // Behaviours go first (as the members would), while the node and its world are still whole; each
  // frees its own slot.
  behaviours_.clear();
  children_.clear();
  if (world_) world_->objects().Remove(handle_);
}

App* Node::app() const { return world_ ? world_->app() : nullptr; }

std::string Node::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

bool Node::ActiveInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active_) return false;
  return true;
}

void Node::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  if (world_) world_->TreeChanged();
  if (active && world_ && ActiveInHierarchy()) world_->NotifyActivated(this);
}

Node* Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

Node* Node::FindChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Node* Node::FindPath(std::string_view path) {
  Node* n = this;
  while (n && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty()) n = n->FindChild(part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return n;
}

bool Node::IsDescendantOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Node* Node::AddChild(std::string name) {
  auto child = std::make_unique<Node>(world_, std::move(name));
  child->parent_ = this;
  children_.push_back(std::move(child));
  if (world_) world_->TreeChanged();
  return children_.back().get();
}

std::unique_ptr<Node> Node::DetachFromParent() {
  if (!parent_) return world_ ? world_->TakeRoot(this) : nullptr;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  return self;
}

bool Node::SetParent(Node* parent, bool keepWorldPlacement) {
  if (parent == this || (parent && parent->IsDescendantOf(this))) {
    Log::Error("cannot move " + Path() + " under itself");
    return false;
  }
  if (parent && parent->world_ != world_) return false;
  const bool wasActive = ActiveInHierarchy();
  const Affine2 world = rect_.WorldMatrix();
  std::unique_ptr<Node> self = DetachFromParent();
  if (!self) return false;
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(std::move(self));
    world_->TreeChanged();
  } else {
    world_->AdoptRoot(std::move(self));
  }
  if (keepWorldPlacement) rect_.SetWorldPlacement(world);
  if (!wasActive && world_ && ActiveInHierarchy()) world_->NotifyActivated(this);
  return true;
}

size_t Node::SiblingIndex() const {
  const auto& siblings = parent_ ? parent_->children_ : world_->roots();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return i;
  return 0;
}

void Node::SetSiblingIndex(size_t index) {
  if (!parent_) return;  // root order is load order
  auto& siblings = parent_->children_;
  const size_t from = SiblingIndex();
  index = std::min(index, siblings.size() - 1);
  if (from == index) return;
  std::unique_ptr<Node> self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
  if (world_) world_->TreeChanged();
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->children_.size() - 1);
}

Behaviour* Node::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
  if (!behaviour) return nullptr;
  behaviour->node_ = this;
  if (world_) behaviour->handle_ = world_->objects().Add(behaviour.get());
  behaviours_.push_back(std::move(behaviour));
  Behaviour* b = behaviours_.back().get();
  if (world_) world_->NotifyBehaviourAdded(b);
  return b;
}

void Node::Destroy() {
  if (destroyPending_) return;
  destroyPending_ = true;
  if (world_) world_->RequestDestroyFlush();
}

void Node::SetKeepAlive() {
  Root()->keepAlive_ = true;
  if (world_) world_->TreeChanged();
}

bool Node::keepAlive() const {
  const Node* n = this;
  while (n->parent_) n = n->parent_;
  return n->keepAlive_;
}

}  // namespace engine
