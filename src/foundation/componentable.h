#pragma once
// A typed list of components kept in insertion order, optionally refusing duplicates. T is a pointer
// type (usually an interface pointer); lookups by derived type go through dynamic_cast.

#include <algorithm>
#include <span>
#include <type_traits>
#include <vector>

namespace vantrel {

template <class T>
class CComponentable {
  static_assert(std::is_pointer_v<T>, "CComponentable holds pointers to components");

 public:
  bool m_allowDuplicate = false;
  std::vector<T> Components;

  explicit CComponentable(bool allowDuplicate = false) : m_allowDuplicate(allowDuplicate) {}

  // False, and nothing added, when duplicates are refused and `comp` is already held.
  bool AddComponent(T comp) {
    if (!m_allowDuplicate && Contains(comp)) return false;
    Components.push_back(comp);
    return true;
  }
  void AddComponents(std::span<const T> comps) {
    for (T c : comps) AddComponent(c);
  }
  // Removes the first occurrence; false when `comp` is not held.
  bool RemoveComponent(T comp) {
    auto it = std::find(Components.begin(), Components.end(), comp);
    if (it == Components.end()) return false;
    Components.erase(it);
    return true;
  }
  bool Contains(T comp) const {
    return std::find(Components.begin(), Components.end(), comp) != Components.end();
  }

  // The first component, in list order, that is a U; null when none is.
  template <class U>
  U* GetComponent() const {
    for (T c : Components)
      if (U* u = dynamic_cast<U*>(c)) return u;
    return nullptr;
  }
  // Every distinct component that is a U, in list order.
  template <class U>
  std::vector<U*> GetComponents() const {
    std::vector<U*> out;
    for (T c : Components)
      if (U* u = dynamic_cast<U*>(c))
        if (std::find(out.begin(), out.end(), u) == out.end()) out.push_back(u);
    return out;
  }
};

}  // namespace vantrel
