#include "engine/type_registry.h"

#include "engine/log.h"

namespace engine {

void TypeRegistry::Add(std::string name, Factory factory, IsInstance isInstance) {
  // Registering a name again replaces its factory (the factory is moved only once, into the entry).
  if (auto it = entries_.find(name); it != entries_.end()) {
    it->second = Entry{std::move(factory), isInstance};
    return;
  }
  entries_.emplace(name, Entry{std::move(factory), isInstance});
  order_.push_back(std::move(name));
}

bool TypeRegistry::Contains(std::string_view name) const { return entries_.contains(std::string(name)); }

std::unique_ptr<Behaviour> TypeRegistry::Create(std::string_view name) const {
  auto it = entries_.find(std::string(name));
  if (it == entries_.end()) return nullptr;
  return it->second.factory();
}

bool TypeRegistry::IsA(const Behaviour* b, std::string_view name) const {
  if (!b) return false;
  if (b->TypeName() == name) return true;
  auto it = entries_.find(std::string(name));
  return it != entries_.end() && it->second.isInstance(b);
}

std::vector<std::string> TypeRegistry::Names() const { return order_; }

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

bool BehaviourMatchesTypeName(const Behaviour* b, std::string_view typeName) {
  return TypeRegistry::Global().IsA(b, typeName);
}

}  // namespace engine
