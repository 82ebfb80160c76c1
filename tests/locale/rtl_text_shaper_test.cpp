#include "locale/rtl_text_shaper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/utf8.h"

namespace {

using vantrel::RtlTextShaper;
using Direction = RtlTextShaper::Direction;

// Code points as UTF-8, so expectations can be written as the code points a reader checks against
// the Unicode charts.
std::string Utf8(std::u32string_view text) {
  std::string out;
  for (char32_t cp : text) engine::AppendUtf8(cp, out);
  return out;
}

// Hexadecimal code points of UTF-8 text, for readable failure messages.
std::string CodePoints(const std::string& utf8) {
  std::string out;
  for (char32_t cp : engine::DecodeUtf8(utf8)) {
    char buf[12];
    std::snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : " ", static_cast<unsigned>(cp));
    out += buf;
  }
  return out;
}

struct ShapeCase {
  const char* what;
  std::u32string logical;
  Direction direction;
  std::u32string visual;  // left to right, as drawn
};

// Presentation forms used below (Arabic Presentation Forms-B):
//   beh  FE8F isolated, FE91 initial, FE92 medial     teh   FE96 final
//   yeh  FEF4 medial                                  seen  FEB3 initial
//   meem FEE1 isolated, FEE3 initial                  reh   FEAD isolated, FEAE final
//   hah  FEA3 initial                                 alef  FE8E final
//   lam  FEDF initial                                 ain   FECC medial
//   teh marbuta FE94 final                            lam-alef ligature FEFB isolated, FEFC final
const std::vector<ShapeCase>& Cases() {
  static const std::vector<ShapeCase> cases = {
      {"bayt (house): initial, medial, final, reversed", U"\u0628\u064A\u062A", Direction::RightToLeft,
       U"\uFE96\uFEF4\uFE91"},
      {"salam: lam and alef become one ligature; meem after alef stands alone", U"\u0633\u0644\u0627\u0645",
       Direction::RightToLeft, U"\uFEE1\uFEFC\uFEB3"},
      {"marhaba: reh joins only to the right, so hah starts a new joined group",
       U"\u0645\u0631\u062D\u0628\u0627", Direction::RightToLeft, U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
      {"la (no): the isolated lam-alef ligature", U"\u0644\u0627", Direction::RightToLeft, U"\uFEFB"},
      {"digits keep reading left to right inside Arabic", U"\u0628\u064A\u062A 25", Direction::RightToLeft,
       U"25 \uFE96\uFEF4\uFE91"},
      {"a Latin word keeps its order and goes to the left of the Arabic before it",
       U"\u0644\u0639\u0628\u0629 Quenfold", Direction::RightToLeft, U"Quenfold \uFE94\uFE92\uFECC\uFEDF"},
      {"digits between Arabic words", U"\u0644\u0627 12 \u0628\u064A\u062A", Direction::RightToLeft,
       U"\uFE96\uFEF4\uFE91 12 \uFEFB"},
      {"brackets are mirrored in right-to-left text", U"(\u0628\u064A\u062A)", Direction::RightToLeft,
       U"(\uFE96\uFEF4\uFE91)"},
      {"a combining mark does not break the joining and follows its letter", U"\u0628\u0651\u062A",
       Direction::RightToLeft, U"\uFE96\uFE91\u0651"},
      {"a mark on a letter that joins nothing", U"\u0631\u0628\u0651", Direction::RightToLeft,
       U"\uFE8F\u0651\uFEAD"},
      {"each line is ordered on its own and the lines keep their order", U"\u0628\u064A\u062A\n\u0644\u0627",
       Direction::RightToLeft, U"\uFE96\uFEF4\uFE91\n\uFEFB"},
      {"Latin only is left as it is", U"Play 2", Direction::RightToLeft, U"Play 2"},
      {"empty", U"", Direction::RightToLeft, U""},
      {"an Arabic word in a left-to-right sentence", U"Play \u0644\u0627 now", Direction::LeftToRight,
       U"Play \uFEFB now"},
      {"the same sentence read as an Arabic paragraph", U"Play \u0644\u0627 now", Direction::RightToLeft,
       U"now \uFEFB Play"},
      {"from the text: the first strong letter is Arabic", U"\u0644\u0627 Play", Direction::FromText,
       U"Play \uFEFB"},
      {"from the text: the first strong letter is Latin", U"Play \u0644\u0627", Direction::FromText,
       U"Play \uFEFB"},
      {"bidirectional marks are dropped once they have done their work", U"\u200F\u0644\u0627\u200E",
       Direction::RightToLeft, U"\uFEFB"},
  };
  return cases;
}

TEST(RtlTextShaper, TurnsLogicalArabicIntoJoinedPresentationFormsInVisualOrder) {
  for (const ShapeCase& c : Cases()) {
    const std::string shaped = RtlTextShaper::Shape(Utf8(c.logical), c.direction);
    EXPECT_EQ(CodePoints(shaped), CodePoints(Utf8(c.visual))) << c.what;
  }
}

TEST(RtlTextShaper, InvalidUtf8BecomesReplacementCharactersAndTheRestIsStillShaped) {
  // A stray continuation byte, a truncated sequence at the end, and an overlong encoding of '/'.
  const std::string input = "\x80" + Utf8(U"\u0644\u0627") + "\xC0\xAF" + "\xE2\x82";
  const std::string shaped = RtlTextShaper::Shape(input);
  // In a right-to-left paragraph the neutral replacement characters take the paragraph's order too.
  EXPECT_EQ(CodePoints(shaped), CodePoints(Utf8(U"\uFFFD\uFFFD\uFEFB\uFFFD")));
}

TEST(RtlTextShaper, TheMenuTextsOfTheArabicTableComeOutWithoutBaseLetters) {
  // Every Arabic letter of a shaped text is a presentation form: nothing is left for the renderer
  // to join.
  const char* texts[] = {"العب", "هل تريد مغادرة اللعبة؟", "المزيد من الألعاب", "نعم", "لا", "قريبًا!"};
  for (const char* text : texts) {
    const std::string shaped = RtlTextShaper::Shape(text);
    for (char32_t cp : engine::DecodeUtf8(shaped))
      EXPECT_FALSE(cp >= 0x0621 && cp <= 0x064A) << text << " keeps a base letter: " << CodePoints(shaped);
  }
}

}  // namespace
