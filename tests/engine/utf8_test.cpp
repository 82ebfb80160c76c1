/*
 * Pins how broken UTF-8 is decoded and how code points are encoded. One test decodes a table of
 * byte strings under both replacement modes. The other encodes the code points at the edges of
 * each length into one string and decodes it back.
 */
#include "engine/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Utf8Replace;

TEST(Utf8, BrokenInputIsReplacedPerByteOrPerSequence) {
  struct Case {
    const char* what;
    std::string bytes;
    // One U+FFFD for each bad byte: the surrogate ED A0 80 gives three here and a single one in
    // eachSequence. In both modes a good letter after a cut sequence survives.
    std::u32string eachByte;
    std::u32string eachSequence;
  } cases[] = {
      {"plain", "ok", U"ok", U"ok"},
      {"every length", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\xA5", U"a\u00E9\u20AC\U0001F425",
       U"a\u00E9\u20AC\U0001F425"},
      {"stray continuation", "\x80z", U"\uFFFDz", U"\uFFFDz"},
      {"byte never used",
       "a\xFF"
       "b",
       U"a\uFFFDb", U"a\uFFFDb"},
      {"cut short at the end", "\xE2\x82", U"\uFFFD\uFFFD", U"\uFFFD"},
      {"cut short by a letter", "\xE2\x82z", U"\uFFFD\uFFFDz", U"\uFFFDz"},
      {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD", U"\uFFFD"},
      {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", U"\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", U"\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::DecodeUtf8(c.bytes, Utf8Replace::EachByte), c.eachByte) << c.what;
    EXPECT_EQ(engine::DecodeUtf8(c.bytes, Utf8Replace::EachSequence), c.eachSequence) << c.what;
  }
}

TEST(Utf8, EncodingAtEachLengthBoundaryDecodesBack) {
  const std::u32string points = {0x00, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF};
  std::string bytes;
  for (char32_t cp : points) engine::AppendUtf8(cp, bytes);
  // 2 + 4 + 9 + 8 = 23 bytes.
  EXPECT_EQ(bytes.size(), 1u + 1 + 2 + 2 + 3 + 3 + 3 + 4 + 4);
  EXPECT_EQ(engine::DecodeUtf8(bytes), points);
  // The last point takes four bytes, so its sequence starts at offset 19 of 23.
  const engine::Utf8Sequence last = engine::ReadUtf8(bytes, bytes.size() - 4);
  EXPECT_TRUE(last.valid);
  EXPECT_EQ(last.length, 4u);
  EXPECT_EQ(last.cp, U'\U0010FFFF');
}

}  // namespace
