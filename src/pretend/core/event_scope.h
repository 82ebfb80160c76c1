#pragma once
// Where the sender of an event sits relative to the object receiving it.

#include <cstdint>
#include <span>

#include "engine/fields.h"

namespace vantrel::pretend {

// Stored as its number (or its name) in scene data.
enum class EventScope : int32_t {
  Internal = 0,  // sender and receiver are the same object
  Global = 1,    // unrelated objects
  Sibling = 2,   // related objects: parent, child, or children of the same parent (PtdObject::IsSibling)
};
std::span<const engine::EnumEntry> EnumEntriesOf(EventScope);

}  // namespace vantrel::pretend
