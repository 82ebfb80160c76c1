/*
 * Lays texts out at the size they get on real screens and reports those that overflow their box,
 * break a word, strand a lone letter on a line or run up to the edge. ReadLanguages fills the
 * tables CheckTree goes through, so it has to run first; with none read, only texts without a
 * translation are tested. CheckTree places the texts per screen and language, ProblemHere lays one
 * out as it then stands, and TextFitProblem judges the resulting block. That block is a shared
 * member, overwritten by the next layout.
 */
#include "text_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/cjson.h"
#include "engine/canvas_scaler.h"
#include "engine/draw_list_builder.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/ui_elements.h"
#include "engine/utf8.h"
#include "engine/world.h"
#include "foundation/string_ext.h"
#include "locale/locale_text.h"
#include "locale/rtl_text_shaper.h"

namespace quenfold {

namespace {

constexpr std::string_view kLocaleFolder = "locale";
constexpr std::string_view kTablePrefix = "locale_";
constexpr std::string_view kDefaultLanguage = "en";
// The one language whose texts CheckTree passes through RtlTextShaper before measuring them.
constexpr std::string_view kRightToLeftLanguage = "ar";

// Punctuation, symbols and spaces: what does not make a line worth reading on its own.
bool IsPunctuationOrSpace(char32_t c) {
  // In ASCII whatever is not a letter or digit counts, control characters included: '-' is true,
  // '7' is false.
  if (c < 0x80) return !((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'));
  return (c >= 0x00A0 && c <= 0x00BF) || c == 0x00D7 || c == 0x00F7 ||  // Latin-1 signs and spaces
         (c >= 0x2000 && c <= 0x206F) ||                                // general punctuation
         (c >= 0x3000 && c <= 0x303F) ||                                // CJK punctuation
         c == 0x30FB ||                                                 // katakana middle dot
         (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
         (c >= 0xFF5B && c <= 0xFF65) ||                              // full-width forms
         c == 0x060C || c == 0x061B || c == 0x061F || c == 0x066A ||  // Arabic comma, semicolon, ?, %
         (c >= 0xFE10 && c <= 0xFE6F);                                // vertical and small forms
}

// Marks drawn on the letter before them. They are left out of the letter count, so an "e" followed
// by U+0301 counts as one letter, not two.
bool IsCombiningMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
         (c >= 0x3099 && c <= 0x309A);
}

std::u32string LineText(const engine::TextLine& line) {
  std::u32string s;
  for (const engine::TextRun& run : line.runs) s += run.text;
  return s;
}

std::string Utf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) engine::AppendUtf8(c, out);
  return out;
}

// Rounds to whole units for the messages. CheckTree compares finished messages, so languages whose
// sizes differ by a mere fraction can still share one finding.
std::string Units(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
  return buffer;
}

}  // namespace

// Returns the first problem found, or an empty string when the text fits. The block is measured in
// pixels and the box in the text's local units, so pixelsPerUnit has to be the factor the block
// was laid out with.
std::string TextFitProblem(const engine::TextBlock& block, const engine::Text& text, float pixelsPerUnit,
                           engine::Vec2 box) {
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // values, before the divisions below.
  if (block.lines.empty() || !(pixelsPerUnit > 0.0f)) return {};
  // Comes before the size checks because the pieces of a cut word can fit the box, and the text
  // would then pass them.
  if (block.cutWord)
    return "a word is wider than the box (" + Units(box.x) + " wide) and is cut between its letters";
  const float width = static_cast<float>(block.width) / pixelsPerUnit;
  const float height = static_cast<float>(block.height) / pixelsPerUnit;
  const std::string lines =
      std::to_string(block.lines.size()) + (block.lines.size() == 1 ? " line" : " lines");
  // Half a unit of slack absorbs rounding to whole pixels: in a box 100 tall, 100.4 passes and
  // 100.6 is reported.
  if (height > box.y + 0.5f)
    return lines + " " + Units(height) + " tall do not fit the box, " + Units(box.y) + " tall";
  if (width > box.x + 0.5f)
    return lines + " " + Units(width) + " wide do not fit the box, " + Units(box.x) + " wide";

  for (size_t i = 0; i < block.lines.size(); ++i) {
    const engine::TextLine& line = block.lines[i];
    // A line is wrapped when a neighbour belongs to the same paragraph. A short line standing as
    // its own paragraph was broken on purpose and is not judged.
    const bool wrapped = (i > 0 && block.lines[i - 1].paragraph == line.paragraph) ||
                         (i + 1 < block.lines.size() && block.lines[i + 1].paragraph == line.paragraph);
    if (!wrapped) continue;
    const std::u32string shown = LineText(line);
    const auto letters = std::count_if(shown.begin(), shown.end(), [](char32_t c) {
      return !IsPunctuationOrSpace(c) && !IsCombiningMark(c);
    });
    // Catches a lone letter as well as a line of punctuation only: "a." counts one letter and is
    // reported, "de" counts two and passes.
    if (letters <= 1)
      return "line " + std::to_string(i + 1) + " of " + std::to_string(block.lines.size()) +
             " holds only \"" + Utf8(shown) + "\"";
    // Line height in font sizes: an ascent of 40 and a descent of 20 at pixel size 40 give 1.5.
    const float pitch = static_cast<float>(line.ascent + line.descent) / static_cast<float>(block.pixelSize);
    // Only a label broken in two reads as two labels; a paragraph of three or more lines reads as one
    // text however airy its lines are.
    if (pitch > kWrappedLinePitch && block.lines.size() == 2) {
      char em[16];
      std::snprintf(em, sizeof em, "%.1f", static_cast<double>(pitch));
      return "wraps onto " + lines + " " + em + " font sizes apart, which leaves a large gap between them";
    }
  }

  // A centred text keeps the margin on both sides; one aligned to a side only on the other.
  const float margin = kTextSideMargin * text.fontSize;
  // With a margin of 10 in a box 200 wide, a text 185 wide needs 205 when centred and is reported,
  // but 195 when aligned to a side and passes.
  const float sides = engine::HorizontalFraction(text.alignment) == 0.5f ? 2.0f : 1.0f;
  if (width + sides * margin > box.x + 0.5f)
    return "runs to the edge of its box: " + Units(width) + " wide in a box " + Units(box.x) +
           " wide, which leaves less than " + Units(margin) + " at the side";
  return {};
}

TextFitCheck::TextFitCheck(const engine::Resources& resources, engine::TextMetrics& metrics)
    : m_resources(resources), m_metrics(metrics) {}

// Rebuilds the list from scratch, so pointers from an earlier Lookup no longer hold. Tables that
// cannot be loaded or come out empty are left out, and CheckTree then does not test their
// language.
void TextFitCheck::ReadLanguages() {
  m_languages.clear();
  for (const std::string& path : m_resources.List(kLocaleFolder)) {
    // Drops the folder and its slash, then the prefix: "locale/locale_en" becomes "locale_en" and
    // gives the id "en".
    const std::string_view name = std::string_view(path).substr(kLocaleFolder.size() + 1);
    if (name.substr(0, kTablePrefix.size()) != kTablePrefix) continue;
    const std::optional<std::string> text = m_resources.LoadText(path);
    if (!text) continue;
    vantrel::CJson reader;
    Language language;
    language.id = std::string(name.substr(kTablePrefix.size()));
    language.texts = reader.Deserialize(*text, path);
    if (language.texts.empty()) continue;
    m_languages.push_back(std::move(language));
  }
  // The default language first: its problems are the ones every other language inherits.
  std::stable_sort(m_languages.begin(), m_languages.end(), [](const Language& a, const Language& b) {
    // True only for the default language against another, so the stable sort moves it to the front
    // and leaves the rest in the order they were listed.
    return a.id == kDefaultLanguage && b.id != kDefaultLanguage;
  });
}

// Looks in the language's own table, then in the default one, and returns null when neither has
// the id. An entry that exists but is empty counts as found and does not fall back. The pointer
// leads into m_languages.
const std::string* TextFitCheck::Lookup(const Language& language, const std::string& id) const {
  if (auto it = language.texts.find(id); it != language.texts.end()) return &it->second;
  for (const Language& other : m_languages)
    if (other.id == kDefaultLanguage) {
      if (auto it = other.texts.find(id); it != other.texts.end()) return &it->second;
    }
  return nullptr;
}

// Measures the text with the scale and box it has at this moment, so the screen size must be set
// and the canvases applied before the call. An empty result also covers texts that cannot be
// measured: no characters, no node, or a failed layout.
std::string TextFitCheck::ProblemHere(const engine::Text& text) {
  if (text.text.empty() || !text.node()) return {};
  const engine::RectTransform& rect = text.node()->rect();
  const engine::Vec2 scale = rect.WorldScale();
  // The larger axis decides, with the sign dropped for mirrored nodes: a scale of (-2, 1.5) gives
  // 2.
  const float density = std::max(std::fabs(scale.x), std::fabs(scale.y));
  const engine::Vec2 box = rect.LocalMax() - rect.LocalMin();
  const engine::TextPixels pixels =
      engine::TextPixelsFor(text, density, box.x, engine::DrawListBuilder::kMaxTextPixelSize);
  // Scaled down to less than a pixel, the text has nothing to lay out.
  if (pixels.pixelSize < 1) return {};
  engine::TextStyle style;
  style.pixelSize = pixels.pixelSize;
  style.wrapWidth = pixels.wrapWidth;
  style.bold = text.bold;
  style.alignment = text.alignment;
  style.language = text.language;
  style.visualOrder = text.visualOrder;
  if (!m_layouter.Layout(text.text, style, m_metrics, m_block)) return {};
  return TextFitProblem(m_block, text, pixels.pixelsPerUnit, box);
}

// Changes the world and does not restore it: roots may stay under new canvases, the screen keeps
// the last size tried, and localized texts keep the last language.
void TextFitCheck::CheckTree(engine::World& world, const std::vector<engine::Node*>& roots,
                             const std::string& file, CheckReport& report) {
  // The localized texts (each with the behaviour that gives it its translations), then the others.
  std::vector<Placed> localized, plain;
  std::vector<vantrel::LocaleText*> drivers;
  for (engine::Node* root : roots)
    for (vantrel::LocaleText* driver : root->GetBehavioursInChildren<vantrel::LocaleText>(true)) {
      engine::Text* text = driver->DrivenText();
      if (!text || driver->LocId().empty()) continue;
      // Pushed together with the localized entry, so one index serves both lists when the
      // translations are handed out below.
      drivers.push_back(driver);
      // The path is read before the root may move under a TextFitCanvas, so reports name the node
      // as its own file does.
      localized.push_back({text, text->node()->Path(), driver->LocId(), {}});
    }
  for (engine::Node* root : roots)
    for (engine::Text* text : root->GetBehavioursInChildren<engine::Text>(true)) {
      const bool driven =
          std::any_of(localized.begin(), localized.end(), [&](const Placed& p) { return p.text == text; });
      // A text whose driver has no id was skipped above, so it lands here and is tested with its
      // authored words.
      if (!driven) plain.push_back({text, text->node()->Path(), {}, text->text});
    }
  if (plain.empty() && localized.empty()) return;

  // Every text is placed on a canvas sized from the screen, as the game places it.
  std::vector<engine::CanvasScaler*> canvases;
  for (engine::Node* root : roots) {
    engine::Node* top = root;
    if (!root->GetBehaviour<engine::CanvasScaler>()) {
      top = world.CreateRoot("TextFitCanvas");
      top->AddBehaviour<engine::CanvasScaler>();
      root->SetParent(top);
    }
    canvases.push_back(top->GetBehaviour<engine::CanvasScaler>());
  }

  // One problem per text and language, on the first screen it shows on; the languages that show a
  // text the same way (names of languages, the game's name) share one line.
  struct Found {
    // Points into plain or localized. Neither list grows once checking starts, so the address
    // stays valid and identifies the text across languages.
    const Placed* text;
    // A copy, because the placed entry's string is overwritten for the next language.
    std::string shown;
    std::string where;  // the screen and the problem
    std::vector<std::string> languages;
  };
  std::vector<Found> found;
  auto checkAll = [&](const std::vector<Placed>& texts, const std::string& languageId) {
    // Fresh for each call, so a text reported in one language is still tested in the next.
    std::vector<bool> reported(texts.size(), false);
    for (const engine::Vec2 screen : kScreens) {
      world.SetScreenSize(screen);
      for (engine::CanvasScaler* canvas : canvases) canvas->Apply();
      for (size_t i = 0; i < texts.size(); ++i) {
        if (reported[i]) continue;
        std::string problem = ProblemHere(*texts[i].text);
        if (problem.empty()) continue;
        reported[i] = true;
        std::string where = "on a " + Units(screen.x) + " x " + Units(screen.y) + " screen: " + problem;
        auto same = std::find_if(found.begin(), found.end(), [&](const Found& f) {
          // The problem has to match too: the same words laid out differently in two languages
          // give two findings.
          return f.text == &texts[i] && f.shown == texts[i].shown && f.where == where;
        });
        if (same == found.end())
          same = found.insert(found.end(), Found{&texts[i], texts[i].shown, std::move(where), {}});
        // Plain texts pass an empty id, so their message names no language.
        if (!languageId.empty()) same->languages.push_back(languageId);
      }
    }
  };

  checkAll(plain, "");
  for (const Language& language : m_languages) {
    // Given to the texts as the localization refresh gives them.
    const bool shape = vantrel::StringExt::IsEqual(language.id, kRightToLeftLanguage);
    for (size_t i = 0; i < drivers.size(); ++i) {
      const std::string* shown = Lookup(language, drivers[i]->LocId());
      // Keeps the unshaped words for the message, while the text itself receives the shaped form.
      // An id with no translation gives an empty string, which ProblemHere skips.
      localized[i].shown = shown ? *shown : std::string();
      drivers[i]->SetLocLanguage(language.id, shape);
      drivers[i]->SetLocText(
          !shown  ? std::string()
          : shape ? vantrel::RtlTextShaper::Shape(*shown, vantrel::RtlTextShaper::Direction::RightToLeft)
                  : *shown);
    }
    checkAll(localized, language.id);
  }

  // Reporting waits until all languages are through, since a finding gathers them as it goes: en,
  // de and fr together read "in en and 2 more languages".
  for (const Found& f : found) {
    const Placed& placed = *f.text;
    std::string message = "\"" + f.shown + "\"";
    if (!placed.textId.empty()) message += " (" + placed.textId + ")";
    if (!f.languages.empty()) {
      message += " in " + f.languages.front();
      if (f.languages.size() > 1)
        message += " and " + std::to_string(f.languages.size() - 1) + " more languages";
    }
    report.Add(CheckSeverity::Error, file, placed.path, "Text", message + " " + f.where);
  }
}

}  // namespace quenfold
