#include "engine/object_table.h"

#include <limits>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/world.h"

namespace engine {

ObjectTable::ObjectTable() : m_slots(1) {}  // slot 0: never given out, so default handles never resolve

ObjectHandle ObjectTable::Take(void* object, bool isNode) {
  uint32_t index;
  if (!m_free.empty()) {
    index = m_free.back();
    m_free.pop_back();
  } else {
    index = static_cast<uint32_t>(m_slots.size());
    m_slots.emplace_back();
  }
  Slot& slot = m_slots[index];
  slot.object = object;
  slot.isNode = isNode;
  return {index, slot.generation};
}

ObjectHandle ObjectTable::Add(Node* node) {
  return Take(node, true);
}

ObjectHandle ObjectTable::Add(Behaviour* behaviour) {
  return Take(behaviour, false);
}

void ObjectTable::Remove(ObjectHandle handle) {
  if (handle.index == 0 || handle.index >= m_slots.size() || !IsLive(handle)) return;
  Slot& slot = m_slots[handle.index];
  slot.object = nullptr;
  ++m_removed;
  // A slot whose generation would wrap is retired: a very old handle must never match it again.
  if (slot.generation == std::numeric_limits<uint32_t>::max()) {
    slot.generation = 0;  // matches no handle: every handle of this slot carries 1 or more
    ++m_retired;
    return;
  }
  ++slot.generation;
  m_free.push_back(handle.index);
}

Node* ObjectTable::ResolveNode(ObjectHandle handle) const {
  const Slot& slot = m_slots[handle.index];
  return slot.generation == handle.generation && slot.isNode ? static_cast<Node*>(slot.object) : nullptr;
}

Behaviour* ObjectTable::ResolveBehaviour(ObjectHandle handle) const {
  const Slot& slot = m_slots[handle.index];
  return slot.generation == handle.generation && !slot.isNode ? static_cast<Behaviour*>(slot.object)
                                                              : nullptr;
}

WeakHandle WeakHandle::Of(const Node* node) {
  if (!node || !node->world()) return {};
  return {&node->world()->objects(), node->handle()};
}

WeakHandle WeakHandle::Of(const Behaviour* behaviour) {
  const World* world = behaviour ? behaviour->world() : nullptr;
  if (!world) return {};
  return {&world->objects(), behaviour->handle()};
}

}  // namespace engine
