#pragma once
// Right-to-left ordering and script analysis of text, in one place for everyone who needs it: the
// localization layer (which hands Arabic texts to drawing already in visual order) and the draw
// list's text layout (which splits lines into runs). Built on GNU FriBidi (bidirectional levels,
// Arabic joining into presentation forms, mandatory lam-alef ligatures, mirrored brackets, line
// reordering) and HarfBuzz's Unicode tables (the script and category of each character). Fonts
// play no part here: which face draws a character is the text layout's question to the backend.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The direction of a paragraph, which decides where neutral characters (spaces, punctuation) and
// embedded runs of the other direction go.
enum class TextDirection {
  RightToLeft,  // an Arabic interface: every paragraph reads from the right
  LeftToRight,
  FromText,  // the paragraph's first strong character decides; left to right when it has none
};

// One character of an analysed paragraph, in logical (reading) order.
struct TextChar {
  char32_t shaped = 0;  // after shaping (presentation forms, mirroring); as given for visual text
  // ISO 15924 tag of the character's script. Neutral characters (spaces, digits, punctuation,
  // combining marks) take the script of the text around them, so a run changes script only where
  // the text really does.
  char script[5] = "Latn";
  bool rtl = false;     // at a right-to-left level
  bool hidden = false;  // zero-width controls and the slots ligatures leave behind: not drawn
  bool mark = false;    // combining mark: never starts a line, drawn with its letter
};

// The script tag a run of `c` is shaped with: right-to-left characters are shaped and ordered
// already, so they go to the glyph shaper as "Zyyy" (common), which neither reorders nor reshapes.
inline const char* ShapingScript(const TextChar& c) {
  return c.rtl ? "Zyyy" : c.script;
}

// One paragraph (text without line breaks) analysed for display. Scratch buffers are kept between
// paragraphs, so one object lays out many texts without reallocating.
class TextParagraph {
 public:
  // Analyses `text`. A `visualOrder` text is already shaped and ordered the way the localization
  // layer makes it (right-to-left base): it is never shaped again, and its logical order is found
  // again so it can be wrapped as its reader reads it. False when FriBidi failed (it reports running
  // out of memory that way): the paragraph is then taken as left to right, still shaped.
  bool Analyse(std::u32string_view text, TextDirection direction, bool visualOrder = false);

  size_t size() const { return m_text.size(); }
  // The characters in logical order (for visual text, the recovered order).
  const std::u32string& text() const { return m_text; }
  const std::vector<TextChar>& chars() const { return m_chars; }

  // The characters of the line [begin, end) in visual order, left to right, as indices into
  // chars(). Combining marks stay after their letter. Falls back to logical order (false) when
  // FriBidi fails.
  bool ReorderLine(size_t begin, size_t end, std::vector<int>& order);

  // The language whose letter forms to prefer: `given` when set; otherwise Japanese ("jp") when the
  // paragraph has kana (used only in Japanese), simplified Chinese ("ch") for ideographs alone.
  std::string_view Language(std::string_view given) const;

 private:
  bool RecoverLogicalOrder();
  void AnalyseScripts();

  std::u32string m_text;
  std::u32string m_shaped;
  std::vector<TextChar> m_chars;
  std::vector<uint32_t> m_types;
  std::vector<uint32_t> m_brackets;
  std::vector<int8_t> m_levels;
  std::vector<uint8_t> m_joining;
  std::vector<int8_t> m_lineLevels;
  std::vector<int> m_map;
  std::vector<uint32_t> m_scripts;
  int m_baseDirection = 0;  // FriBidi's paragraph type
  bool m_kana = false;
  bool m_han = false;
};

// Logical-order text (as typed, as stored in language tables) made drawable character by character
// by a left-to-right renderer: joined, mirrored, and each line (text between line or paragraph
// separators, which are kept) in visual order on its own. Invalid UTF-8 becomes one U+FFFD per bad
// sequence. Bidirectional controls, joiners and the slots ligatures leave behind are dropped: they
// have done their work once the text is shaped and ordered.
std::string ShapeToVisualOrder(std::string_view logicalUtf8, TextDirection direction);

// Zero-width controls a layout does not draw (also control characters below U+0020).
bool IsZeroWidthControl(char32_t c);
// Characters of scripts written without spaces, where a line may break between any two characters.
bool IsCjk(char32_t c);

}  // namespace engine
