/*
 * Supplies the name and number pairs for ComparisonType; the argument only selects the function,
 * its value is never read.
 */
#include "foundation/comparison_type.h"

namespace vantrel {

namespace {
constexpr engine::EnumEntry kComparisonTypeNames[] = {
    {"Match", 0}, {"Contain", 1}, {"StartsWith", 2}, {"EndsWith", 3}, {"NotEqual", 4},
};
}  // namespace

std::span<const engine::EnumEntry> EnumEntriesOf(ComparisonType) {
  return kComparisonTypeNames;
}

}  // namespace vantrel
