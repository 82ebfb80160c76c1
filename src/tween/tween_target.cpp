/*
 * Gives the target types their names from one table, shared by the enum entries and the name
 * lookup.
 */
#include "tween/tween_target.h"

#include <array>

namespace vantrel {

namespace {
// The numbers must match TargetType; one without an entry is named "unknown".
constexpr std::array<engine::EnumEntry, 4> kTargetTypeNames{
    {{"Image", 0}, {"AlphaGroup", 1}, {"UiRect", 2}, {"Text", 3}}};
}  // namespace

std::span<const engine::EnumEntry> EnumEntriesOf(TargetType) {
  return kTargetTypeNames;
}

const char* TargetTypeName(TargetType type) {
  for (const auto& entry : kTargetTypeNames)
    if (entry.value == static_cast<int>(type)) return entry.name.data();
  return "unknown";
}

}  // namespace vantrel
