#pragma once
// A node of the scene tree: name, active flag, rect transform, owned children (sibling order is draw
// order) and owned behaviours. Every node lives in a World, which owns the root nodes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/rect_transform.h"

namespace engine {

class World;

class Node {
 public:
  Node(World* world, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  World* world() const { return m_world; }
  App* app() const;
  // Its slot in the world's object table (default for a node outside any world).
  ObjectHandle handle() const { return m_handle; }

  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  // Slash-separated path from the root, for log lines: "Canvas/Main/Sponge".
  std::string Path() const;

  // --- active state ---
  bool activeSelf() const { return m_active; }
  bool ActiveInHierarchy() const;
  // Activating a node awakes the behaviours below it that have not been awoken yet.
  void SetActive(bool active);

  // --- hierarchy ---
  Node* parent() const { return m_parent; }
  Node* Root();
  const std::vector<std::unique_ptr<Node>>& children() const { return m_children; }
  size_t ChildCount() const { return m_children.size(); }
  Node* Child(size_t index) const { return index < m_children.size() ? m_children[index].get() : nullptr; }
  Node* FindChild(std::string_view name) const;
  // Follows a slash-separated path of child names below this node ("" is the node itself).
  Node* FindPath(std::string_view path);
  bool IsDescendantOf(const Node* ancestor) const;

  // Creates a new child at the end of the sibling list.
  Node* AddChild(std::string name);
  // Moves the node under `parent` (null: make it a root of its world), as last sibling. With
  // keepWorldPlacement the node keeps its screen position, rotation and scale; otherwise it keeps
  // its local values. Moving a node under itself or its own descendant is refused.
  bool SetParent(Node* parent, bool keepWorldPlacement = false);
  size_t SiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // --- behaviours ---
  const std::vector<std::unique_ptr<Behaviour>>& behaviours() const { return m_behaviours; }
  // Whether any of the behaviours is an element the draw list reads (Behaviour::ShapesDrawing).
  bool HasDrawingBehaviours() const { return m_drawingBehaviours > 0; }
  Behaviour* AddBehaviour(std::unique_ptr<Behaviour> behaviour);
  template <class T, class... Args>
  T* AddBehaviour(Args&&... args) {
    return static_cast<T*>(AddBehaviour(std::make_unique<T>(std::forward<Args>(args)...)));
  }

  // Lookups by type (classes or interfaces), always in hierarchy order: depth first, parent before
  // children, children in sibling order; behaviours of one node in the order they were added.
  template <class T>
  T* GetBehaviour() const {
    for (const auto& b : m_behaviours)
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetBehaviours(std::vector<T*>& out) const {
    for (const auto& b : m_behaviours)
      if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
  }
  template <class T>
  T* GetBehaviourInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    return FindInChildren<T>(includeInactive);
  }
  template <class T>
  std::vector<T*> GetBehavioursInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    if (includeInactive || ActiveInHierarchy()) CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetBehaviourInParent() const {
    for (const Node* n = this; n; n = n->m_parent)
      if (T* t = n->GetBehaviour<T>()) return t;
    return nullptr;
  }

  // --- transform ---
  RectTransform& rect() { return m_rect; }
  const RectTransform& rect() const { return m_rect; }

  // --- lifetime ---
  // Destroys the node and its subtree at the end of the frame.
  void Destroy();
  bool IsDestroyPending() const { return m_destroyPending; }
  // Keeps the node's root alive across scene loads.
  void SetKeepAlive();
  bool keepAlive() const;

 private:
  friend class World;
  template <class T>
  T* FindInChildren(bool includeInactive) const {
    if (T* t = GetBehaviour<T>()) return t;
    for (const auto& c : m_children)
      if (includeInactive || c->m_active)
        if (T* t = c->FindInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    GetBehaviours<T>(out);
    for (const auto& c : m_children)
      if (includeInactive || c->m_active) c->CollectInChildren<T>(out, includeInactive);
  }
  std::unique_ptr<Node> DetachFromParent();

  World* m_world;
  ObjectHandle m_handle;
  std::string m_name;
  bool m_active = true;
  bool m_keepAlive = false;
  bool m_destroyPending = false;
  Node* m_parent = nullptr;
  std::vector<std::unique_ptr<Node>> m_children;
  std::vector<std::unique_ptr<Behaviour>> m_behaviours;
  uint32_t m_drawingBehaviours = 0;  // how many of them answer ShapesDrawing
  RectTransform m_rect;
};

}  // namespace engine
