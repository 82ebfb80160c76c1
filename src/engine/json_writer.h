#pragma once
// Our compact JSON text writer (simdjson only parses).

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace engine {

// Compact JSON text writer on std::to_chars: shortest round-trip numbers, floats always with a
// fraction or exponent ("1.0"), strings escaped. Non-finite numbers are written as null.
class JsonWriter {
 public:
  // The structural calls, keys and strings are inline: a save file is mostly short keys and values
  // in small objects, and a call per token would cost more than writing it.
  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  void Key(std::string_view key) { Quoted(key, true); }
  void Null();
  void Bool(bool v);
  void Int(int64_t v);
  void Float(float v);
  void Double(double v);
  void String(std::string_view v) { Quoted(v, false); }

  // The text written so far. (The buffer is kept larger than the text while writing, so each token
  // is copied in without a size check per byte; reading it trims the buffer to the text.)
  const std::string& text() const {
    m_out.resize(m_size);
    return m_out;
  }
  std::string Take() {
    m_out.resize(m_size);
    m_size = 0;
    m_commaDue = false;
    return std::move(m_out);
  }
  void Reserve(size_t n) { m_out.reserve(n); }
  // Starts over on `buffer`'s storage (a buffer handed back by an earlier Take), so writing a text
  // about as large as the last one allocates nothing.
  void Adopt(std::string buffer) {
    m_out = std::move(buffer);
    m_out.resize(m_out.capacity());
    m_size = 0;
    m_commaDue = false;
  }

 private:
  char* Room(size_t n) {
    if (m_out.size() - m_size < n) Grow(n);
    return m_out.data() + m_size;
  }
  void Put(char c) {
    *Room(1) = c;
    ++m_size;
  }
  void Put(std::string_view s) {
    std::memcpy(Room(s.size()), s.data(), s.size());
    m_size += s.size();
  }
  void Grow(size_t n);
  // A comma is due before the next value or key exactly when the last thing written completed a
  // value; an opening bracket or a key leaves none due. No per-container state is needed.
  void Separator() {
    if (m_commaDue) Put(',');
  }
  void Open(char bracket) {
    char* p = Room(2);
    if (m_commaDue) *p++ = ',';
    *p = bracket;
    m_size += m_commaDue ? 2 : 1;
    m_commaDue = false;
  }
  void Close(char bracket) {
    Put(bracket);
    m_commaDue = true;
  }
  // Writes `s` quoted (a key: followed by ':'). Text shorter than eight bytes that needs no escape
  // is written here; anything else by QuotedLong.
  void Quoted(std::string_view s, bool isKey) {
    if (s.size() < 8 && IsShortPlain(s)) {
      WriteQuoted(s, isKey);
    } else {
      QuotedLong(s, isKey);
    }
  }
  void QuotedLong(std::string_view s, bool isKey);
  static bool IsPlain(std::string_view s);
  void WriteQuoted(std::string_view plain, bool isKey) {
    const size_t n = (m_commaDue ? 1 : 0) + plain.size() + (isKey ? 3 : 2);
    char* p = Room(n);
    if (m_commaDue) *p++ = ',';
    *p++ = '"';
    for (char c : plain) *p++ = c;  // under eight bytes on the inline path: no call to memcpy
    *p++ = '"';
    if (isKey) *p = ':';
    m_size += n;
    m_commaDue = !isKey;
  }
  // True when `s` (under eight bytes) holds no byte below 0x20, no quote, no backslash and nothing
  // above 0x7F: its bytes are gathered into one word (overlapping loads; bytes not covered are a
  // harmless 'a') and tested at once.
  static bool IsShortPlain(std::string_view s) {
    const size_t size = s.size();
    if (size == 0) return true;
    const char* p = s.data();
    auto byte = [p](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(p[i])); };
    uint64_t x;
    if (size >= 4) {
      uint32_t lo, hi;
      std::memcpy(&lo, p, 4);
      std::memcpy(&hi, p + size - 4, 4);
      x = lo | (static_cast<uint64_t>(hi) << 32);
    } else {
      x = byte(0) | (byte(size / 2) << 8) | (byte(size - 1) << 16) | (kOnes * 'a' << 24);
    }
    return !HasSpecialByte(x);
  }
  static constexpr uint64_t kOnes = 0x0101010101010101ull;
  // Whether any of the eight bytes of `x` needs more than copying between quotes.
  static bool HasSpecialByte(uint64_t x) {
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    const uint64_t below20 = (x - kOnes * 0x20) & ~x;
    const uint64_t quote = x ^ (kOnes * '"');
    const uint64_t slash = x ^ (kOnes * '\\');
    return ((below20 | ((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash) | x) & kHigh) != 0;
  }

  mutable std::string m_out;  // bytes [0, m_size) are the text; the rest is room to write into
  size_t m_size = 0;
  std::string m_scratch;  // escaping and number formatting, reused
  bool m_commaDue = false;
};

}  // namespace engine
