#include "locale/rtl_text_shaper.h"

#include <fribidi.h>

#include <vector>

#include "engine/log.h"
#include "engine/utf8.h"

namespace vantrel {

namespace {

// Characters that steer ordering or joining but draw nothing. Once the text is shaped and in visual
// order they only get in the renderer's way (some fonts even draw them as boxes).
bool IsSpentControl(char32_t c) {
  return c == FRIBIDI_CHAR_FILL ||  // left where two letters became one ligature (also ZWNBSP)
         c == FRIBIDI_CHAR_LRM || c == FRIBIDI_CHAR_RLM || c == 0x061C ||  // marks (0x061C: ALM)
         (c >= FRIBIDI_CHAR_LRE && c <= FRIBIDI_CHAR_RLO) ||               // embeddings, overrides
         (c >= FRIBIDI_CHAR_LRI && c <= FRIBIDI_CHAR_PDI) ||               // isolates
         c == FRIBIDI_CHAR_ZWNJ || c == FRIBIDI_CHAR_ZWJ;
}

FriBidiParType ParTypeOf(RtlTextShaper::Direction direction) {
  switch (direction) {
    case RtlTextShaper::Direction::RightToLeft:
      return FRIBIDI_PAR_RTL;
    case RtlTextShaper::Direction::LeftToRight:
      return FRIBIDI_PAR_LTR;
    case RtlTextShaper::Direction::FromText:
      break;
  }
  return FRIBIDI_PAR_ON;
}

// Shapes and orders one paragraph in place; false when FriBidi could not (it allocates internally
// and reports running out of memory by returning zero).
bool ShapeParagraph(std::u32string& para, FriBidiParType base) {
  static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
  const auto len = static_cast<FriBidiStrIndex>(para.size());
  auto* str = reinterpret_cast<FriBidiChar*>(para.data());

  std::vector<FriBidiCharType> types(para.size());
  std::vector<FriBidiBracketType> brackets(para.size());
  std::vector<FriBidiLevel> levels(para.size());
  std::vector<FriBidiArabicProp> joining(para.size());

  fribidi_get_bidi_types(str, len, types.data());
  fribidi_get_bracket_types(str, len, types.data(), brackets.data());
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()) == 0)
    return false;

  // Joining needs the logical order: each letter's form depends on its logical neighbours.
  fribidi_get_joining_types(str, len, joining.data());
  fribidi_join_arabic(types.data(), len, levels.data(), joining.data());
  fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, levels.data(), len, joining.data(), str);

  // The whole paragraph is one line: breaking it into lines is the renderer's business.
  return fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, types.data(), len, 0, base, levels.data(), str,
                              nullptr) != 0;
}

// Line feed, carriage return, U+0085, U+2029 and the information separators: the bidirectional
// algorithm orders the text between two of them on its own.
bool IsParagraphSeparator(char32_t c) {
  return fribidi_get_bidi_type(c) == FRIBIDI_TYPE_BS;
}

}  // namespace

std::string RtlTextShaper::Shape(std::string_view logical, Direction direction) {
  const std::u32string text = engine::DecodeUtf8(logical, engine::Utf8Replace::EachSequence);
  const FriBidiParType base = ParTypeOf(direction);

  std::string out;
  out.reserve(logical.size() + logical.size() / 2);  // presentation forms take three bytes, letters two
  std::u32string para;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && !IsParagraphSeparator(text[end])) ++end;
    para.assign(text, start, end - start);
    if (!para.empty() && !ShapeParagraph(para, base)) {
      engine::Log::Warning("right-to-left shaping failed (out of memory?): a line is left in logical order");
      para.assign(text, start, end - start);
    }
    for (char32_t c : para)
      if (!IsSpentControl(c)) engine::AppendUtf8(c, out);
    if (end == text.size()) break;
    engine::AppendUtf8(text[end], out);  // the separator itself
    start = end + 1;
  }
  return out;
}

}  // namespace vantrel
