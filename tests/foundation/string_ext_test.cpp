/*
 * Checks text comparison in StringExt and the name table of ComparisonType. IsEqual folds ASCII
 * case, and Matches builds on the same notion of equality for Match and NotEqual, while its
 * prefix, suffix and substring tests are case-sensitive. The tables therefore pair the same words
 * under different types to keep these two rules apart.
 */
#include "foundation/string_ext.h"

#include <gtest/gtest.h>

#include "engine/fields.h"

namespace vantrel {
namespace {

struct EqualCase {
  const char* lhs;
  const char* rhs;
  bool equal;
};

TEST(StringExt, IsEqualIgnoresCaseButNeedsEqualLengthsAndNonEmptyTexts) {
  const EqualCase cases[] = {
      {"Door", "door", true},
      {"door", "door", true},
      {"TW_SHOW", "tw_show", true},
      {"ev_move_done", "EV_MOVE_DONE", true},
      {"door", "doors", false},  // lengths differ
      {"door ", "door", false},  // a trailing blank counts
      {"door", "dour", false},
      {"", "", false},  // two empty texts are not equal
      {"", "door", false},
      {"door", "", false},
      {"a1_b", "A1_B", true},
      {"a1_b", "a1-b", false},                  // only letters fold
      {"\xC3\x84pfel", "\xC3\xA4pfel", false},  // non-ASCII letters compare exactly
  };
  for (const EqualCase& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.lhs << "\" vs \"" << c.rhs << '"');
    EXPECT_EQ(StringExt::IsEqual(c.lhs, c.rhs), c.equal);
    // Equality must be symmetric, so the rows with an empty or shorter side are tried from both
    // ends.
    EXPECT_EQ(StringExt::IsEqual(c.rhs, c.lhs), c.equal);
  }
}

struct MatchCase {
  const char* lhs;
  const char* rhs;
  // A value outside the enumeration, such as 9, matches nothing, even for identical texts.
  ComparisonType type;
  bool matches;
};

TEST(StringExt, MatchesAppliesTheComparisonType) {
  const MatchCase cases[] = {
      {"Door", "door", ComparisonType::Match, true},
      {"Door", "door", ComparisonType::StartsWith, false},  // prefix tests are case-sensitive
      {"Door", "Do", ComparisonType::StartsWith, true},
      {"Door", "or", ComparisonType::EndsWith, true},
      {"Door", "OR", ComparisonType::EndsWith, false},
      {"bath_sponge_1", "sponge", ComparisonType::Contain, true},
      {"bath_sponge_1", "Sponge", ComparisonType::Contain, false},
      {"Door", "door", ComparisonType::NotEqual, false},
      {"Door", "window", ComparisonType::NotEqual, true},
      {"", "", ComparisonType::NotEqual, true},  // empty texts are never equal
      {"Door", "Door", static_cast<ComparisonType>(9), false},
  };
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lhs << " / " << c.rhs << " / " << static_cast<int>(c.type));
    // The sides are not swapped here: lhs is the text searched and rhs the part looked for.
    EXPECT_EQ(StringExt::Matches(c.lhs, c.rhs, c.type), c.matches);
  }
}

TEST(StringExt, ComparisonTypeNamesMatchTheirNumbers) {
  // The argument only selects the enumeration by its type; its value does not matter.
  const auto names = EnumEntriesOf(ComparisonType{});
  // An ASSERT, because names[4] is read below and a shorter table would be indexed past its end.
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0].name, "Match");
  // The first and last entries are tied to their numbers, so moving either one or changing the
  // size of the list is noticed. A swap among the middle three would pass.
  EXPECT_EQ(names[0].value, 0);
  EXPECT_EQ(names[4].name, "NotEqual");
  EXPECT_EQ(names[4].value, static_cast<int>(ComparisonType::NotEqual));
}

}  // namespace
}  // namespace vantrel
