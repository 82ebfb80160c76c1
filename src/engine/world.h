#pragma once
// The scene tree of one application: root nodes, the behaviour lifecycle, deferred destruction and the
// per-frame update walk.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/nesting_cap.h"
#include "engine/node.h"
#include "engine/object_table.h"

namespace engine {

class App;

// Told about nodes and behaviours just before they are destroyed (input forgets pressed nodes).
// Every node and behaviour of a destroyed subtree is announced, parent before children, each node
// before its behaviours; then (for a behaviour) its OnDestroy runs. The memory is freed only after the
// whole subtree has been announced, so an observer may still read any of it. Observers may start or
// stop watching from inside a notification.
class DestroyObserver {
 public:
  virtual ~DestroyObserver() = default;
  virtual void OnNodeDestroying(Node* node) = 0;
  virtual void OnBehaviourDestroying(Behaviour* behaviour) = 0;
};

// One authored call being run: its target and the method's name (see CallList::Invoke).
struct AuthoredCallLevel {
  const Behaviour* target = nullptr;
  const std::string* method = nullptr;
};

class World {
 public:
  explicit World(App* app = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  App* app() const { return m_app; }

  // The slot table of every node and behaviour of this world: what references are checked against.
  ObjectTable& objects() { return m_objects; }
  const ObjectTable& objects() const { return m_objects; }

  // Screen size in pixels: the parent rect of every root node.
  Vec2 screenSize() const { return m_screenSize; }
  void SetScreenSize(Vec2 size) { m_screenSize = size; }

  const std::vector<std::unique_ptr<Node>>& roots() const { return m_roots; }
  Node* CreateRoot(std::string name);
  Node* FindRoot(std::string_view name) const;
  // Finds a node by slash-separated path from a root ("Canvas/Main/Sponge").
  Node* FindPath(std::string_view path) const;

  // Copies `original`'s subtree under `parent` (null: as a root): node state and every reflected
  // field of every behaviour. References into the copied subtree are remapped to the copies; others
  // keep their target. The copies are awoken like new nodes. Returns null (and logs) when a behaviour
  // type is not registered.
  Node* Instantiate(const Node& original, Node* parent, bool keepWorldPlacement = false);

  // While building a scene, awakening is held back until the whole tree exists and its references
  // are resolved; AwakeTree then awakes what is active, in hierarchy order.
  void BeginBuild() { ++m_buildDepth; }
  void EndBuild() { --m_buildDepth; }
  bool IsBuilding() const { return m_buildDepth > 0; }
  void AwakeTree(Node* node);

  // Runs Start on every behaviour that has not started and is active and enabled, in hierarchy order.
  void StartPending();
  // One frame of behaviour updates: pending Starts, then Update(dt) on every active and enabled
  // behaviour in hierarchy order, keep-alive roots first.
  void Update(float dt);
  // Performs destroys requested during the frame.
  void FlushDestroyed();
  // Destroys every root that is not kept alive (immediately, OnDestroy included).
  void DestroySceneRoots();
  // Destroys everything (immediately).
  void Clear();

  void AddDestroyObserver(DestroyObserver* observer) { m_destroyObservers.push_back(observer); }
  void RemoveDestroyObserver(DestroyObserver* observer);

  // The authored calls running now, nested in each other; bounded so that content calling itself in
  // a loop is stopped instead of overflowing the stack.
  NestingCap<AuthoredCallLevel>& callNesting() { return m_callNesting; }

  // Called by Node and Behaviour.
  void NotifyBehaviourAdded(Behaviour* b);
  void NotifyActivated(Node* node);
  void RequestDestroyFlush() {
    m_destroyRequested = true;
    TreeChanged();
  }
  // Nodes were added, moved, reordered, switched on or off, or marked for destruction: the update
  // order is collected again before the next frame's walk.
  void TreeChanged() { ++m_treeVersion; }
  std::unique_ptr<Node> TakeRoot(Node* node);
  void AdoptRoot(std::unique_ptr<Node> node);

 private:
  void CollectUpdateOrder(Node* node, std::vector<Behaviour*>& out);
  void DestroyNow(std::unique_ptr<Node> node);
  void CallOnDestroy(Node* node);
  void DestroyBehaviourNow(Node* node, size_t index);
  bool FlushNode(Node* node);
  template <class Notify>
  void NotifyDestroyObservers(Notify&& notify);

  App* m_app;
  ObjectTable m_objects;  // before the roots: it outlives every node
  Vec2 m_screenSize{640.0f, 1136.0f};
  int m_buildDepth = 0;
  bool m_destroyRequested = false;
  std::vector<std::unique_ptr<Node>> m_roots;
  // Walked by index while observers are told; see RemoveDestroyObserver.
  std::vector<DestroyObserver*> m_destroyObservers;
  int m_notifyingObservers = 0;
  // Every behaviour of an active node that is not being destroyed, in hierarchy order, keep-alive
  // roots first, but for those whose Update is the default one (which does nothing). Collected again only
  // when the tree changed (m_treeVersion moved past m_updateOrderVersion), so an idle frame costs one pass
  // over it. Entries stay valid pointers until FlushDestroyed, which marks the tree changed.
  std::vector<Behaviour*> m_updateOrder;
  uint64_t m_treeVersion = 1;
  uint64_t m_updateOrderVersion = 0;
  // Set by a start walk that left every entry of m_updateOrder started: until the order is collected
  // again there is nothing to start (a started behaviour stays started, and a new one only enters a
  // new order), so the walk is skipped.
  bool m_everyEntryStarted = false;
  NestingCap<AuthoredCallLevel> m_callNesting;
};

}  // namespace engine
