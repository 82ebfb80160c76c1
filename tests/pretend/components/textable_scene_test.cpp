// PtdTextable in a small scene: one button whose taps ask for a greeting in each of the twelve
// languages in turn; each greeting is typed out letter by letter. Every step shows the previous text
// plus one whole letter, and an Arabic text is drawn shaped at every step: its letters take their
// joined forms, which change as the next letter arrives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/node.h"
#include "engine/text.h"
#include "engine/text_layout.h"
#include "engine/utf8.h"
#include "pretend/components/ptd_scene_app.h"
#include "pretend/components/textable.h"

namespace ptdtest {
namespace {

struct Greeting {
  const char* code;
  const char* text;
};
// Arabic first: "بيت" joins every letter to the next.
const std::vector<Greeting> kGreetings = {
    {"ar", "\u0628\u064A\u062A"},
    {"en", "Hi you"},
    {"de", "Grüß"},
    {"fr", "Élève"},
    {"es", "¡Niño!"},
    {"it", "Città"},
    {"nl", "Hallo"},
    {"pt", "Olá"},
    {"sv", "Hej på"},
    {"ru", "Привет"},
    {"jp", "こんにちは"},
    {"ch", "你好"},
};

constexpr engine::Vec2 kSay{0, -300};

std::string BoardScene(float typeDuration) {
  std::string taps, filters;
  for (const Greeting& g : kGreetings) {
    const std::string id = std::string("ev_say_") + g.code;
    taps += (taps.empty() ? "" : ", ") + Ev("say", id);
    filters += std::string(filters.empty() ? "" : ", ") + R"({ "m_type": "Global", "m_senderId": "say",
      "m_eventId": ")" +
               id + R"(", "m_text": ")" + g.text + R"(", "m_typeDuration": )" + std::to_string(typeDuration) +
               " }";
  }
  // Marked as already shaped, as a localized text leaves it: typed texts are in logical order.
  const std::string label =
      NodeJson("Label", {0, 0}, {500, 100}, R"({ "type": "Text", "fontSize": 40, "visualOrder": true })");
  return NodeJson("Say", kSay, {80, 80},
                  R"({ "type": "Image" }, { "type": "PtdObject" },
                 { "type": "PtdTappable", "m_startIdx": -1, "m_tapData": [ )" +
                      taps + " ] }") +
         ", " +
         NodeJson(
             "Board", {0, 200}, {500, 100},
             R"({ "type": "PtdObject" }, { "type": "PtdTextable", "m_text": "@Canvas/Main/Objects/Board/Label:Text",
                       "m_textEvs": [ )" +
                 filters + " ] }",
             R"("children": [ )" + label + " ]");
}

// Each prefix of `text` that ends on a whole letter, from the empty one to the whole text.
std::vector<std::string> Prefixes(const std::string& text) {
  std::vector<std::string> out{""};
  for (size_t i = 1; i <= text.size(); ++i)
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
      out.push_back(text.substr(0, i));
  return out;
}

// What the draw list shows for a text node: its runs, left to right, line after line.
std::u32string Drawn(PtdSceneApp& t, const engine::Node* node) {
  std::u32string out;
  const engine::DrawItem* item = t.app().drawList().FindByNode(node);
  if (!item || !item->text) return out;
  for (const engine::TextLine& line : item->text->lines)
    for (const engine::TextRun& run : line.runs) out += run.text;
  return out;
}

struct Typed {
  std::vector<std::string> shown;     // each text shown, in order, without repeats
  std::vector<long> frames;           // the frame each appeared in
  std::vector<std::u32string> drawn;  // what was drawn for it
};

// Taps the button and follows the text frame by frame until typing has ended.
Typed TapAndFollow(PtdSceneApp& t, int maxFrames = 600) {
  auto* textable = t.Obj("Board")->GetBehaviour<vantrel::pretend::PtdTextable>();
  engine::Node* labelNode = t.N("Canvas/Main/Objects/Board/Label");
  auto* label = labelNode->GetBehaviour<engine::Text>();
  Typed typed;
  t.input().Tap(t.Next(), kCentre + kSay);
  bool started = false;
  for (int i = 0; i < maxFrames; ++i) {
    t.Frames(1);
    // From the frame the tap has been delivered in (a text typed before may still be running).
    started = started || (t.input().Done() && textable->IsTyping());
    if (!started) continue;
    if (typed.shown.empty() || typed.shown.back() != label->text) {
      typed.shown.push_back(label->text);
      typed.frames.push_back(t.Frame());
      typed.drawn.push_back(Drawn(t, labelNode));
    }
    if (!textable->IsTyping()) break;
  }
  return typed;
}

TEST(PtdTextableScene, EachLanguageIsTypedOneWholeLetterAtATime) {
  PtdSceneApp t;
  t.PlayScene(BoardScene(0.1f));
  t.Start();
  for (const Greeting& g : kGreetings) {
    SCOPED_TRACE(g.code);
    const Typed typed = TapAndFollow(t);
    EXPECT_EQ(typed.shown, Prefixes(g.text));
    // 0.1 s a letter at 1/64 s a frame: a letter on every seventh frame, once more than 0.1 s has passed.
    for (size_t i = 2; i < typed.frames.size(); ++i) EXPECT_EQ(typed.frames[i] - typed.frames[i - 1], 7);
  }
}

TEST(PtdTextableScene, ArabicIsDrawnInItsJoinedFormsAtEveryStep) {
  PtdSceneApp t;
  t.PlayScene(BoardScene(0.1f));
  t.Start();
  const Typed typed = TapAndFollow(t);
  ASSERT_EQ(typed.shown, Prefixes(kGreetings[0].text));
  // Drawn right to left in presentation forms: beh alone; beh joined to a final yeh; beh, a medial
  // yeh and a final teh. Never the isolated letters the text is stored as.
  const std::vector<std::u32string> expected = {U"", U"\uFE8F", U"\uFEF2\uFE91", U"\uFE96\uFEF4\uFE91"};
  EXPECT_EQ(typed.drawn, expected);
}

TEST(PtdTextableScene, ANewTypedTextReplacesTheOneBeingTyped) {
  PtdSceneApp t;
  t.PlayScene(BoardScene(0.1f));
  t.Start();
  auto* label = t.N("Canvas/Main/Objects/Board/Label")->GetBehaviour<engine::Text>();
  t.input().Tap(t.Next(), kCentre + kSay);  // Arabic starts
  t.RunInput(10);
  ASSERT_FALSE(label->text.empty());
  const Typed typed = TapAndFollow(t);  // English interrupts it
  EXPECT_EQ(typed.shown, Prefixes("Hi you"));
}

TEST(PtdTextableScene, AZeroDurationShowsTheTextAtOnce) {
  PtdSceneApp at0;
  at0.PlayScene(BoardScene(0.0f));
  at0.Start();
  at0.input().Tap(at0.Next(), kCentre + kSay);
  at0.RunInput();
  EXPECT_EQ(at0.N("Canvas/Main/Objects/Board/Label")->GetBehaviour<engine::Text>()->text, kGreetings[0].text);
}

}  // namespace
}  // namespace ptdtest
