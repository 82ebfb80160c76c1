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
  // Key(key) then String(v), written in one piece when both are short and plain (a record's text
  // fields, most of a save file).
  void KeyAndString(std::string_view key, std::string_view v) {
    if (key.size() < 8 && v.size() < 8) {
      const ShortText k = GatherShort(key);
      const ShortText t = GatherShort(v);
      if (!HasSpecialByte(k.word) && !HasSpecialByte(t.word)) {
        WriteShortPair(key.size(), k, v.size(), t);
        return;
      }
    }
    Key(key);
    String(v);
  }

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
  [[gnu::always_inline]] void Quoted(std::string_view s, bool isKey) {
    if (s.size() < 8) {
      const ShortText t = GatherShort(s);
      if (!HasSpecialByte(t.word)) {
        WriteShort(s.size(), t, isKey);
        return;
      }
    }
    QuotedLong(s, isKey);
  }
  void QuotedLong(std::string_view s, bool isKey);
  static bool IsPlain(std::string_view s);
  // The bytes of a text under eight bytes, read with a few overlapping loads so that no load reaches
  // past its end: for four to seven bytes the first and the last four, for one to three the first,
  // middle and last byte. `word` holds them all for the escape test; bytes it does not cover are a
  // harmless 'a'.
  struct ShortText {
    uint32_t lo = 0, hi = 0;                  // four to seven bytes
    uint8_t first = 0, middle = 0, last = 0;  // one to three bytes
    uint64_t word = 0;
  };
  static ShortText GatherShort(std::string_view s) {
    ShortText t;
    const size_t size = s.size();
    const char* p = s.data();
    if (size >= 4) {
      std::memcpy(&t.lo, p, 4);
      std::memcpy(&t.hi, p + size - 4, 4);
      t.word = t.lo | (static_cast<uint64_t>(t.hi) << 32);
    } else if (size > 0) {
      t.first = static_cast<uint8_t>(p[0]);
      t.middle = static_cast<uint8_t>(p[size / 2]);
      t.last = static_cast<uint8_t>(p[size - 1]);
      t.word = t.first | (uint64_t{t.middle} << 8) | (uint64_t{t.last} << 16) | (kOnes * 'a' << 24);
    } else {
      t.word = kOnes * 'a';
    }
    return t;
  }
  // Writes the gathered text between quotes with the same overlapping stores, so copying it takes
  // no loop and no branch on each byte.
  void WriteShort(size_t size, const ShortText& t, bool isKey) {
    const size_t n = (m_commaDue ? 1 : 0) + size + (isKey ? 3 : 2);
    char* p = Room(n);
    if (m_commaDue) *p++ = ',';
    p = PutShortQuoted(p, size, t);
    if (isKey) *p = ':';
    m_size += n;
    m_commaDue = !isKey;
  }
  void WriteShortPair(size_t keySize, const ShortText& key, size_t size, const ShortText& t) {
    const size_t n = (m_commaDue ? 1 : 0) + keySize + 3 + size + 2;
    char* p = Room(n);
    if (m_commaDue) *p++ = ',';
    p = PutShortQuoted(p, keySize, key);
    *p++ = ':';
    PutShortQuoted(p, size, t);
    m_size += n;
    m_commaDue = true;
  }
  // Returns the position after the closing quote.
  static char* PutShortQuoted(char* p, size_t size, const ShortText& t) {
    *p++ = '"';
    if (size >= 4) {
      std::memcpy(p, &t.lo, 4);
      std::memcpy(p + size - 4, &t.hi, 4);
    } else if (size > 0) {
      p[0] = static_cast<char>(t.first);
      p[size / 2] = static_cast<char>(t.middle);
      p[size - 1] = static_cast<char>(t.last);
    }
    p += size;
    *p++ = '"';
    return p;
  }
  // True when `s` (under eight bytes) holds no byte below 0x20, no quote, no backslash and nothing
  // above 0x7F.
  static bool IsShortPlain(std::string_view s) { return !HasSpecialByte(GatherShort(s).word); }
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
