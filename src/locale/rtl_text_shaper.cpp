#include "locale/rtl_text_shaper.h"

#include <fribidi.h>

#include <vector>

#include "engine/log.h"

namespace vantrel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    size_t extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
      extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {  // a continuation byte without a lead, or a byte UTF-8 never uses
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    size_t n = 1;
    for (; n <= extra && i + n < utf8.size(); ++n) {
      const auto b = static_cast<unsigned char>(utf8[i + n]);
      if ((b & 0xC0) != 0x80) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (n <= extra || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      // Truncated, overlong or out of range: one replacement for the bytes looked at.
      out.push_back(kReplacement);
      i += n;
      continue;
    }
    out.push_back(cp);
    i += n;
  }
  return out;
}

void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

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
  const std::u32string text = DecodeUtf8(logical);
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
      if (!IsSpentControl(c)) AppendUtf8(c, out);
    if (end == text.size()) break;
    AppendUtf8(text[end], out);  // the separator itself
    start = end + 1;
  }
  return out;
}

}  // namespace vantrel
