#pragma once
// Fixed texts of the localization: what an unresolvable text shows, and the name of each language as
// the language panel shows it.

#include <map>
#include <string>
#include <string_view>

#include "locale/locale_code.h"

namespace vantrel {

class LocaleConstant {
 public:
  // Shown for any text id that cannot be resolved.
  static constexpr std::string_view NotFoundLocaleText = "??";

  // Language -> display name, built once on first use and never changed afterwards.
  static const std::map<LocaleCode, std::string>& LocaleStrings();
};

}  // namespace vantrel
