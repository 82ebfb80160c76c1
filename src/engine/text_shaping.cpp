#include "engine/text_shaping.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/log.h"
#include "engine/utf8.h"

namespace engine {

static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
static_assert(std::is_same_v<FriBidiCharType, uint32_t>);
static_assert(std::is_same_v<FriBidiBracketType, uint32_t>);
static_assert(sizeof(FriBidiLevel) == sizeof(int8_t));
static_assert(sizeof(FriBidiArabicProp) == sizeof(uint8_t));

namespace {

FriBidiLevel* Levels(std::vector<int8_t>& levels) {
  return reinterpret_cast<FriBidiLevel*>(levels.data());
}

FriBidiParType ParTypeOf(TextDirection direction) {
  switch (direction) {
    case TextDirection::RightToLeft:
      return FRIBIDI_PAR_RTL;
    case TextDirection::LeftToRight:
      return FRIBIDI_PAR_LTR;
    case TextDirection::FromText:
      break;
  }
  return FRIBIDI_PAR_ON;
}

void ScriptTag(hb_script_t script, char out[5]) {
  const hb_tag_t tag = hb_script_to_iso15924_tag(script);
  out[0] = static_cast<char>((tag >> 24) & 0xFF);
  out[1] = static_cast<char>((tag >> 16) & 0xFF);
  out[2] = static_cast<char>((tag >> 8) & 0xFF);
  out[3] = static_cast<char>(tag & 0xFF);
  out[4] = '\0';
}

bool IsNeutralScript(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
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

// Line feed, carriage return, U+0085, U+2029 and the information separators: the bidirectional
// algorithm orders the text between two of them on its own.
bool IsParagraphSeparator(char32_t c) {
  return fribidi_get_bidi_type(c) == FRIBIDI_TYPE_BS;
}

}  // namespace

bool IsZeroWidthControl(char32_t c) {
  return c == 0xFEFF || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2069) || c < 0x20;
}

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// A string in visual order came out of the bidirectional algorithm run with a right-to-left base,
// the way the localization layer orders Arabic. Wrapping must follow the reading order (the first
// words read are at the end of the string), so the logical order is found again: the levels come
// back from the visual string itself (a letter's level does not depend on order, a neutral sits
// between the same neighbours), and with the only levels implicit text has there (1 and 2)
// reordering is its own inverse. Each line is reordered again when it is laid out, which gives back
// exactly the given string for a text that fits on one line. False when there is nothing to undo
// (no right-to-left letter) or FriBidi failed: the string is then taken as left to right.
bool TextParagraph::RecoverLogicalOrder() {
  const size_t n = m_text.size();
  bool rtl = false;
  for (size_t i = 0; i < n && !rtl; ++i)
    rtl = m_types[i] == FRIBIDI_TYPE_RTL || m_types[i] == FRIBIDI_TYPE_AL;
  if (!rtl) return false;
  const auto len = static_cast<FriBidiStrIndex>(n);
  FriBidiParType base = FRIBIDI_PAR_RTL;
  if (!fribidi_get_par_embedding_levels_ex(m_types.data(), m_brackets.data(), len, &base, Levels(m_levels)))
    return false;
  // The same flags as ReorderLine, so combining marks (after their letter in the given string, as in
  // any visual string FriBidi makes) come back after their letter in logical order too.
  m_shaped = m_text;
  m_map.resize(n);
  for (size_t i = 0; i < n; ++i) m_map[i] = static_cast<int>(i);
  m_lineLevels = m_levels;  // reordering resets trailing spaces' levels in place
  if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, m_types.data(), len, 0, base, Levels(m_lineLevels),
                           reinterpret_cast<FriBidiChar*>(m_shaped.data()), m_map.data()) == 0)
    return false;
  std::vector<uint32_t> types(n);
  for (size_t k = 0; k < n; ++k) {
    const auto from = static_cast<size_t>(m_map[k]);
    types[k] = m_types[from];
    m_lineLevels[k] = m_levels[from];
  }
  m_text.swap(m_shaped);
  m_types.swap(types);
  m_levels.swap(m_lineLevels);
  m_baseDirection = static_cast<int>(base);
  return true;
}

bool TextParagraph::Analyse(std::u32string_view text, TextDirection direction, bool visualOrder) {
  m_text.assign(text);
  const size_t n = m_text.size();
  m_chars.assign(n, TextChar{});
  m_kana = m_han = false;
  m_baseDirection = static_cast<int>(FRIBIDI_PAR_LTR);
  if (n == 0) return true;
  const auto len = static_cast<FriBidiStrIndex>(n);
  auto* str = reinterpret_cast<const FriBidiChar*>(m_text.data());

  m_types.resize(n);
  m_brackets.resize(n);
  m_levels.resize(n);
  m_joining.resize(n);
  fribidi_get_bidi_types(str, len, m_types.data());
  fribidi_get_bracket_types(str, len, m_types.data(), m_brackets.data());
  bool ok = true;
  if (visualOrder) {
    // Already joined, mirrored and ordered: shaping again would change nothing right and could only
    // break the given forms.
    if (!RecoverLogicalOrder()) {
      std::fill(m_levels.begin(), m_levels.end(), 0);
      m_baseDirection = static_cast<int>(FRIBIDI_PAR_LTR);
    }
    m_shaped = m_text;
  } else {
    FriBidiParType base = ParTypeOf(direction);
    if (!fribidi_get_par_embedding_levels_ex(m_types.data(), m_brackets.data(), len, &base,
                                             Levels(m_levels))) {
      std::fill(m_levels.begin(), m_levels.end(), 0);
      base = FRIBIDI_PAR_LTR;
      ok = false;
    }
    m_baseDirection = static_cast<int>(base);
    // Joining needs the logical order: each letter's form depends on its logical neighbours.
    m_shaped = m_text;
    fribidi_get_joining_types(str, len, m_joining.data());
    fribidi_join_arabic(m_types.data(), len, Levels(m_levels), m_joining.data());
    fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, Levels(m_levels), len, m_joining.data(),
                  reinterpret_cast<FriBidiChar*>(m_shaped.data()));
  }
  AnalyseScripts();
  return ok;
}

void TextParagraph::AnalyseScripts() {
  const size_t n = m_text.size();
  hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
  // HarfBuzz scripts are kept as their numbers (hb_script_t is an enumeration over them).
  m_scripts.resize(n);
  auto script = [&](size_t i) { return static_cast<hb_script_t>(m_scripts[i]); };
  auto setScript = [&](size_t i, hb_script_t s) { m_scripts[i] = static_cast<uint32_t>(s); };
  for (size_t i = 0; i < n; ++i) setScript(i, hb_unicode_script(ufuncs, m_text[i]));
  hb_script_t last = HB_SCRIPT_INVALID;
  for (size_t i = 0; i < n; ++i) {
    if (!IsNeutralScript(script(i))) {
      last = script(i);
    } else if (last != HB_SCRIPT_INVALID) {
      setScript(i, last);
    }
  }
  hb_script_t next = HB_SCRIPT_LATIN;  // a text of only neutral characters is taken as Latin
  for (size_t i = n; i-- > 0;) {
    if (!IsNeutralScript(script(i)))
      next = script(i);
    else
      setScript(i, next);
  }

  for (size_t i = 0; i < n; ++i) {
    m_kana = m_kana || script(i) == HB_SCRIPT_HIRAGANA || script(i) == HB_SCRIPT_KATAKANA;
    m_han = m_han || script(i) == HB_SCRIPT_HAN;
    TextChar& c = m_chars[i];
    c.shaped = m_shaped[i];
    c.rtl = FRIBIDI_LEVEL_IS_RTL(m_levels[i]);
    c.hidden = IsZeroWidthControl(m_text[i]) || IsZeroWidthControl(c.shaped);
    const hb_unicode_general_category_t gc = hb_unicode_general_category(ufuncs, m_text[i]);
    c.mark = gc == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
             gc == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
             gc == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
    ScriptTag(script(i), c.script);
  }
}

bool TextParagraph::ReorderLine(size_t begin, size_t end, std::vector<int>& order) {
  order.clear();
  if (end <= begin || end > m_text.size()) return true;
  const size_t n = m_text.size();
  m_shaped.resize(n);
  for (size_t i = begin; i < end; ++i) m_shaped[i] = m_chars[i].shaped;
  // FriBidi touches only the line's own stretch of the paragraph's arrays, so only that stretch is
  // prepared: a paragraph of many lines costs its length once, not once per line.
  m_map.resize(n);
  for (size_t i = begin; i < end; ++i) m_map[i] = static_cast<int>(i);
  m_lineLevels.resize(n);  // reordering resets trailing spaces' levels in place
  std::copy(m_levels.begin() + static_cast<std::ptrdiff_t>(begin),
            m_levels.begin() + static_cast<std::ptrdiff_t>(end),
            m_lineLevels.begin() + static_cast<std::ptrdiff_t>(begin));
  const FriBidiLevel reordered = fribidi_reorder_line(
      FRIBIDI_FLAGS_DEFAULT, m_types.data(), static_cast<FriBidiStrIndex>(end - begin),
      static_cast<FriBidiStrIndex>(begin), static_cast<FriBidiParType>(m_baseDirection), Levels(m_lineLevels),
      reinterpret_cast<FriBidiChar*>(m_shaped.data()), m_map.data());
  if (reordered == 0) {
    for (size_t i = begin; i < end; ++i) order.push_back(static_cast<int>(i));
    return false;
  }
  order.assign(m_map.begin() + static_cast<std::ptrdiff_t>(begin),
               m_map.begin() + static_cast<std::ptrdiff_t>(end));
  return true;
}

std::string_view TextParagraph::Language(std::string_view given) const {
  if (!given.empty()) return given;
  return m_kana ? "jp" : m_han ? "ch" : "";
}

std::string ShapeToVisualOrder(std::string_view logicalUtf8, TextDirection direction) {
  const std::u32string text = DecodeUtf8(logicalUtf8, Utf8Replace::EachSequence);
  std::string out;
  out.reserve(logicalUtf8.size() +
              logicalUtf8.size() / 2);  // presentation forms take three bytes, letters two
  TextParagraph para;
  std::vector<int> order;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = start;
    while (end < text.size() && !IsParagraphSeparator(text[end])) ++end;
    const std::u32string_view logical = std::u32string_view(text).substr(start, end - start);
    // The whole paragraph is one line: breaking it into lines is the renderer's business.
    if (!para.Analyse(logical, direction) || !para.ReorderLine(0, para.size(), order)) {
      Log::Warning("right-to-left shaping failed (out of memory?): a line is left in logical order");
      for (char32_t c : logical)
        if (!IsSpentControl(c)) AppendUtf8(c, out);
    } else {
      for (int i : order) {
        const char32_t c = para.chars()[static_cast<size_t>(i)].shaped;
        if (!IsSpentControl(c)) AppendUtf8(c, out);
      }
    }
    if (end == text.size()) break;
    AppendUtf8(text[end], out);  // the separator itself
    start = end + 1;
  }
  return out;
}

}  // namespace engine
