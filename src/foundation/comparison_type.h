#pragma once
// How a text is tested against another (authored as its number or its name).

#include <span>

#include "engine/fields.h"

namespace vantrel {

enum class ComparisonType {
  Match = 0,       // equal under the id rule (StringExt::IsEqual)
  Contain = 1,     // lhs contains rhs, case-sensitive
  StartsWith = 2,  // case-sensitive
  EndsWith = 3,    // case-sensitive
  NotEqual = 4,    // not equal under the id rule
};

std::span<const engine::EnumEntry> EnumEntriesOf(ComparisonType);

}  // namespace vantrel
