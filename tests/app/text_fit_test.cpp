// The content checker's text-fit pass: small content folders laid out with fixed advances (a Latin
// letter half the pixel size wide, a kana a whole one, a line one pixel size tall), so a text of 40
// units takes 20 units a letter and 40 a line on every screen the check lays it out for.

#include "text_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content_checker.h"
#include "engine/content_folder.h"
#include "engine/resources.h"
#include "engine/type_registry.h"
#include "engine/ui_elements.h"
#include "game_types.h"
#include "platform/headless/fixed_advance_metrics.h"

namespace {

using quenfold::CheckProblem;
using quenfold::CheckReport;

class TextFitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
    m_folder.Write("build.json", R"({"scenes": ["s"]})");
    m_folder.Write("locale/locale_en.json", R"({"txt_a": "Hi", "txt_name": "Quenfold"})");
    m_folder.Write("locale/locale_de.json", R"({"txt_a": "Hallo zusammen", "txt_name": "Quenfold"})");
  }

  // A text node "Canvas/Label" of `size` units on a canvas of the reference size.
  static std::string Label(const std::string& size, const std::string& behaviours) {
    return R"({"name": "Label", "rect": {"size": )" + size + R"(}, "behaviours": [)" + behaviours + "]}";
  }
  void WriteScene(const std::string& children) {
    m_folder.Write(
        "scenes/s.json",
        R"({"nodes": [{"name": "Canvas", "behaviours": [{"type": "CanvasScaler"}], "children": [)" +
            children + "]}]}");
  }

  std::vector<std::string> Errors() {
    const engine::Resources resources(m_folder.dir(), "");
    platform::headless::FixedAdvanceMetrics metrics;
    quenfold::ContentChecker checker(resources);
    checker.SetTextMetrics(&metrics);
    const CheckReport report = checker.Run();
    std::vector<std::string> lines;
    for (const CheckProblem& p : report.problems)
      if (p.severity == quenfold::CheckSeverity::Error) lines.push_back(p.Line());
    return lines;
  }

  enginetest::ContentFolder m_folder{"textfit"};
};

TEST_F(TextFitTest, EachWayOfNotFittingIsOneErrorAtTheText) {
  struct Case {
    const char* name;
    const char* text;
    const char* size;
    const char* problem;  // what the line says after the screen; empty: the text fits
  } cases[] = {
      {"Fits", "Hello", "[200, 60]", ""},
      {"RunsToTheEdge", "Hello", "[104, 60]", "runs to the edge of its box: 100 wide in a box 104 wide"},
      {"TooTall", "Hello there", "[200, 60]", "2 lines 80 tall do not fit the box, 60 tall"},
      {"CutWord", "Abracadabra", "[150, 200]", "a word is wider than the box (150 wide) and is cut"},
      {"PunctuationAlone", "Hello (!)", "[150, 200]", "line 2 of 2 holds only \"(!)\""},
      // Twelve kana fit a line: the question mark may not start the next one, so the last kana
      // goes down with it and stands alone.
      {"LetterAloneWithPunctuation", "ゲームをおわりにしますか？", "[480, 200]",
       "line 2 of 2 holds only \"か？\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Aligned to the left, lines are filled as far as they go (a centred text is balanced).
    WriteScene(
        Label(c.size, std::string(R"({"type": "Text", "fontSize": 40, "alignment": "Left", "text": ")") +
                          c.text + R"("})"));
    const std::vector<std::string> errors = Errors();
    if (*c.problem == '\0') {
      EXPECT_TRUE(errors.empty()) << errors.front();
      continue;
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("scenes/s.json: Canvas/Label: Text: \"" + std::string(c.text) + "\" on a ", 0),
              0u)
        << errors[0];
    EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
  }
}

TEST_F(TextFitTest, LocalizedTextsAreTriedInEveryLanguageAndLanguagesShowingTheSameShareALine) {
  WriteScene(
      Label("[170, 50]", R"({"type": "Text", "fontSize": 40}, {"type": "LocaleText", "m_textId": "txt_a"})") +
      ", " +
      R"({"name": "Title", "rect": {"size": [170, 50]}, "behaviours": [{"type": "Text", "fontSize": 40},
                 {"type": "LocaleText", "m_textId": "txt_name"}]})");
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 2u);
  auto reported = [&](const std::string& part) {
    return std::any_of(errors.begin(), errors.end(),
                       [&](const std::string& e) { return e.find(part) != e.npos; });
  };
  // "Hi" fits in English; the German text wraps onto two lines the box is too low for.
  EXPECT_TRUE(
      reported("Canvas/Label: Text: \"Hallo zusammen\" (txt_a) in de on a 450 x 800 screen: 2 lines 80 tall"))
      << errors[0] << "\n"
      << errors[1];
  // The game's name reads the same in both: one line for both languages.
  EXPECT_TRUE(
      reported("Canvas/Title: Text: \"Quenfold\" (txt_name) in en and 1 more languages on a 450 x 800 "
               "screen: runs to the edge"))
      << errors[0] << "\n"
      << errors[1];
}

TEST_F(TextFitTest, APrefabIsLaidOutOnTheCanvasTheEngineGivesIt) {
  // The panel spans its canvas: 640 units wide, whatever the screen, so its label has 100 units.
  WriteScene("");
  m_folder.Write(
      "prefabs/panel.json",
      R"({"root": {"name": "Panel", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "children": [
                      {"name": "Label", "rect": {"anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "size": [-540, 60]},
                       "behaviours": [{"type": "Text", "fontSize": 40, "text": "Hello"}]}]}})");
  const std::vector<std::string> errors = Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind(
                "prefabs/panel.json: Panel/Label: Text: \"Hello\" on a 450 x 800 screen: runs to the edge "
                "of its box: 100 wide in a box 100 wide",
                0),
            0u)
      << errors[0];
}

TEST(TextFitProblem, WrappedLinesOfAFaceThatStandsFarApartAreALargeGap) {
  engine::Text text;
  text.fontSize = 20.0f;
  engine::TextBlock block;
  block.pixelSize = 20;
  block.width = 60;
  for (int i = 0; i < 2; ++i) {
    engine::TextLine line;
    line.runs.push_back({});
    line.runs.back().text = U"\uFEE1\uFEFC\uFEB3";
    line.width = 60;
    line.ascent = 30;
    line.descent = 12;  // 2.1 font sizes a line, as Noto Sans Arabic
    block.lines.push_back(line);
  }
  block.height = 84;
  EXPECT_NE(quenfold::TextFitProblem(block, text, 1.0f, {100.0f, 100.0f}).find("large gap"),
            std::string::npos);
  block.lines[0].ascent = block.lines[1].ascent = 20;  // 1.6: close enough
  EXPECT_EQ(quenfold::TextFitProblem(block, text, 1.0f, {100.0f, 100.0f}), "");
  block.lines[1].paragraph = 1;  // two paragraphs: each a line of its own, nothing wrapped
  block.lines[0].ascent = block.lines[1].ascent = 30;
  EXPECT_EQ(quenfold::TextFitProblem(block, text, 1.0f, {100.0f, 100.0f}), "");
}

}  // namespace
