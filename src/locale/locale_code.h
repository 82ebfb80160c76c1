#pragma once
// The languages the game is translated into. The name of each value is the language id used in the
// language tables' file names, in the tables' registry and in the saved settings. Chinese is "ch"
// and Japanese is "jp": these ids, not the ISO codes, name the tables.

#include <span>
#include <string_view>

#include "engine/fields.h"

namespace vantrel {

enum class LocaleCode { en = 0, es, it, nl, de, ch, jp, fr, ru, pt, sv, ar };

inline constexpr int kLocaleCodeCount = 12;

// Content writes a language as its id ("ar") or its number (11).
std::span<const engine::EnumEntry> EnumEntriesOf(LocaleCode);

// The language id of `code` ("en"); empty for a value outside the enumeration.
std::string_view LocaleCodeId(LocaleCode code);
// The language whose id is exactly `id`; false (and `code` untouched) for any other text.
bool TryParseLocaleCode(std::string_view id, LocaleCode& code);

// One configured language of the localization manager.
struct LocaleLangData {
  LocaleCode m_code = LocaleCode::en;

  void Reflect(engine::Fields& f) { f.Field("m_code", m_code); }
};

}  // namespace vantrel
