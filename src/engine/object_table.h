#pragma once
// Generation-checked handles to the nodes and behaviours of a world. Every node and every behaviour
// attached to a node owns one slot of its world's table for as long as it exists; destroying it
// bumps the slot's generation, so every handle taken before reads as gone from then on, even once
// the slot is reused for a new object. Checking a handle is one index and one compare.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;
class Node;

// A slot index and the generation the slot had when the handle was taken. The default handle never
// names a live object (slot 0 is never given out).
struct ObjectHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool operator==(const ObjectHandle&) const = default;
};

class ObjectTable {
 public:
  ObjectTable();
  ObjectTable(const ObjectTable&) = delete;
  ObjectTable& operator=(const ObjectTable&) = delete;

  ObjectHandle Add(Node* node);
  ObjectHandle Add(Behaviour* behaviour);
  // The object has gone: its handles stop resolving and its slot is free for a later object. A
  // handle that is already stale (or default) is ignored.
  void Remove(ObjectHandle handle);

  // Only for handles given out by this table (or default ones): the slot always exists.
  bool IsLive(ObjectHandle handle) const { return m_slots[handle.index].generation == handle.generation; }
  // The object, or null once it has gone or when the handle names the other kind.
  Node* ResolveNode(ObjectHandle handle) const;
  Behaviour* ResolveBehaviour(ObjectHandle handle) const;

  std::size_t LiveCount() const { return m_slots.size() - 1 - m_free.size() - m_retired; }
  // Grows by one whenever an object goes: a holder of many handles that saw the same count last time
  // knows that all of them still resolve without checking each one.
  uint64_t RemovedCount() const { return m_removed; }
  // Where that count is kept, for holders that check it on a hot path without a call.
  const uint64_t* RemovedCounter() const { return &m_removed; }

 private:
  struct Slot {
    void* object = nullptr;
    uint32_t generation = 1;
    bool isNode = false;
  };
  ObjectHandle Take(void* object, bool isNode);

  std::vector<Slot> m_slots;
  std::vector<uint32_t> m_free;  // freed slots, reused last in, first out
  std::size_t m_retired = 0;     // slots whose generation ran out; never reused
  uint64_t m_removed = 0;
};

// A handle together with the table it belongs to: whether the object it was taken from still exists.
// Empty (taken from nothing, or from an object outside any world) until bound.
class WeakHandle {
 public:
  WeakHandle() = default;
  // The handle of a node or of a behaviour attached to a node in a world; empty otherwise.
  static WeakHandle Of(const Node* node);
  static WeakHandle Of(const Behaviour* behaviour);

  bool IsAlive() const { return m_table && m_table->IsLive(m_handle); }
  bool IsEmpty() const { return m_table == nullptr; }
  // Taken from an object that has gone since.
  bool Expired() const { return m_table && !m_table->IsLive(m_handle); }

  const ObjectTable* table() const { return m_table; }
  ObjectHandle handle() const { return m_handle; }
  bool operator==(const WeakHandle&) const = default;

 private:
  WeakHandle(const ObjectTable* table, ObjectHandle handle) : m_table(table), m_handle(handle) {}

  const ObjectTable* m_table = nullptr;
  ObjectHandle m_handle;
};

}  // namespace engine
