// Texts already shaped and put in visual order (engine::Text::visualOrder, as the localization layer
// makes them for Arabic) are drawn as given: never reordered or reshaped a second time, wrapped the
// way a right-to-left reader reads them, and pixel for pixel what the same text gives when the
// renderer shapes it from logical order itself.
//
// The visual strings below are written out literally: they are what vantrel::RtlTextShaper (right
// to left) makes of the logical strings next to them, which keeps these tests on the SDL backend
// alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/text_layout.h"
#include "engine/ui_elements.h"
#include "engine/utf8.h"
#include "engine/world.h"
#include "offscreen.h"
#include "platform/sdl/font_set.h"

namespace {

using engine::TextBlock;
using engine::TextStyle;
using sdltest::FontLayout;
using sdltest::SurfacePtr;

struct Shaped {
  const char* name;
  const char* logical;
  const char* visual;
};

// "house"
const Shaped kWord{"word", "\u0628\u064A\u062A", "\uFE96\uFEF4\uFE91"};
// "I play with the little cat in the garden" / "then we draw a big house": two paragraphs.
const Shaped kSentence{"sentence",
                       "\u0623\u0644\u0639\u0628 \u0645\u0639 \u0627\u0644\u0642\u0637\u0629 "
                       "\u0627\u0644\u0635\u063A\u064A\u0631\u0629 \u0641\u064A "
                       "\u0627\u0644\u062D\u062F\u064A\u0642\u0629",
                       "\uFE94\uFED8\uFEF3\uFEAA\uFEA4\uFEDF\uFE8D \uFEF2\uFED3 "
                       "\uFE93\uFEAE\uFEF4\uFED0\uFEBC\uFEDF\uFE8D \uFE94\uFEC4\uFED8\uFEDF\uFE8D "
                       "\uFECA\uFEE3 \uFE90\uFECC\uFEDF\uFE83"};
const Shaped kParagraphs{"two paragraphs",
                         "\u0623\u0644\u0639\u0628 \u0645\u0639 \u0627\u0644\u0642\u0637\u0629 "
                         "\u0627\u0644\u0635\u063A\u064A\u0631\u0629 \u0641\u064A "
                         "\u0627\u0644\u062D\u062F\u064A\u0642\u0629\n"
                         "\u062B\u0645 \u0646\u0631\u0633\u0645 \u0628\u064A\u062A\u0627 "
                         "\u0643\u0628\u064A\u0631\u0627",
                         "\uFE94\uFED8\uFEF3\uFEAA\uFEA4\uFEDF\uFE8D \uFEF2\uFED3 "
                         "\uFE93\uFEAE\uFEF4\uFED0\uFEBC\uFEDF\uFE8D \uFE94\uFEC4\uFED8\uFEDF\uFE8D "
                         "\uFECA\uFEE3 \uFE90\uFECC\uFEDF\uFE83\n"
                         "\uFE8D\uFEAE\uFEF4\uFE92\uFEDB \uFE8E\uFE98\uFEF4\uFE91 "
                         "\uFEE2\uFEB3\uFEAE\uFEE7 \uFEE2\uFE9B"};
// "play with Happy Cat now 123": a Latin name and a number keep reading left to right inside the
// Arabic, so the name's first word is not at the end of the string like the Arabic words are.
const Shaped kMixed{"mixed", "\u0627\u0644\u0639\u0628 \u0645\u0639 Happy Cat \u0627\u0644\u0622\u0646 123",
                    "123 \uFEE5\uFEF5\uFE8D Happy Cat \uFECA\uFEE3 \uFE90\uFECC\uFEDF\uFE8D"};
// "salaam" with the lam-alef ligature, and "house" with its vowel marks after their letters.
const Shaped kLigature{"ligature", "\u0633\u0644\u0627\u0645", "\uFEE1\uFEFC\uFEB3"};
const Shaped kMarks{"marks", "\u0628\u064E\u064A\u0652\u062A\u064C", "\uFE96\u064C\uFEF4\u0652\uFE91\u064E"};
// Brackets come already mirrored.
const Shaped kBrackets{"brackets", "\u0628(\u0628)", "(\uFE8F)\uFE8F"};

class VisualOrderLayout : public ::testing::Test {
 protected:
  VisualOrderLayout() : m_layout(m_fonts) { EXPECT_TRUE(sdltest::LoadGameFonts(m_fonts)); }

  TextBlock Lay(std::string_view text, TextStyle style) {
    TextBlock block;
    m_layout.Layout(text, style, block);
    return block;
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

TEST_F(VisualOrderLayout, AOneLineTextIsDrawnExactlyAsGiven) {
  const char* cases[] = {
      kWord.visual,
      kSentence.visual,
      kMixed.visual,
      kLigature.visual,
      kMarks.visual,
      kBrackets.visual,
      "Hello, world!",                // no right-to-left letter: left to right as it is
      "\u062A\u064A\u0628",           // plain letters are not joined into presentation forms
      "\u0628 [\u0628 123 abc) def",  // an unbalanced bracket changes nothing either
  };
  TextStyle style;
  style.visualOrder = true;
  for (const char* visual : cases) {
    SCOPED_TRACE(visual);
    const TextBlock b = Lay(visual, style);
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_EQ(LineText(b.lines[0]), engine::DecodeUtf8(visual));
  }
  // The same strings without the flag are taken as logical text and come out differently.
  EXPECT_NE(LineText(Lay(kWord.visual, TextStyle{}).lines.at(0)), engine::DecodeUtf8(kWord.visual));
}

TEST_F(VisualOrderLayout, PresentationFormsUseTheArabicFaceAndAreNotShapedAgain) {
  const Shaped* texts[] = {&kWord, &kMixed, &kLigature, &kMarks};
  for (const Shaped* t : texts) {
    SCOPED_TRACE(t->name);
    TextStyle style;
    const TextBlock logical = Lay(t->logical, style);
    style.visualOrder = true;
    const TextBlock visual = Lay(t->visual, style);
    ASSERT_EQ(visual.lines.size(), 1u);
    ASSERT_EQ(logical.lines.size(), 1u);
    // Run for run what the renderer makes of the logical text: same faces, same scripts.
    const auto& runs = visual.lines[0].runs;
    ASSERT_EQ(runs.size(), logical.lines[0].runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      const auto& other = logical.lines[0].runs[i];
      EXPECT_EQ(runs[i].text, other.text) << "run " << i;
      EXPECT_EQ(runs[i].face, other.face) << "run " << i;
      EXPECT_STREQ(runs[i].script, other.script) << "run " << i;
      EXPECT_EQ(runs[i].width, other.width) << "run " << i;
    }
    // Spelled out: a run with presentation forms is drawn with the Arabic face, and goes to
    // HarfBuzz with a neutral script so it is neither reordered nor reshaped there.
    int arabicRuns = 0;
    for (const auto& run : runs) {
      const bool forms = std::any_of(run.text.begin(), run.text.end(),
                                     [](char32_t c) { return c >= 0xFE70 && c <= 0xFEFC; });
      if (!forms) continue;
      ++arabicRuns;
      EXPECT_EQ(m_fonts.FaceName(run.face), "Noto Sans Arabic");
      EXPECT_STREQ(run.script, "Zyyy");
    }
    EXPECT_GE(arabicRuns, 1);
  }
}

TEST_F(VisualOrderLayout, WrappedLinesMatchTheTextShapedFromLogicalOrder) {
  // At every width, the lines of the visual string are the lines the renderer makes of the logical
  // text itself: the first line holds the first words read, right-aligned lines stay right-aligned.
  const Shaped* texts[] = {&kSentence, &kParagraphs, &kMixed, &kMarks};
  const engine::TextAlign aligns[] = {engine::TextAlign::Right, engine::TextAlign::Left,
                                      engine::TextAlign::Center};
  for (const Shaped* t : texts) {
    for (engine::TextAlign align : aligns) {
      size_t mostLines = 0;
      for (int width = 30; width <= 600; width += 15) {
        SCOPED_TRACE(std::string(t->name) + " at width " + std::to_string(width) + " align " +
                     std::to_string(static_cast<int>(align)));
        TextStyle style;
        style.pixelSize = 30;
        style.wrapWidth = width;
        style.alignment = align;
        const TextBlock logical = Lay(t->logical, style);
        style.visualOrder = true;
        const TextBlock visual = Lay(t->visual, style);
        ASSERT_EQ(visual.lines.size(), logical.lines.size());
        mostLines = std::max(mostLines, visual.lines.size());
        EXPECT_EQ(visual.width, logical.width);
        EXPECT_EQ(visual.height, logical.height);
        for (size_t i = 0; i < visual.lines.size(); ++i) {
          EXPECT_EQ(LineText(visual.lines[i]), LineText(logical.lines[i])) << "line " << i;
          EXPECT_EQ(visual.lines[i].x, logical.lines[i].x) << "line " << i;
        }
      }
      EXPECT_GE(mostLines, 2u) << t->name;  // the sweep really wrapped the text
    }
  }
}

TEST_F(VisualOrderLayout, FirstLineShowsTheEndOfTheVisualString) {
  // Spelled out for one sentence: wrapped in two, the top line is the string's last words.
  TextStyle style;
  style.pixelSize = 30;
  style.visualOrder = true;
  const std::u32string whole = engine::DecodeUtf8(kSentence.visual);
  style.wrapWidth = Lay(kSentence.visual, style).width * 2 / 3;
  const TextBlock b = Lay(kSentence.visual, style);
  ASSERT_EQ(b.lines.size(), 2u);
  const std::u32string top = LineText(b.lines[0]), bottom = LineText(b.lines[1]);
  ASSERT_FALSE(top.empty());
  ASSERT_FALSE(bottom.empty());
  EXPECT_EQ(bottom + U" " + top, whole);
}

// --- drawn on screen ------------------------------------------------------------------------------

class VisualOrderDrawing : public ::testing::Test {
 protected:
  static constexpr int kSize = 400;
  VisualOrderDrawing() : m_target(kSize, kSize) {
    m_world.SetScreenSize({static_cast<float>(kSize), static_cast<float>(kSize)});
    engine::Node* root = m_world.CreateRoot("Screen");
    root->rect().anchorMin = {0.0f, 0.0f};
    root->rect().anchorMax = {1.0f, 1.0f};
    engine::Node* label = root->AddChild("Label");
    label->rect().sizeDelta = {360.0f, 360.0f};
    m_text = label->AddBehaviour<engine::Text>();
    m_text->color = {1, 1, 1, 1};
  }
  engine::Node* label() { return m_text->node(); }
  SurfacePtr Draw() {
    m_target.DrawWorld(m_world);
    return SurfacePtr(m_target.renderer().ReadPixels());
  }
  static long Ink(const SurfacePtr& s) {
    long ink = 0;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) ink += sdltest::PixelAt(s.get(), x, y).r > 128;
    return ink;
  }
  // Pictures are kept to be looked at; a mismatch names them.
  static std::string Keep(const SurfacePtr& s, const std::string& name) {
    const std::string path =
        (sdltest::fs::temp_directory_path() / ("visual_order_" + name + ".png")).string();
    IMG_SavePNG(s.get(), path.c_str());
    return path;
  }

  sdltest::SdlLibraries m_libraries;
  sdltest::OffscreenTarget m_target;
  engine::World m_world;
  engine::Text* m_text = nullptr;
};

TEST_F(VisualOrderDrawing, ShapedTextLooksLikeTheLogicalText) {
  struct Case {
    const Shaped* text;
    float width;  // of the label
    float fontSize;
    engine::TextAlign align;
    bool wrap;
    size_t lines;
  } cases[] = {
      {&kWord, 360.0f, 64.0f, engine::TextAlign::Center, false, 1},
      {&kSentence, 360.0f, 36.0f, engine::TextAlign::Right, true, 2},
      {&kSentence, 360.0f, 36.0f, engine::TextAlign::Left, true, 2},
      {&kMixed, 260.0f, 36.0f, engine::TextAlign::Right, true, 2},  // the Latin name split in two
  };
  int index = 0;
  for (const Case& c : cases) {
    const std::string name = std::string(c.text->name) + "_" + std::to_string(index++);
    SCOPED_TRACE(name);
    label()->rect().sizeDelta = {c.width, 360.0f};
    m_text->fontSize = c.fontSize;
    m_text->alignment = c.align;
    m_text->wrap = c.wrap;
    {
      // Upright at scale 1 the label is laid out at its font size and wrapped at its width.
      FontLayout layout(m_target.fonts());
      TextStyle style;
      style.pixelSize = static_cast<int>(c.fontSize);
      style.wrapWidth = c.wrap ? static_cast<int>(c.width) : 0;
      style.visualOrder = true;
      TextBlock block;
      ASSERT_TRUE(layout.Layout(c.text->visual, style, block));
      ASSERT_EQ(block.lines.size(), c.lines);
    }
    m_text->text = c.text->logical;
    m_text->visualOrder = false;
    SurfacePtr logical = Draw();
    m_text->text = c.text->visual;
    m_text->visualOrder = true;
    SurfacePtr visual = Draw();
    ASSERT_TRUE(logical && visual);
    EXPECT_GT(Ink(logical), 200);  // something was drawn
    // The tolerance of the fixture picture: rounding, nothing a reordered glyph could hide in.
    const sdltest::Difference d = sdltest::Compare(logical.get(), visual.get(), 8);
    EXPECT_LE(d.pixelsOver, static_cast<long>(kSize) * kSize / 1000)
        << "largest " << d.largest << "; pictures in " << Keep(logical, name + "_logical") << " and "
        << Keep(visual, name + "_visual");
    if (std::getenv("QUENFOLD_KEEP_PICTURES")) {
      Keep(logical, name + "_logical");
      Keep(visual, name + "_visual");
    }
  }
}

TEST_F(VisualOrderDrawing, TheFlagIsPartOfTheCachedPicture) {
  m_text->fontSize = 64.0f;
  m_text->wrap = false;
  m_text->text = kWord.visual;
  m_text->visualOrder = true;
  SurfacePtr asGiven = Draw();
  // Only the flag changes: the string is now taken as logical text and drawn reversed.
  m_text->visualOrder = false;
  SurfacePtr reordered = Draw();
  ASSERT_TRUE(asGiven && reordered);
  EXPECT_EQ(m_target.renderer().TextTextureCount(), 1u);
  EXPECT_GT(sdltest::Compare(asGiven.get(), reordered.get(), 8).pixelsOver, 200);
  m_text->visualOrder = true;
  SurfacePtr again = Draw();
  EXPECT_EQ(sdltest::Compare(asGiven.get(), again.get(), 0).pixelsOver, 0);
}

}  // namespace
