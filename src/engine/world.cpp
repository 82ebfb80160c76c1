#include "engine/world.h"

#include <algorithm>

#include "engine/field_copy.h"
#include "engine/log.h"
#include "engine/type_registry.h"

namespace engine {

World::World(App* app) : app_(app) {}

World::~World() { Clear(); }

Node* World::CreateRoot(std::string name) {
  TreeChanged();
  roots_.push_back(std::make_unique<Node>(this, std::move(name)));
  return roots_.back().get();
}

Node* World::FindRoot(std::string_view name) const {
  for (const auto& r : roots_)
    if (r->name() == name) return r.get();
  return nullptr;
}

Node* World::FindPath(std::string_view path) const {
  const size_t slash = path.find('/');
  Node* root = FindRoot(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->FindPath(path.substr(slash + 1));
}

std::unique_ptr<Node> World::TakeRoot(Node* node) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [node](const auto& r) { return r.get() == node; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  roots_.erase(it);
  TreeChanged();
  return owned;
}

void World::AdoptRoot(std::unique_ptr<Node> node) {
  node->parent_ = nullptr;
  roots_.push_back(std::move(node));
  TreeChanged();
}

void World::RemoveDestroyObserver(DestroyObserver* observer) {
  if (notifyingObservers_ == 0) {
    std::erase(destroyObservers_, observer);
    return;
  }
  // An observer may stop watching from inside a notification: its entry is cleared now and the gap
  // closed once the walk is over.
  for (DestroyObserver*& o : destroyObservers_)
    if (o == observer) o = nullptr;
}

template <class Notify>
void World::NotifyDestroyObservers(Notify&& notify) {
  ++notifyingObservers_;
  // By index: an observer added during the walk is told as well.
  for (size_t i = 0; i < destroyObservers_.size(); ++i)
    if (DestroyObserver* o = destroyObservers_[i]) notify(*o);
  if (--notifyingObservers_ == 0) std::erase(destroyObservers_, nullptr);
}

// --- lifecycle -------------------------------------------------------------------------------

void World::NotifyBehaviourAdded(Behaviour* b) {
  TreeChanged();
  if (IsBuilding() || b->awoken_ || !b->node_->ActiveInHierarchy()) return;
  b->awoken_ = true;
  b->Awake();
}

void World::NotifyActivated(Node* node) {
  if (!IsBuilding()) AwakeTree(node);
}

void World::AwakeTree(Node* node) {
  if (!node->active_ || !node->ActiveInHierarchy()) return;
  // Index-based: an Awake may add behaviours or children (those are awoken when added).
  for (size_t i = 0; i < node->behaviours_.size(); ++i) {
    Behaviour* b = node->behaviours_[i].get();
    if (b->awoken_ || b->destroyPending_) continue;
    b->awoken_ = true;
    b->Awake();
  }
  for (size_t i = 0; i < node->children_.size(); ++i) AwakeTree(node->children_[i].get());
}

void World::CollectUpdateOrder(Node* node, std::vector<Behaviour*>& out) {
  if (!node->active_ || node->destroyPending_) return;
  for (const auto& b : node->behaviours_) out.push_back(b.get());
  for (const auto& c : node->children_) CollectUpdateOrder(c.get(), out);
}

void World::StartPending() {
  if (updateOrderVersion_ != treeVersion_) {
    updateOrderVersion_ = treeVersion_;
    updateOrder_.clear();
    for (const auto& r : roots_)
      if (r->keepAlive_) CollectUpdateOrder(r.get(), updateOrder_);
    for (const auto& r : roots_)
      if (!r->keepAlive_) CollectUpdateOrder(r.get(), updateOrder_);
  }
  // The walk is over a snapshot: nodes and behaviours are freed only in FlushDestroyed, so every
  // pointer stays valid even if a Start adds, moves or destroys nodes.
  for (Behaviour* b : updateOrder_) {
    if (b->started_ || !b->awoken_ || !b->IsActiveAndEnabled()) continue;
    b->started_ = true;
    b->Start();
  }
}

void World::Update(float dt) {
  StartPending();  // also brings updateOrder_ up to date
  // While the order is fresh every entry's node is active and not being destroyed, so only the
  // behaviour's own flags are asked; once an update (or a Start) changes the tree, the rest of the
  // walk asks the whole parent chain again.
  for (Behaviour* b : updateOrder_) {
    if (!b->started_) continue;
    const bool fresh = updateOrderVersion_ == treeVersion_;
    if (fresh ? b->enabled_ && !b->destroyPending_ : b->IsActiveAndEnabled()) b->Update(dt);
  }
}

// --- destruction -----------------------------------------------------------------------------

void World::CallOnDestroy(Node* node) {
  NotifyDestroyObservers([node](DestroyObserver& o) { o.OnNodeDestroying(node); });
  for (const auto& b : node->behaviours_) {
    Behaviour* behaviour = b.get();
    NotifyDestroyObservers([behaviour](DestroyObserver& o) { o.OnBehaviourDestroying(behaviour); });
    if (b->awoken_) b->OnDestroy();
  }
  for (size_t i = 0; i < node->children_.size(); ++i) CallOnDestroy(node->children_[i].get());
}

void World::DestroyNow(std::unique_ptr<Node> node) {
  if (!node) return;
  TreeChanged();
  CallOnDestroy(node.get());
}

void World::DestroyBehaviourNow(Node* node, size_t index) {
  TreeChanged();
  std::unique_ptr<Behaviour> b = std::move(node->behaviours_[index]);
  node->behaviours_.erase(node->behaviours_.begin() + static_cast<std::ptrdiff_t>(index));
  Behaviour* behaviour = b.get();
  NotifyDestroyObservers([behaviour](DestroyObserver& o) { o.OnBehaviourDestroying(behaviour); });
  if (b->awoken_) b->OnDestroy();
}

// Returns true when something was destroyed below (or at) `node`'s children.
bool World::FlushNode(Node* node) {
  bool any = false;
  for (size_t i = 0; i < node->behaviours_.size();) {
    if (node->behaviours_[i]->destroyPending_) {
      DestroyBehaviourNow(node, i);
      any = true;
    } else {
      ++i;
    }
  }
  for (size_t i = 0; i < node->children_.size();) {
    Node* child = node->children_[i].get();
    if (child->destroyPending_) {
      std::unique_ptr<Node> owned = std::move(node->children_[i]);
      node->children_.erase(node->children_.begin() + static_cast<std::ptrdiff_t>(i));
      owned->parent_ = nullptr;
      DestroyNow(std::move(owned));
      any = true;
    } else {
      any = FlushNode(child) || any;
      ++i;
    }
  }
  return any;
}

void World::FlushDestroyed() {
  // OnDestroy may ask for further destroys; they are performed in the same flush.
  for (int round = 0; destroyRequested_ && round < 16; ++round) {
    destroyRequested_ = false;
    for (size_t i = 0; i < roots_.size();) {
      Node* root = roots_[i].get();
      if (root->destroyPending_) {
        std::unique_ptr<Node> owned = std::move(roots_[i]);
        roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(i));
        DestroyNow(std::move(owned));
      } else {
        FlushNode(root);
        ++i;
      }
    }
  }
}

void World::DestroySceneRoots() {
  TreeChanged();
  std::vector<std::unique_ptr<Node>> doomed;
  for (size_t i = 0; i < roots_.size();) {
    if (!roots_[i]->keepAlive_) {
      doomed.push_back(std::move(roots_[i]));
      roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (auto& n : doomed) DestroyNow(std::move(n));
}

void World::Clear() {
  TreeChanged();
  std::vector<std::unique_ptr<Node>> doomed = std::move(roots_);
  roots_.clear();
  for (auto& n : doomed) DestroyNow(std::move(n));
}

// --- instantiation ---------------------------------------------------------------------------

namespace {
bool CopyStructure(const Node& from, Node& to, CopyRemap& remap, std::vector<std::pair<Behaviour*, Behaviour*>>& pairs) {
  remap.nodes[&from] = &to;
  to.SetActive(from.activeSelf());
  to.rect().CopyValuesFrom(from.rect());
  for (const auto& b : from.behaviours()) {
    std::unique_ptr<Behaviour> copy = TypeRegistry::Global().Create(b->TypeName());
    if (!copy) {
      Log::Error("cannot copy " + from.Path() + ": behaviour type " + std::string(b->TypeName()) +
                 " is not registered");
      return false;
    }
    copy->SetEnabled(b->enabled());
    Behaviour* added = to.AddBehaviour(std::move(copy));
    remap.behaviours[b.get()] = added;
    pairs.emplace_back(b.get(), added);
  }
  for (const auto& c : from.children()) {
    Node* child = to.AddChild(c->name());
    if (!CopyStructure(*c, *child, remap, pairs)) return false;
  }
  return true;
}
}  // namespace

Node* World::Instantiate(const Node& original, Node* parent, bool keepWorldPlacement) {
  if (parent && parent->world() != this) return nullptr;
  const Affine2 originalWorld = original.rect().WorldMatrix();
  BeginBuild();
  Node* copy = parent ? parent->AddChild(original.name()) : CreateRoot(original.name());
  CopyRemap remap;
  std::vector<std::pair<Behaviour*, Behaviour*>> pairs;
  const bool ok = CopyStructure(original, *copy, remap, pairs);
  if (ok)
    for (auto& [from, to] : pairs) CopyFields(*from, *to, remap);
  EndBuild();
  if (!ok) {
    std::unique_ptr<Node> owned = copy->DetachFromParent();
    return nullptr;  // never awoken: destroyed without callbacks
  }
  if (keepWorldPlacement) copy->rect().SetWorldPlacement(originalWorld);
  if (!IsBuilding()) AwakeTree(copy);
  return copy;
}

}  // namespace engine
