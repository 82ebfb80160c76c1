#include "engine/json_writer.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/utf8.h"

namespace engine {

void JsonWriter::Grow(size_t n) {
  // Amortised doubling; a reserved capacity is used in full before the first reallocation.
  m_out.resize(std::max({m_size + n, m_out.capacity(), m_out.size() * 2 + 256}));
}

namespace {

// Byte classes for string escaping: 0 copies as is, 1 needs an escape, 2 is part of a multi-byte
// UTF-8 sequence (checked for validity once per string).
constexpr std::array<uint8_t, 256> kByteClass = [] {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[static_cast<size_t>(c)] = 1;
  t['"'] = 1;
  t['\\'] = 1;
  for (int c = 0x80; c < 0x100; ++c) t[static_cast<size_t>(c)] = 2;
  return t;
}();

void AppendEscapedPiece(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  size_t runStart = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (kByteClass[c] != 1) continue;
    out.append(s.data() + runStart, i - runStart);
    runStart = i + 1;
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      case '\b':
        out.append("\\b");
        break;
      case '\f':
        out.append("\\f");
        break;
      default: {
        const char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.append(esc, 6);
      }
    }
  }
  out.append(s.data() + runStart, s.size() - runStart);
}

// Appends `s` as a JSON string body (without quotes). Valid UTF-8 passes through; bytes that are
// not valid UTF-8 become U+FFFD so the output always parses again.
void AppendEscaped(std::string& out, std::string_view s) {
  uint8_t classes = 0;
  for (char ch : s) classes |= kByteClass[static_cast<unsigned char>(ch)];
  if (classes == 0) {  // the common case: plain text
    out.append(s);
    return;
  }
  if (!(classes & 2) || simdjson::validate_utf8(s.data(), s.size())) {
    AppendEscapedPiece(out, s);  // multi-byte sequences never hold bytes that need escaping
    return;
  }
  size_t i = 0;
  while (i < s.size()) {
    const Utf8Sequence seq = ReadUtf8(s, i);
    if (!seq.valid) {
      out.append("\xEF\xBF\xBD");
      ++i;
    } else {
      AppendEscapedPiece(out, s.substr(i, seq.length));
      i += seq.length;
    }
  }
}

// Formats a finite number into `buf` (at least 64 bytes); returns the length.
template <class F>
size_t FormatFloating(char* buf, F v) {
  auto [end, ec] = std::to_chars(buf, buf + 60, v);
  if (ec != std::errc()) return 0;
  size_t n = static_cast<size_t>(end - buf);
  // Keep floating fields recognisable as such: "1" would read back as an integer.
  if (std::string_view(buf, n).find_first_of(".e") == std::string_view::npos) {
    buf[n++] = '.';
    buf[n++] = '0';
  }
  return n;
}

}  // namespace

// True when `s` can be copied between quotes as it is (see HasSpecialByte), eight bytes at a time.
bool JsonWriter::IsPlain(std::string_view s) {
  if (s.size() < 8) return IsShortPlain(s);
  const char* p = s.data();
  const size_t size = s.size();
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t x;
    std::memcpy(&x, p + i, 8);
    if (HasSpecialByte(x)) return false;
  }
  if (i == size) return true;
  uint64_t x;  // the last eight bytes, overlapping the words already checked
  std::memcpy(&x, p + size - 8, 8);
  return !HasSpecialByte(x);
}

void JsonWriter::QuotedLong(std::string_view s, bool isKey) {
  // Plain text (nearly every key and most values) is copied in one piece: a save file is mostly
  // short strings, and work per quote and comma would dominate its writing time.
  if (!IsPlain(s)) {
    m_scratch.clear();
    AppendEscaped(m_scratch, s);
    s = m_scratch;
  }
  const size_t n = (m_commaDue ? 1 : 0) + s.size() + (isKey ? 3 : 2);
  char* p = Room(n);
  if (m_commaDue) *p++ = ',';
  *p++ = '"';
  std::memcpy(p, s.data(), s.size());
  p += s.size();
  *p++ = '"';
  if (isKey) *p = ':';
  m_size += n;
  m_commaDue = !isKey;
}

void JsonWriter::Null() {
  Separator();
  Put("null");
  m_commaDue = true;
}

void JsonWriter::Bool(bool v) {
  Separator();
  Put(v ? std::string_view("true") : std::string_view("false"));
  m_commaDue = true;
}

void JsonWriter::Int(int64_t v) {
  Separator();
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  Put(std::string_view(buf, static_cast<size_t>(end - buf)));
  m_commaDue = true;
}

void JsonWriter::Float(float v) {
  Separator();
  char buf[64];
  const size_t n = std::isfinite(v) ? FormatFloating(buf, v) : 0;
  Put(n ? std::string_view(buf, n) : std::string_view("null"));
  m_commaDue = true;
}

void JsonWriter::Double(double v) {
  Separator();
  char buf[64];
  const size_t n = std::isfinite(v) ? FormatFloating(buf, v) : 0;
  Put(n ? std::string_view(buf, n) : std::string_view("null"));
  m_commaDue = true;
}

}  // namespace engine
