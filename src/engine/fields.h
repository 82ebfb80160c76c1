#pragma once
// Field declaration: a behaviour or record lists its authored fields once, in Reflect(Fields&), and every
// visitor (scene loading, JSON persistence, cloning, the scene checker, authored-call lookup) walks that
// one list. Leaves are virtual; records, lists and enums are templates that reduce to leaves.

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"
#include "engine/object_table.h"

namespace engine {

class Node;
class Behaviour;
class Fields;

// --- enums -------------------------------------------------------------------------------------
// Enums are authored as their number or their name. An enum gets names by an overload of
// EnumEntriesOf found by argument-dependent lookup:
//   inline std::span<const EnumEntry> EnumEntriesOf(SwipeAxis) { return kSwipeAxisNames; }
struct EnumEntry {
  std::string_view name;
  int value;
};

template <class E>
std::span<const EnumEntry> EnumEntriesFor() {
  if constexpr (requires(E e) { EnumEntriesOf(e); }) {
    return EnumEntriesOf(E{});
  } else {
    return {};
  }
}

// --- references --------------------------------------------------------------------------------
// A reference to a node, or to a behaviour on a node, authored as "@path" or "@path:Type". It holds
// the target's handle in its world's object table (see object_table.h), so it reads as empty once
// the target has been destroyed: a reference can never dangle. Binding it (scene loading, copying,
// or the constructors below) takes the handle; reading it checks the handle (one index and compare)
// and then gives the pointer remembered at binding.
class RefBase {
 public:
  virtual ~RefBase() = default;
  // The node referred to (for a behaviour reference: the behaviour's node); null when empty or gone.
  Node* node() const { return m_life.IsAlive() ? m_node : nullptr; }
  virtual Behaviour* behaviour() const { return nullptr; }
  // Points the reference at `node`; when the reference is to a behaviour, at the first behaviour on
  // it that has the reference's type and, if `typeName` is set, that registered type. Returns false
  // (and leaves the reference empty) when the node has no such behaviour.
  virtual bool Bind(Node* node, std::string_view typeName) = 0;
  // Points the reference at exactly this node and behaviour (used when copying).
  virtual bool BindExact(Node* node, Behaviour* behaviour) = 0;
  void Clear() { BindExact(nullptr, nullptr); }
  explicit operator bool() const { return m_life.IsAlive(); }
  // The handle checked on every read: the node's for a node reference, the behaviour's otherwise.
  const WeakHandle& handle() const { return m_life; }

 protected:
  WeakHandle m_life;
  Node* m_node = nullptr;
};

bool BehaviourMatchesTypeName(const Behaviour* b, std::string_view typeName);   // type_registry.cpp
const std::vector<std::unique_ptr<Behaviour>>& BehavioursOf(const Node* node);  // node.cpp

// Ref<Node> refers to a node; Ref<T> to a behaviour (or interface) T on a node. A behaviour that is
// not attached to a node in a world has no handle: a reference to it stays empty.
template <class T>
class Ref final : public RefBase {
 public:
  Ref() = default;
  explicit Ref(T* target);
  T* get() const { return m_life.IsAlive() ? m_target : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  Behaviour* behaviour() const override { return m_life.IsAlive() ? m_behaviour : nullptr; }
  bool Bind(Node* node, std::string_view typeName) override;
  bool BindExact(Node* node, Behaviour* behaviour) override;

 private:
  void Set(Behaviour* behaviour, T* target);

  T* m_target = nullptr;
  Behaviour* m_behaviour = nullptr;
};

template <>
class Ref<Node> final : public RefBase {
 public:
  Ref() = default;
  explicit Ref(Node* n) { Set(n); }
  Node* get() const { return node(); }
  Node* operator->() const { return node(); }
  Node& operator*() const { return *node(); }
  bool Bind(Node* node, std::string_view typeName) override {
    Set(typeName.empty() ? node : nullptr);
    return typeName.empty() || node == nullptr;
  }
  bool BindExact(Node* node, Behaviour*) override {
    Set(node);
    return true;
  }

 private:
  void Set(Node* n) {
    m_life = WeakHandle::Of(n);
    m_node = m_life.IsEmpty() ? nullptr : n;
  }
};

using NodeRef = Ref<Node>;

// --- authored calls ----------------------------------------------------------------------------
enum class CallArgKind { None, Text, Int, Float, Bool, Reference };

struct CallArg {
  CallArgKind kind = CallArgKind::None;
  std::string text;
  int intValue = 0;
  float floatValue = 0.0f;
  bool boolValue = false;
  NodeRef reference;
};

// One authored call: a method, by name, on a target behaviour, with an optional argument.
// In content: { "target": "@Canvas/Menu:QuenfoldPtdMenu", "method": "SetLanguage", "text": "ar" }
// (or "int", "float", "bool", "ref" for the argument).
struct AuthoredCall {
  Ref<Behaviour> target;
  std::string method;
  CallArg arg;
};

struct CallList {
  std::vector<AuthoredCall> calls;
  bool empty() const { return calls.empty(); }
  // Calls every entry in order; a call whose method cannot be found is logged and skipped.
  void Invoke() const;
};

using MethodInvoker = std::function<void(const CallArg&)>;

// --- the visitor -------------------------------------------------------------------------------
template <class R>
concept Reflectable = requires(R& r, Fields& f) {
  r.Reflect(f);
};

class Fields {
 public:
  virtual ~Fields() = default;

  // Leaves.
  virtual void Field(std::string_view name, bool& v) = 0;
  virtual void Field(std::string_view name, int32_t& v) = 0;
  virtual void Field(std::string_view name, int64_t& v) = 0;
  virtual void Field(std::string_view name, float& v) = 0;
  virtual void Field(std::string_view name, double& v) = 0;
  virtual void Field(std::string_view name, std::string& v) = 0;
  virtual void Field(std::string_view name, Vec2& v) = 0;   // [x, y]
  virtual void Field(std::string_view name, Vec3& v) = 0;   // [x, y, z]
  virtual void Field(std::string_view name, Color& v) = 0;  // [r, g, b, a] or "#RRGGBB[AA]"
  virtual void Field(std::string_view name, RefBase& v) = 0;
  virtual void Field(std::string_view name, CallList& v) = 0;

  template <class E>
  requires std::is_enum_v<E>
  void Field(std::string_view name, E& v) {
    int raw = static_cast<int>(v);
    EnumField(name, raw, EnumEntriesFor<E>());
    v = static_cast<E>(raw);
  }

  template <Reflectable R>
  void Field(std::string_view name, R& record) {
    if (BeginRecord(name)) {
      record.Reflect(*this);
      EndRecord();
    }
  }

  template <class T>
  void Field(std::string_view name, std::vector<T>& list) {
    size_t size = list.size();
    if (!BeginList(name, size)) return;
    if (size != list.size()) list.resize(size);
    for (auto& element : list) ListElement(element);
    EndList();
  }

  // Methods that authored calls may name. `self` is the behaviour declaring them.
  template <class B>
  void Method(std::string_view name, B* self, void (B::*fn)()) {
    if (WantsMethods()) MethodEntry(name, CallArgKind::None, [self, fn](const CallArg&) { (self->*fn)(); });
  }
  template <class B>
  void Method(std::string_view name, B* self, void (B::*fn)(const std::string&)) {
    if (WantsMethods())
      MethodEntry(name, CallArgKind::Text, [self, fn](const CallArg& a) { (self->*fn)(a.text); });
  }
  template <class B>
  void Method(std::string_view name, B* self, void (B::*fn)(int)) {
    if (WantsMethods())
      MethodEntry(name, CallArgKind::Int, [self, fn](const CallArg& a) { (self->*fn)(a.intValue); });
  }
  template <class B>
  void Method(std::string_view name, B* self, void (B::*fn)(float)) {
    if (WantsMethods())
      MethodEntry(name, CallArgKind::Float, [self, fn](const CallArg& a) { (self->*fn)(a.floatValue); });
  }
  template <class B>
  void Method(std::string_view name, B* self, void (B::*fn)(bool)) {
    if (WantsMethods())
      MethodEntry(name, CallArgKind::Bool, [self, fn](const CallArg& a) { (self->*fn)(a.boolValue); });
  }
  template <class B>
  void Method(std::string_view name, B* self, void (B::*fn)(Node*)) {
    if (WantsMethods())
      MethodEntry(name, CallArgKind::Reference,
                  [self, fn](const CallArg& a) { (self->*fn)(a.reference.get()); });
  }

 protected:
  // An element of the list being visited has the empty name.
  template <class T>
  void ListElement(T& element) {
    Field(std::string_view{}, element);
  }

  virtual void EnumField(std::string_view name, int& value, std::span<const EnumEntry> names) = 0;
  // A record or list is entered only when the visitor returns true (a reader returns false when the
  // key is missing or has the wrong type). Readers set `size` to the list's new length.
  virtual bool BeginRecord(std::string_view name) = 0;
  virtual void EndRecord() = 0;
  virtual bool BeginList(std::string_view name, size_t& size) = 0;
  virtual void EndList() = 0;

  virtual bool WantsMethods() const { return false; }
  virtual void MethodEntry(std::string_view, CallArgKind, MethodInvoker) {}
};

// A visitor that does nothing for every kind; derive and override what you need.
class FieldsVisitorBase : public Fields {
 public:
  using Fields::Field;
  void Field(std::string_view, bool&) override {}
  void Field(std::string_view, int32_t&) override {}
  void Field(std::string_view, int64_t&) override {}
  void Field(std::string_view, float&) override {}
  void Field(std::string_view, double&) override {}
  void Field(std::string_view, std::string&) override {}
  void Field(std::string_view, Vec2&) override {}
  void Field(std::string_view, Vec3&) override {}
  void Field(std::string_view, Color&) override {}
  void Field(std::string_view, RefBase&) override {}
  void Field(std::string_view, CallList&) override {}

 protected:
  void EnumField(std::string_view, int&, std::span<const EnumEntry>) override {}
  bool BeginRecord(std::string_view) override { return true; }
  void EndRecord() override {}
  bool BeginList(std::string_view, size_t&) override { return true; }
  void EndList() override {}
};

}  // namespace engine
