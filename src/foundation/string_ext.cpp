/*
 * Compares texts under the id rule or by a chosen comparison type; equality folds ASCII case,
 * while the substring, prefix and suffix tests are exact.
 */
#include "foundation/string_ext.h"

namespace vantrel {

namespace {
constexpr char FoldAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

bool StringExt::IsEqual(std::string_view lhs, std::string_view rhs) {
  if (lhs.empty() || rhs.empty() || lhs.size() != rhs.size()) return false;
  for (size_t i = 0; i < lhs.size(); ++i)
    if (FoldAscii(lhs[i]) != FoldAscii(rhs[i])) return false;
  return true;
}

bool StringExt::Matches(std::string_view lhs, std::string_view rhs, ComparisonType type) {
  switch (type) {
    case ComparisonType::Match:
      return IsEqual(lhs, rhs);
    case ComparisonType::Contain:
      // An empty rhs is found in every text, at position 0.
      return lhs.find(rhs) != std::string_view::npos;
    case ComparisonType::StartsWith:
      return lhs.starts_with(rhs);
    case ComparisonType::EndsWith:
      return lhs.ends_with(rhs);
    // Two empty texts count as not equal, since IsEqual refuses empty input.
    case ComparisonType::NotEqual:
      return !IsEqual(lhs, rhs);
  }
  return false;
}

}  // namespace vantrel
