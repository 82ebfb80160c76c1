#pragma once
// Maps the type names used in content to behaviour factories. Each library registers its types with
// an explicit Register...(TypeRegistry&) function called by the executable.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/behaviour.h"

namespace engine {

class TypeRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Behaviour>()>;
  using IsInstance = bool (*)(const Behaviour*);

  template <class T>
  void Register() {
    Add(
        std::string(T::kTypeName), [] { return std::make_unique<T>(); },
        [](const Behaviour* b) { return dynamic_cast<const T*>(b) != nullptr; });
  }
  void Add(std::string name, Factory factory, IsInstance isInstance);

  bool Contains(std::string_view name) const;
  // A new behaviour of the named type, or null for an unknown name.
  std::unique_ptr<Behaviour> Create(std::string_view name) const;
  // Whether `b` is of the named type or derives from it. Unknown names match nothing.
  bool IsA(const Behaviour* b, std::string_view name) const;
  std::vector<std::string> Names() const;

  // The registry used by every world of the process (the one global besides the engine instance).
  static TypeRegistry& Global();

 private:
  struct Entry {
    Factory factory;
    IsInstance isInstance;
  };
  std::unordered_map<std::string, Entry> m_entries;
  std::vector<std::string> m_order;
};

}  // namespace engine
