/*
 * Keeps a table from type name to factory and instance test, plus a list of names in order of
 * first registration. Create runs the stored factory, and BehaviourMatchesTypeName asks the one
 * process-wide table.
 */
#include "engine/type_registry.h"

#include "engine/log.h"

namespace engine {

void TypeRegistry::Add(std::string name, Factory factory, IsInstance isInstance) {
  // Registering a name again replaces its factory (the factory is moved only once, into the entry).
  if (auto it = m_entries.find(name); it != m_entries.end()) {
    it->second = Entry{std::move(factory), isInstance};
    return;
  }
  m_entries.emplace(name, Entry{std::move(factory), isInstance});
  // The emplace above copied the name, so it can be moved now. Replaced names returned earlier,
  // keeping their first position without a duplicate.
  m_order.push_back(std::move(name));
}

bool TypeRegistry::Contains(std::string_view name) const {
  return m_entries.contains(std::string(name));
}

std::unique_ptr<Behaviour> TypeRegistry::Create(std::string_view name) const {
  auto it = m_entries.find(std::string(name));
  if (it == m_entries.end()) return nullptr;
  return it->second.factory();
}

bool TypeRegistry::IsA(const Behaviour* b, std::string_view name) const {
  if (!b) return false;
  // An exact name matches even without an entry; a base type's name needs the registered test.
  if (b->TypeName() == name) return true;
  auto it = m_entries.find(std::string(name));
  return it != m_entries.end() && it->second.isInstance(b);
}

std::vector<std::string> TypeRegistry::Names() const {
  return m_order;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

bool BehaviourMatchesTypeName(const Behaviour* b, std::string_view typeName) {
  return TypeRegistry::Global().IsA(b, typeName);
}

}  // namespace engine
