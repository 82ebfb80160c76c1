#pragma once
// The text-fit check of the content checker: every Text of a scene or prefab is laid out, in every
// language the content has a table for, with the engine's own text layout and the fonts it is given,
// on the screens a child plays on, and each text that does not sit well in its box is an error:
//
// - it is taller than its box, or wider (a text that does not wrap);
// - a word of it is wider than the box, so the layout cuts it between its letters;
// - it runs to the very edge of its box: whatever frames the box (a banner, a shelf, a pill) then
//   touches the letters, so a text keeps a margin of a fraction of its font size at the sides;
// - a wrapped line holds only punctuation, or a single letter with its punctuation ("か？", "?"):
//   a reader sees it as a broken sentence;
// - it wraps onto two lines in a face whose lines stand far apart, so they read as two labels.
//
// Localized texts are given their text as the game gives it (the same lookup with the default
// language as fallback, Arabic shaped into visual order); other texts are checked as authored.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check_report.h"
#include "engine/math.h"
#include "engine/text_layout.h"

namespace engine {
class Node;
class Resources;
class Text;
class TextMetrics;
class World;
}  // namespace engine

namespace quenfold {

// The margin a text keeps to each side of its box, as a fraction of its font size.
inline constexpr float kTextSideMargin = 0.2f;
// How far apart, in font sizes, the lines of a wrapped text may be. Some faces reserve far more
// height than their letters take (Noto Sans Arabic over two font sizes): wrapped, their lines look
// like two separate labels.
inline constexpr float kWrappedLinePitch = 1.8f;

// What is wrong with `block`, laid out for `text` at `pixelsPerUnit` picture pixels per unit of its
// rect, in a box of `box` units; empty when it sits well.
std::string TextFitProblem(const engine::TextBlock& block, const engine::Text& text, float pixelsPerUnit,
                           engine::Vec2 box);

class TextFitCheck {
 public:
  // Screens every text is laid out for (pixels): a small phone window, the reference canvas and a
  // large phone.
  static constexpr engine::Vec2 kScreens[] = {{450.0f, 800.0f}, {640.0f, 1136.0f}, {1080.0f, 1920.0f}};

  TextFitCheck(const engine::Resources& resources, engine::TextMetrics& metrics);

  // Reads every language table (locale/locale_*); broken ones are left out (the content checker
  // reports them). The default language is "en".
  void ReadLanguages();
  size_t LanguageCount() const { return m_languages.size(); }

  // Checks every Text under `roots` (built from `file` into `world`, nothing awoken). Roots without
  // a canvas of their own (prefabs the engine object instantiates under its canvas) are checked
  // under one. The tree is changed: texts are replaced by their translations.
  void CheckTree(engine::World& world, const std::vector<engine::Node*>& roots, const std::string& file,
                 CheckReport& report);

 private:
  struct Language {
    std::string id;
    std::unordered_map<std::string, std::string> texts;
  };
  struct Placed {
    engine::Text* text;
    std::string path;
    std::string textId;  // empty: checked as authored
    std::string shown;   // the text before any shaping, for the report
  };
  // The text `id` shows in `language`, as the localization manager looks it up; null when none.
  const std::string* Lookup(const Language& language, const std::string& id) const;
  // What is wrong with `text` where the canvases are placed now; empty when nothing.
  std::string ProblemHere(const engine::Text& text);

  const engine::Resources& m_resources;
  engine::TextMetrics& m_metrics;
  engine::TextLayouter m_layouter;
  engine::TextBlock m_block;
  std::vector<Language> m_languages;
};

}  // namespace quenfold
