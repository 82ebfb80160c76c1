/*
 * Converts between language codes and ids through one constant table, which the engine's enum
 * entries share.
 */
#include "locale/locale_code.h"

#include <array>

namespace vantrel {

namespace {
// Row n must hold value n, because LocaleCodeId uses the number as the index: 5 gives "ch".
constexpr std::array<engine::EnumEntry, kLocaleCodeCount> kLocaleCodeNames{{
    {"en", 0},
    {"es", 1},
    {"it", 2},
    {"nl", 3},
    {"de", 4},
    {"ch", 5},
    {"jp", 6},
    {"fr", 7},
    {"ru", 8},
    {"pt", 9},
    {"sv", 10},
    {"ar", 11},
}};
}  // namespace

std::span<const engine::EnumEntry> EnumEntriesOf(LocaleCode) {
  return kLocaleCodeNames;
}

std::string_view LocaleCodeId(LocaleCode code) {
  const int value = static_cast<int>(code);
  // The enum can carry a number outside its names, such as 12, which would index past the table.
  if (value < 0 || value >= kLocaleCodeCount) return {};
  return kLocaleCodeNames[static_cast<size_t>(value)].name;
}

bool TryParseLocaleCode(std::string_view id, LocaleCode& code) {
  for (const engine::EnumEntry& e : kLocaleCodeNames) {
    if (e.name == id) {
      code = static_cast<LocaleCode>(e.value);
      return true;
    }
  }
  return false;
}

}  // namespace vantrel
