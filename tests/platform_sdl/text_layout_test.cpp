// Text layout: runs split by script and font, right-to-left text ordered and joined by FriBidi,
// lines wrapped where a reader expects, alignment, and broken input handled.

#include "engine/text_layout.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/utf8.h"
#include "offscreen.h"
#include "platform/sdl/font_set.h"

namespace {

using engine::TextBlock;
using engine::TextStyle;
using sdltest::FontLayout;

class TextLayoutTest : public ::testing::Test {
 protected:
  TextLayoutTest() : m_layout(m_fonts) { EXPECT_TRUE(sdltest::LoadGameFonts(m_fonts)); }

  TextBlock Lay(std::string_view text, TextStyle style = {}) {
    TextBlock block;
    m_layout.Layout(text, style, block);
    return block;
  }
  // The face name of each run of a one-line block, left to right.
  std::vector<std::string> Faces(const TextBlock& block, size_t line = 0) {
    std::vector<std::string> names;
    for (const auto& run : block.lines.at(line).runs) names.push_back(m_fonts.FaceName(run.face));
    return names;
  }
  static std::u32string LineText(const engine::TextLine& line) {
    std::u32string s;
    for (const auto& run : line.runs) s += run.text;
    return s;
  }

  sdltest::SdlLibraries m_libraries;
  platform::sdl::FontSet m_fonts;
  FontLayout m_layout;
};

TEST_F(TextLayoutTest, ArabicIsJoinedIntoPresentationFormsAndReversed) {
  // seen lam alef meem: seen joins to the lam-alef ligature, meem stands alone after the alef.
  const TextBlock b = Lay("سلام");
  ASSERT_EQ(b.lines.size(), 1u);
  ASSERT_EQ(b.lines[0].runs.size(), 1u);
  EXPECT_EQ(b.lines[0].runs[0].text, U"\uFEE1\uFEFC\uFEB3");  // visual: meem, lam-alef final, initial seen
  EXPECT_EQ(Faces(b), std::vector<std::string>{"Noto Sans Arabic"});
  EXPECT_STREQ(b.lines[0].runs[0].script, "Zyyy");  // HarfBuzz must not reshape it
}

TEST_F(TextLayoutTest, MixedDirectionsFollowTheParagraphsFirstStrongCharacter) {
  struct Case {
    const char* text;
    std::vector<std::string> faces;  // runs left to right
  } cases[] = {
      {"abc \u0628\u0627\u0628", {"Comfortaa", "Noto Sans Arabic"}},  // left to right paragraph
      {"\u0628\u0627\u0628 abc", {"Comfortaa", "Noto Sans Arabic"}},  // right to left: Latin ends up left
      {"\u0628\u0627\u0628", {"Noto Sans Arabic"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextBlock b = Lay(c.text);
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_EQ(Faces(b), c.faces);
  }
  // In the right-to-left paragraph the Latin word keeps its reading order, and the space between
  // the words belongs to the right-to-left run that surrounds it. The last letter stands alone:
  // alef never joins the letter after it.
  const TextBlock rtl = Lay("\u0628\u0627\u0628 abc");
  EXPECT_EQ(LineText(rtl.lines[0]), U"abc \uFE8F\uFE8E\uFE91");
}

TEST_F(TextLayoutTest, BracketsAreMirroredInRightToLeftText) {
  const TextBlock b = Lay("\u0628(\u0628)");
  ASSERT_EQ(b.lines.size(), 1u);
  // Drawn left to right the order is reversed, and each bracket is mirrored so it still opens
  // towards the right-to-left reader: the picture reads "(b)b" with the isolated letter forms.
  EXPECT_EQ(LineText(b.lines[0]), U"(\uFE8F)\uFE8F");
}

TEST_F(TextLayoutTest, EachScriptGetsItsFace) {
  struct Case {
    const char* text;
    const char* language;
    std::vector<std::string> faces;
  } cases[] = {
      {"Hello", "", {"Comfortaa"}},
      {"Hello Привет", "", {"Comfortaa", "Andika"}},  // Cyrillic in print-like letters, Latin rounded
      {"你好", "ch", {"Noto Sans CJK SC"}},
      {"你好", "jp", {"Noto Sans CJK JP"}},
      {"友だち", "", {"Noto Sans CJK JP", "Noto Sans CJK JP"}},  // kana make an untagged text Japanese
      {"你好", "", {"Noto Sans CJK SC"}},                        // ideographs alone: simplified Chinese
      {"Hi 你好", "ch", {"Comfortaa", "Noto Sans CJK SC"}},
      {"\u10D0\u10D1", "", {"DejaVu Sans"}},  // Georgian has no face of its own: the fallback draws it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextStyle style;
    style.language = c.language;
    EXPECT_EQ(Faces(Lay(c.text, style)), c.faces);
  }
}

TEST_F(TextLayoutTest, CombiningAccentStaysWithItsLetter) {
  const TextBlock b = Lay("Приве\u0301т");
  ASSERT_EQ(b.lines.size(), 1u);
  ASSERT_EQ(b.lines[0].runs.size(), 1u);
  EXPECT_EQ(b.lines[0].runs[0].text, U"Приве\u0301т");
  // Even when every letter needs a line of its own, the accent never starts one.
  TextStyle narrow;
  narrow.wrapWidth = 1;
  const TextBlock wrapped = Lay("е\u0301е\u0301", narrow);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  for (const auto& line : wrapped.lines) EXPECT_EQ(LineText(line), U"е\u0301");
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
  TextStyle style;
  style.pixelSize = 30;
  style.wrapWidth = 200;
  const std::string text = "the quick brown fox jumps over the lazy dog";
  const TextBlock b = Lay(text, style);
  ASSERT_GT(b.lines.size(), 2u);
  std::u32string joined;
  for (const auto& line : b.lines) {
    EXPECT_LE(line.width, 200);
    EXPECT_GT(line.width, 0);
    if (!joined.empty()) joined += U' ';
    joined += LineText(line);
  }
  EXPECT_EQ(joined, engine::DecodeUtf8(text));  // no word cut, no space kept at a line's end
  // Without wrapping it is one line, wider than the wrap width.
  style.wrapWidth = 0;
  const TextBlock one = Lay(text, style);
  ASSERT_EQ(one.lines.size(), 1u);
  EXPECT_GT(one.lines[0].width, 200);
}

TEST_F(TextLayoutTest, AWordWiderThanTheLineIsCut) {
  TextStyle style;
  style.pixelSize = 30;
  style.wrapWidth = 60;
  const TextBlock b = Lay("abcdefghijklmnop", style);
  ASSERT_GT(b.lines.size(), 1u);
  std::u32string joined;
  for (const auto& line : b.lines) {
    EXPECT_LE(line.width, 60);
    joined += LineText(line);
  }
  EXPECT_EQ(joined, U"abcdefghijklmnop");
}

TEST_F(TextLayoutTest, CjkWrapsBetweenCharactersButNotBeforeClosingPunctuation) {
  TextStyle style;
  style.pixelSize = 20;
  style.wrapWidth = 45;  // two ideographs of 20 px
  style.language = "ch";
  const TextBlock b = Lay("你好你好，你好", style);
  ASSERT_GE(b.lines.size(), 3u);
  for (const auto& line : b.lines) {
    const std::u32string text = LineText(line);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.front(), U'，');
  }
}

TEST_F(TextLayoutTest, NewlinesStartParagraphsAndLinesAreAligned) {
  struct Case {
    engine::TextAlign align;
    float factor;  // where the shorter line sits in the spare width
  } cases[] = {{engine::TextAlign::TopLeft, 0.0f},
               {engine::TextAlign::Center, 0.5f},
               {engine::TextAlign::Right, 1.0f}};
  for (const Case& c : cases) {
    TextStyle style;
    style.alignment = c.align;
    const TextBlock b = Lay("a long first line\nshort", style);
    ASSERT_EQ(b.lines.size(), 2u);
    EXPECT_EQ(b.width, b.lines[0].width);
    EXPECT_NEAR(b.lines[1].x, (b.width - b.lines[1].width) * c.factor, 1.0);
    EXPECT_GT(b.lines[1].y, b.lines[0].y);
    EXPECT_EQ(b.height, b.lines[1].y + b.lines[1].ascent + b.lines[1].descent);
  }
  // An empty paragraph still takes a line's height.
  EXPECT_EQ(Lay("a\n\nb").lines.size(), 3u);
}

TEST_F(TextLayoutTest, BrokenUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string bytes;
    std::u32string decoded;
  } cases[] = {
      {"ok", U"ok"},
      {"\xC3\xA9", U"é"},
      {"a\xFF"
       "b",
       U"a\uFFFDb"},
      {"\xC3", U"\uFFFD"},                      // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xF0\x9F\x90\xA5", U"\U0001F425"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::DecodeUtf8(c.bytes), c.decoded);
  TextBlock b;
  EXPECT_TRUE(m_layout.Layout("a\xFF\xFE\xFD", TextStyle{}, b));
}

TEST_F(TextLayoutTest, DrawsWhiteGlyphsOnTransparentPixels) {
  TextStyle style;
  style.pixelSize = 40;
  sdltest::SurfacePtr s(m_layout.Render("Hi", style));
  ASSERT_TRUE(s);
  ASSERT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
  int opaque = 0, clear = 0;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
      EXPECT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu);  // colour comes from drawing, never dark fringes
      opaque += (p >> 24) == 255;
      clear += (p >> 24) == 0;
    }
  EXPECT_GT(opaque, 20);
  EXPECT_GT(clear, 20);
}

TEST_F(TextLayoutTest, NothingToDrawGivesNoPicture) {
  TextBlock b;
  EXPECT_FALSE(m_layout.Layout("", TextStyle{}, b));
  TextStyle zero;
  zero.pixelSize = 0;
  EXPECT_FALSE(m_layout.Layout("x", zero, b));
  platform::sdl::FontSet none;
  FontLayout noFonts(none);
  EXPECT_FALSE(noFonts.Layout("x", TextStyle{}, b));
}

// --- the font list -------------------------------------------------------------------------------

TEST(FontSet, BrokenFontListsAreRefusedWithALogLine) {
  sdltest::SdlLibraries libraries;
  struct Case {
    const char* json;
    const char* logged;
  } cases[] = {
      {"{ \"faces\": [", "truncated"},
      {"{ \"faces\": 3 }", "faces"},
      {"{ \"faces\": [] }", "no usable face"},
      {"{ \"faces\": [ { \"name\": \"x\" } ] }", "no regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    platform::sdl::FontSet fonts;
    engine::LogCapture log;
    EXPECT_FALSE(fonts.LoadText(c.json, "", "fonts.json"));
    EXPECT_FALSE(fonts.loaded());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged))
        << (log.Lines().empty() ? "" : log.Lines()[0].text);
  }
}

TEST(FontSet, AFontFileThatCannotBeOpenedIsLoggedOnceAndDrawsNothing) {
  sdltest::SdlLibraries libraries;
  platform::sdl::FontSet fonts;
  ASSERT_TRUE(
      fonts.LoadText(R"({ "faces": [ { "name": "Gone", "scripts": ["*"], "regular": "fonts/gone.ttf" } ] })",
                     "/nonexistent", "fonts.json"));
  engine::LogCapture log;
  FontLayout layout(fonts);
  TextBlock b;
  EXPECT_FALSE(layout.Layout("abc", TextStyle{}, b));
  EXPECT_FALSE(layout.Layout("abc", TextStyle{}, b));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("/nonexistent/fonts/gone.ttf"));
}

}  // namespace
