#pragma once
// Hashing and equality for hash maps keyed by ids under the id rule (ASCII letter case ignored,
// lengths must match, an empty id equals nothing), so that lookups agree with StringExt::IsEqual.

#include <cstdint>
#include <string_view>

#include "foundation/string_ext.h"

namespace vantrel::pretend {

struct IdRuleHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const {
    // FNV-1a over the folded bytes: ids equal under the rule hash alike.
    uint64_t h = 14695981039346656037ull;
    for (char c : s) {
      const unsigned char u = static_cast<unsigned char>(c);
      h ^= (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
      h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
  }
};

struct IdRuleEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return StringExt::IsEqual(a, b); }
};

}  // namespace vantrel::pretend
