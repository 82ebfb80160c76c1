#include "engine/world.h"

#include <algorithm>

#include "engine/field_copy.h"
#include "engine/log.h"
#include "engine/type_registry.h"

namespace engine {

World::World(App* app) : m_app(app) {}

World::~World() {
  Clear();
}

Node* World::CreateRoot(std::string name) {
  TreeChanged();
  m_roots.push_back(std::make_unique<Node>(this, std::move(name)));
  return m_roots.back().get();
}

Node* World::FindRoot(std::string_view name) const {
  for (const auto& r : m_roots)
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
  auto it = std::find_if(m_roots.begin(), m_roots.end(), [node](const auto& r) { return r.get() == node; });
  if (it == m_roots.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*it);
  m_roots.erase(it);
  TreeChanged();
  return owned;
}

void World::AdoptRoot(std::unique_ptr<Node> node) {
  node->m_parent = nullptr;
  m_roots.push_back(std::move(node));
  TreeChanged();
}

void World::RemoveDestroyObserver(DestroyObserver* observer) {
  if (m_notifyingObservers == 0) {
    std::erase(m_destroyObservers, observer);
    return;
  }
  // An observer may stop watching from inside a notification: its entry is cleared now and the gap
  // closed once the walk is over.
  for (DestroyObserver*& o : m_destroyObservers)
    if (o == observer) o = nullptr;
}

template <class Notify>
void World::NotifyDestroyObservers(Notify&& notify) {
  ++m_notifyingObservers;
  // By index: an observer added during the walk is told as well.
  for (size_t i = 0; i < m_destroyObservers.size(); ++i)
    if (DestroyObserver* o = m_destroyObservers[i]) notify(*o);
  if (--m_notifyingObservers == 0) std::erase(m_destroyObservers, nullptr);
}

// --- lifecycle -------------------------------------------------------------------------------

void World::NotifyBehaviourAdded(Behaviour* b) {
  TreeChanged();
  if (IsBuilding() || b->m_awoken || !b->m_node->ActiveInHierarchy()) return;
  b->m_awoken = true;
  b->Awake();
}

void World::NotifyActivated(Node* node) {
  if (!IsBuilding()) AwakeTree(node);
}

void World::AwakeTree(Node* node) {
  if (!node->m_active || !node->ActiveInHierarchy()) return;
  // Index-based: an Awake may add behaviours or children (those are awoken when added).
  for (size_t i = 0; i < node->m_behaviours.size(); ++i) {
    Behaviour* b = node->m_behaviours[i].get();
    if (b->m_awoken || b->m_destroyPending) continue;
    b->m_awoken = true;
    b->Awake();
  }
  for (size_t i = 0; i < node->m_children.size(); ++i) AwakeTree(node->m_children[i].get());
}

void World::CollectUpdateOrder(Node* node, std::vector<Behaviour*>& out) {
  if (!node->m_active || node->m_destroyPending) return;
  for (const auto& b : node->m_behaviours)
    if (!b->m_updateDoesNothing) out.push_back(b.get());
  for (const auto& c : node->m_children) CollectUpdateOrder(c.get(), out);
}

void World::StartPending() {
  if (m_updateOrderVersion != m_treeVersion) {
    m_updateOrderVersion = m_treeVersion;
    m_updateOrder.clear();
    for (const auto& r : m_roots)
      if (r->m_keepAlive) CollectUpdateOrder(r.get(), m_updateOrder);
    for (const auto& r : m_roots)
      if (!r->m_keepAlive) CollectUpdateOrder(r.get(), m_updateOrder);
    m_everyEntryStarted = false;
  }
  if (m_everyEntryStarted) return;  // an idle frame touches no behaviour here
  // The walk is over a snapshot: nodes and behaviours are freed only in FlushDestroyed, so every
  // pointer stays valid even if a Start adds, moves or destroys nodes.
  bool everyStarted = true;
  for (Behaviour* b : m_updateOrder) {
    if (b->m_started) continue;
    if (!b->m_awoken || !b->IsActiveAndEnabled()) {
      everyStarted = false;  // it may start in a later frame
      continue;
    }
    b->m_started = true;
    b->Start();
  }
  m_everyEntryStarted = everyStarted;
}

void World::Update(float dt) {
  StartPending();  // also brings m_updateOrder up to date
  // While the order is fresh every entry's node is active and not being destroyed, so only the
  // behaviour's own flags are asked; once an update (or a Start) changes the tree, the rest of the
  // walk asks the whole parent chain again.
  // Behaviours whose Update turned out to be the default one are dropped from the order as the walk
  // passes them (they have all started: the default Update is only reached after Start).
  size_t kept = 0;
  for (size_t i = 0; i < m_updateOrder.size(); ++i) {
    Behaviour* b = m_updateOrder[i];
    if (b->m_started) {
      const bool fresh = m_updateOrderVersion == m_treeVersion;
      if (fresh ? b->m_enabled && !b->m_destroyPending : b->IsActiveAndEnabled()) b->Update(dt);
    }
    if (!b->m_updateDoesNothing) m_updateOrder[kept++] = b;
  }
  m_updateOrder.resize(kept);
}

// --- destruction -----------------------------------------------------------------------------

void World::CallOnDestroy(Node* node) {
  NotifyDestroyObservers([node](DestroyObserver& o) { o.OnNodeDestroying(node); });
  for (const auto& b : node->m_behaviours) {
    Behaviour* behaviour = b.get();
    NotifyDestroyObservers([behaviour](DestroyObserver& o) { o.OnBehaviourDestroying(behaviour); });
    if (b->m_awoken) b->OnDestroy();
  }
  for (size_t i = 0; i < node->m_children.size(); ++i) CallOnDestroy(node->m_children[i].get());
}

void World::DestroyNow(std::unique_ptr<Node> node) {
  if (!node) return;
  TreeChanged();
  CallOnDestroy(node.get());
}

void World::DestroyBehaviourNow(Node* node, size_t index) {
  TreeChanged();
  std::unique_ptr<Behaviour> b = std::move(node->m_behaviours[index]);
  node->m_behaviours.erase(node->m_behaviours.begin() + static_cast<std::ptrdiff_t>(index));
  if (b->ShapesDrawing()) --node->m_drawingBehaviours;
  Behaviour* behaviour = b.get();
  NotifyDestroyObservers([behaviour](DestroyObserver& o) { o.OnBehaviourDestroying(behaviour); });
  if (b->m_awoken) b->OnDestroy();
}

// Returns true when something was destroyed below (or at) `node`'s children.
bool World::FlushNode(Node* node) {
  bool any = false;
  for (size_t i = 0; i < node->m_behaviours.size();) {
    if (node->m_behaviours[i]->m_destroyPending) {
      DestroyBehaviourNow(node, i);
      any = true;
    } else {
      ++i;
    }
  }
  for (size_t i = 0; i < node->m_children.size();) {
    Node* child = node->m_children[i].get();
    if (child->m_destroyPending) {
      std::unique_ptr<Node> owned = std::move(node->m_children[i]);
      node->m_children.erase(node->m_children.begin() + static_cast<std::ptrdiff_t>(i));
      owned->m_parent = nullptr;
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
  for (int round = 0; m_destroyRequested && round < 16; ++round) {
    m_destroyRequested = false;
    for (size_t i = 0; i < m_roots.size();) {
      Node* root = m_roots[i].get();
      if (root->m_destroyPending) {
        std::unique_ptr<Node> owned = std::move(m_roots[i]);
        m_roots.erase(m_roots.begin() + static_cast<std::ptrdiff_t>(i));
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
  for (size_t i = 0; i < m_roots.size();) {
    if (!m_roots[i]->m_keepAlive) {
      doomed.push_back(std::move(m_roots[i]));
      m_roots.erase(m_roots.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  for (auto& n : doomed) DestroyNow(std::move(n));
}

void World::Clear() {
  TreeChanged();
  std::vector<std::unique_ptr<Node>> doomed = std::move(m_roots);
  m_roots.clear();
  for (auto& n : doomed) DestroyNow(std::move(n));
}

// --- instantiation ---------------------------------------------------------------------------

namespace {
bool CopyStructure(const Node& from, Node& to, CopyRemap& remap,
                   std::vector<std::pair<Behaviour*, Behaviour*>>& pairs) {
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
