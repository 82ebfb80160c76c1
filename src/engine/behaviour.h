#pragma once
// Base of everything attached to a node. The node owns its behaviours; the world drives their
// lifecycle: Awake when created on an active node (or when the node first becomes active), Start once
// before the first Update while active and enabled, Update(dt) every frame while active and enabled,
// OnDestroy when the node (or the behaviour) is destroyed.

#include <memory>
#include <string_view>

#include "engine/fields.h"

namespace engine {

class App;
class Node;
class RectTransform;
class World;

// Gives a behaviour class its content type name:  QF_BEHAVIOUR(Image)
#define QF_BEHAVIOUR(Name)                             \
 public:                                               \
  static constexpr std::string_view kTypeName = #Name; \
  std::string_view TypeName() const override {         \
    return kTypeName;                                  \
  }                                                    \
                                                       \
 private:

class Behaviour {
 public:
  Behaviour() = default;
  // Frees the behaviour's slot: every reference to it reads as empty from now on.
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  virtual std::string_view TypeName() const = 0;
  // Authored fields and callable methods, base class first.
  virtual void Reflect(Fields&) {}
  // True for the elements the frame's draw list reads (pictures, texts, group alphas, masks). The
  // draw list builder passes over the behaviours of a node that holds none of them without
  // touching them (asked once, when the behaviour is added).
  virtual bool ShapesDrawing() const { return false; }

  Node* node() const { return m_node; }
  RectTransform& rect() const;
  World* world() const;
  App* app() const;  // null for a world that runs without an application (unit tests)

  bool enabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool IsActiveAndEnabled() const;
  bool IsAwake() const { return m_awoken; }
  bool IsStarted() const { return m_started; }

  // Its slot in the world's object table (default until attached to a node in a world).
  ObjectHandle handle() const { return m_handle; }

  // Removes this behaviour from its node at the end of the frame.
  void Destroy();
  bool IsDestroyPending() const { return m_destroyPending; }

 protected:
  virtual void Awake() {}
  virtual void Start() {}
  // The default does nothing, and says so: a behaviour whose class keeps it leaves the world's update
  // list after its first frame, so thousands of such behaviours cost an idle frame nothing.
  virtual void Update(float /*dt*/) { m_updateDoesNothing = true; }
  virtual void OnDestroy() {}

 private:
  friend class Node;
  friend class World;
  Node* m_node = nullptr;
  ObjectHandle m_handle;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_destroyPending = false;
  bool m_updateDoesNothing = false;  // set by the default Update
};

// --- Ref<T> implementation (needs Behaviour complete) ----------------------------------------------
template <class T>
Ref<T>::Ref(T* target) {
  Set(dynamic_cast<Behaviour*>(target), target);
}

template <class T>
void Ref<T>::Set(Behaviour* behaviour, T* target) {
  m_life = WeakHandle::Of(behaviour);
  const bool bound = !m_life.IsEmpty() && target;
  m_behaviour = bound ? behaviour : nullptr;
  m_target = bound ? target : nullptr;
  m_node = bound ? behaviour->node() : nullptr;
  if (!bound) m_life = {};
}

template <class T>
bool Ref<T>::Bind(Node* node, std::string_view typeName) {
  Set(nullptr, nullptr);
  if (!node) return true;
  for (const auto& b : BehavioursOf(node)) {
    if (!typeName.empty() && !BehaviourMatchesTypeName(b.get(), typeName)) continue;
    if (T* t = dynamic_cast<T*>(b.get())) {
      Set(b.get(), t);
      return true;
    }
  }
  return false;
}

template <class T>
bool Ref<T>::BindExact(Node* /*node*/, Behaviour* behaviour) {
  // A behaviour's node is the one it is attached to; the node argument only matters to node
  // references.
  T* t = behaviour ? dynamic_cast<T*>(behaviour) : nullptr;
  Set(t ? behaviour : nullptr, t);
  return behaviour == nullptr || t != nullptr;
}

}  // namespace engine
