#include "locale/locale_constant.h"

namespace vantrel {

const std::map<LocaleCode, std::string>& LocaleConstant::LocaleStrings() {
  // Written as code points where the spelling matters and is easy to lose: the Russian name carries
  // a combining acute accent (U+0301) after its second letter, and the Arabic name ends in alef
  // maksura (U+0649).
  static const std::map<LocaleCode, std::string> strings = {
      {LocaleCode::en, "English"},
      {LocaleCode::es, "espa\u00F1ol"},
      {LocaleCode::it, "italiano"},
      {LocaleCode::nl, "Nederlands"},
      {LocaleCode::de, "Deutsche"},
      {LocaleCode::ch, "\u4E2D\u6587"},
      {LocaleCode::jp, "\u65E5\u672C\u8A9E"},
      {LocaleCode::fr, "fran\u00E7ais"},
      {LocaleCode::ru, "\u0440\u0443\u0301\u0441\u0441\u043A\u0438\u0439"},
      {LocaleCode::pt, "Portuguese"},
      {LocaleCode::sv, "Swedish"},
      {LocaleCode::ar, "\u0639\u0631\u0628\u0649"},
  };
  return strings;
}

}  // namespace vantrel
