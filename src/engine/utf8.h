#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// One UTF-8 sequence read at a position of a byte string.
struct Utf8Sequence {
  char32_t cp = 0;     // the code point; U+FFFD when the sequence is broken
  size_t length = 1;   // bytes looked at: the lead and the continuation bytes that follow it, up to
                       // as many as the lead announces (1 for a byte that cannot lead)
  bool valid = false;  // false for a stray or unused byte, a cut-short sequence, an overlong form,
                       // a surrogate or a value past U+10FFFF
};

// Reads the sequence starting at s[i] (i < s.size()).
Utf8Sequence ReadUtf8(std::string_view s, size_t i);

// How a broken sequence is replaced when decoding.
enum class Utf8Replace {
  EachByte,      // one U+FFFD per byte, the next sequence tried from the byte after the bad lead
  EachSequence,  // one U+FFFD for all the bytes looked at
};

// UTF-8 to code points; broken input becomes U+FFFD as `replace` says.
std::u32string DecodeUtf8(std::string_view utf8, Utf8Replace replace = Utf8Replace::EachByte);
void AppendUtf8(char32_t cp, std::string& out);

}  // namespace engine
