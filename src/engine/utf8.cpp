/*
 * Converts between UTF-8 bytes and code points. DecodeUtf8 calls ReadUtf8 repeatedly, advancing by
 * the length it reports, while AppendUtf8 does the reverse for one code point.
 */
#include "engine/utf8.h"

namespace engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

// Needs i < s.size(), as the first byte is read unchecked.
Utf8Sequence ReadUtf8(std::string_view s, size_t i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) return {b0, 1, true};
  size_t extra = 0;
  char32_t cp = 0;
  // The smallest value this length may encode: C0 80 gives 0, below 0x80, so it is rejected as
  // overlong.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {  // a continuation byte without a lead, or a byte UTF-8 never uses
    return {kReplacement, 1, false};
  }
  // Stops before a byte that does not continue the sequence: E2 82 41 gives length 2, leaving 41
  // to be read as "A".
  size_t n = 1;
  for (; n <= extra && i + n < s.size(); ++n) {
    const auto b = static_cast<unsigned char>(s[i + n]);
    if ((b & 0xC0) != 0x80) break;
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are as broken as a cut-short sequence.
  if (n <= extra || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return {kReplacement, n, false};
  return {cp, n, true};
}

std::u32string DecodeUtf8(std::string_view utf8, Utf8Replace replace) {
  std::u32string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const Utf8Sequence seq = ReadUtf8(utf8, i);
    out.push_back(seq.cp);
    // For a cut-short E2 82, EachSequence yields one U+FFFD; otherwise stepping one byte yields
    // two.
    i += seq.valid || replace == Utf8Replace::EachSequence ? seq.length : 1;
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
    // U+20AC becomes E2 82 AC: the top 4 bits, then 6 and 6.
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

}  // namespace engine
