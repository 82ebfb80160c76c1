// Where the text layout breaks lines, measured with fixed advances (every Latin letter and space half
// the pixel size wide) so the breaks do not depend on a font.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text_layout.h"
#include "engine/utf8.h"
#include "platform/headless/fixed_advance_metrics.h"

namespace {

std::vector<std::u32string> Lines(const engine::TextBlock& block) {
  std::vector<std::u32string> lines;
  for (const engine::TextLine& line : block.lines) {
    std::u32string text;
    for (const engine::TextRun& run : line.runs) text += run.text;
    lines.push_back(text);
  }
  return lines;
}

// Fixed advances that also count how many characters the layout had measured in all: the work a
// real font's shaper does, which must grow with the text's length and not with its square.
class CountingMetrics : public platform::headless::FixedAdvanceMetrics {
 public:
  int Width(int face, bool bold, int pixelSize, const char* script, std::u32string_view text) override {
    m_measured += text.size();
    return FixedAdvanceMetrics::Width(face, bold, pixelSize, script, text);
  }
  size_t measured() const { return m_measured; }

 private:
  size_t m_measured = 0;
};

engine::TextBlock Lay(std::string_view text, int wrapWidth,
                      engine::TextAlign alignment = engine::TextAlign::Left) {
  platform::headless::FixedAdvanceMetrics metrics;
  engine::TextLayouter layouter;
  engine::TextStyle style;
  style.pixelSize = 20;  // 10 px a character
  style.wrapWidth = wrapWidth;
  style.alignment = alignment;
  engine::TextBlock block;
  layouter.Layout(text, style, metrics, block);
  return block;
}

TEST(TextLineBreak, PunctuationStaysWithItsWordAcrossASpace) {
  struct Case {
    const char* text;
    int wrapWidth;
    std::vector<std::u32string> lines;
  } cases[] = {
      // "jeu" ends at 220 px: the "?" after its space must not start the next line alone.
      {"Tu veux quitter le jeu ?", 225, {U"Tu veux quitter le", U"jeu ?"}},
      {"Bientôt disponible !", 185, {U"Bientôt", U"disponible !"}},
      // French quotes hold on to the word inside them.
      {"Dis « oui »", 95, {U"Dis", U"« oui »"}},
      // Without a space the old rule already held.
      {"Play again?", 95, {U"Play", U"again?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const engine::TextBlock block = Lay(c.text, c.wrapWidth);
    EXPECT_EQ(Lines(block), c.lines);
    EXPECT_FALSE(block.cutWord);
  }
}

TEST(TextLineBreak, CentredTextIsBalancedOverTheLinesItNeeds) {
  struct Case {
    const char* text;
    int wrapWidth;
    std::vector<std::u32string> lines;
  } cases[] = {
      {"Do you want to leave the game?", 250, {U"Do you want to", U"leave the game?"}},
      {"Tu veux quitter le jeu ?", 225, {U"Tu veux quitter", U"le jeu ?"}},
      {"one two three four five six", 100, {U"one two", U"three four", U"five six"}},
      // Kana break between any two letters: the question goes down with its last two.
      {"ゲームをおわりにしますか？", 240, {U"ゲームをおわり", U"にしますか？"}},
      {"fits on one line", 400, {U"fits on one line"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Lines(Lay(c.text, c.wrapWidth, engine::TextAlign::Center)), c.lines);
  }
  // Text aligned to a side fills its lines.
  EXPECT_EQ(Lines(Lay("Do you want to leave the game?", 250, engine::TextAlign::TopLeft)),
            (std::vector<std::u32string>{U"Do you want to leave the", U"game?"}));
}

TEST(TextLineBreak, TellsWhenAWordHadToBeCutAndWhichParagraphALineIsIn) {
  const engine::TextBlock cut = Lay("abcdefghij", 50);
  EXPECT_EQ(Lines(cut), (std::vector<std::u32string>{U"abcde", U"fghij"}));
  EXPECT_TRUE(cut.cutWord);
  EXPECT_FALSE(Lay("abcde fghij", 50).cutWord);

  const engine::TextBlock paragraphs = Lay("one\ntwo three", 50);
  ASSERT_EQ(Lines(paragraphs), (std::vector<std::u32string>{U"one", U"two", U"three"}));
  EXPECT_EQ(paragraphs.lines[0].paragraph, 0);
  EXPECT_EQ(paragraphs.lines[1].paragraph, 1);
  EXPECT_EQ(paragraphs.lines[2].paragraph, 1);
}

TEST(TextLineBreak, LayingOutALongTextCostsInProportionToItsLength) {
  // One unbroken word, words, and kana (a break allowed between any two), wrapped and centred (so
  // the lines are balanced too): measuring four times the text must cost about four times as much.
  struct Case {
    const char* name;
    std::string unit;
    engine::TextAlign alignment;
  } cases[] = {
      {"unbroken", "abcdefghij", engine::TextAlign::Left},
      {"words", "word and ", engine::TextAlign::Center},
      {"kana", "ゲームをおわり", engine::TextAlign::Left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size_t cost[2] = {};
    size_t lines[2] = {};
    for (int k = 0; k < 2; ++k) {
      std::string text;
      for (int i = 0; i < (k == 0 ? 300 : 1200); ++i) text += c.unit;
      CountingMetrics metrics;
      engine::TextLayouter layouter;
      engine::TextStyle style;
      style.pixelSize = 20;
      style.wrapWidth = 300;
      style.alignment = c.alignment;
      engine::TextBlock block;
      ASSERT_TRUE(layouter.Layout(text, style, metrics, block));
      cost[k] = metrics.measured();
      lines[k] = block.lines.size();
    }
    EXPECT_GT(lines[1], 3 * lines[0]);
    EXPECT_LT(cost[1], 5 * cost[0]) << cost[0] << " characters measured for the short text";
  }
}

}  // namespace
