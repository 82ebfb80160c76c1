#pragma once
// The id rule: ids of objects, events, senders, tweens, save keys and scenes compare ignoring letter case,
// their lengths must match, and an empty text never equals anything (not even another empty text).

#include <string_view>

#include "foundation/comparison_type.h"

namespace vantrel {

class StringExt {
 public:
  // Letter case is folded for ASCII letters; every other byte (the rest of UTF-8) must match exactly.
  static bool IsEqual(std::string_view lhs, std::string_view rhs);
  // Applies `type`; a value outside the enumeration yields false.
  static bool Matches(std::string_view lhs, std::string_view rhs, ComparisonType type);
};

}  // namespace vantrel
