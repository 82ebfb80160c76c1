#include "engine/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/text_metrics.h"
#include "engine/utf8.h"

namespace engine {

namespace {

bool IsBreakSpace(char32_t c) {
  return c == U' ' || c == U'\u3000';
}

// Closing punctuation and small kana never start a line; opening brackets never end one.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kSet =
      U"、。，．・：；！？）」』】〕〉》〙〗ー々ゝゞぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ,.:;!?)]}%"
      U"»›…؟،؛";
  return kSet.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kSet = U"（「『【〔〈《〘〖([{«‹¿¡";
  return kSet.find(c) != std::u32string_view::npos;
}

bool SameRun(const TextChar& a, int faceA, const TextChar& b, int faceB) {
  return faceA == faceB && a.rtl == b.rtl && std::strcmp(ShapingScript(a), ShapingScript(b)) == 0;
}

}  // namespace

TextPixels TextPixelsFor(const Text& text, float density, float boxWidth, int maxPixelSize) {
  TextPixels out;
  if (!(text.fontSize > 0.0f)) return out;
  out.pixelSize = std::min(static_cast<int>(std::lround(text.fontSize * density)), maxPixelSize);
  if (out.pixelSize < 1) {
    out.pixelSize = 0;
    return out;
  }
  out.pixelsPerUnit = static_cast<float>(out.pixelSize) / text.fontSize;
  if (text.wrap)
    out.wrapWidth = std::max(1, static_cast<int>(std::floor(boxWidth * out.pixelsPerUnit + 0.01f)));
  return out;
}

int TextLayouter::Measure(size_t begin, size_t end, const TextStyle& style, TextMetrics& metrics) {
  const std::vector<TextChar>& chars = m_para.chars();
  int total = 0;
  size_t i = begin;
  while (i < end) {
    if (chars[i].hidden) {
      ++i;
      continue;
    }
    m_piece.clear();
    size_t j = i;
    for (; j < end; ++j) {
      if (chars[j].hidden) continue;
      if (!SameRun(chars[j], m_faces[j], chars[i], m_faces[i])) break;
      m_piece.push_back(chars[j].shaped);
    }
    total += metrics.Width(m_faces[i], style.bold, style.pixelSize, ShapingScript(chars[i]), m_piece);
    i = j;
  }
  return total;
}

size_t TextLayouter::FitEnd(size_t begin, size_t end, int wrapWidth, const TextStyle& style,
                            TextMetrics& metrics) {
  // A prefix only widens as it grows, so the longest one that fits is found by doubling its length
  // until it no longer fits and then halving the gap: O(L log L) characters measured for a line of L.
  size_t fits = begin;
  size_t step = 1;
  size_t tooLong = end + 1;
  while (true) {
    const size_t probe = std::min(fits + step, end);
    if (Measure(begin, probe, style, metrics) > wrapWidth) {
      tooLong = probe;
      break;
    }
    fits = probe;
    if (probe == end) return end;
    step *= 2;
  }
  while (tooLong - fits > 1) {
    const size_t mid = fits + (tooLong - fits) / 2;
    if (Measure(begin, mid, style, metrics) > wrapWidth)
      tooLong = mid;
    else
      fits = mid;
  }
  return fits;
}

bool TextLayouter::CanBreakBefore(size_t i) const {
  const std::u32string& text = m_para.text();
  if (i == 0 || i >= text.size()) return false;
  const char32_t prev = text[i - 1], cur = text[i];
  if (m_para.chars()[i].mark || IsBreakSpace(cur)) return false;
  // Closing punctuation stays with the word before it even across a space (French "jeu ?"), and an
  // opening one with the word after it ("« oui", "¿ vamos"): alone on a line it reads as nothing.
  if (NoBreakBefore(cur)) return false;
  if (IsBreakSpace(prev)) return i < 2 || !NoBreakAfter(text[i - 2]);
  if (NoBreakAfter(prev)) return false;
  if (IsCjk(prev) || IsCjk(cur)) return true;
  return prev == U'-' && !IsBreakSpace(cur);
}

bool TextLayouter::BreakLines(const TextStyle& style, TextMetrics& metrics,
                              std::vector<std::pair<size_t, size_t>>& lines) {
  const size_t first = lines.size();
  const bool cut = BreakGreedy(style.wrapWidth, style, metrics, lines);
  const size_t count = lines.size() - first;
  if (cut || count < 2 || HorizontalFraction(style.alignment) != 0.5f) return cut;
  // A centred text wrapped onto several lines is balanced: the narrowest width that still needs no
  // more lines (the line count only grows as the width shrinks), so the last line is not a lone
  // word under a full one ("Tu veux quitter le / jeu ?" becomes "Tu veux quitter / le jeu ?").
  int lo = 1, hi = style.wrapWidth;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    m_trial.clear();
    const bool trialCut = BreakGreedy(mid, style, metrics, m_trial);
    if (!trialCut && m_trial.size() == count)
      hi = mid;
    else
      lo = mid + 1;
  }
  if (hi == style.wrapWidth) return false;
  lines.resize(first);
  BreakGreedy(hi, style, metrics, lines);
  return false;
}

bool TextLayouter::BreakGreedy(int wrapWidth, const TextStyle& style, TextMetrics& metrics,
                               std::vector<std::pair<size_t, size_t>>& lines) {
  const std::u32string& text = m_para.text();
  const std::vector<TextChar>& chars = m_para.chars();
  const size_t n = text.size();
  auto trimmed = [&](size_t a, size_t e) {
    while (e > a && IsBreakSpace(text[e - 1])) --e;
    return e;
  };
  if (wrapWidth <= 0 || n == 0) {
    lines.emplace_back(0, trimmed(0, n));
    return false;
  }
  bool cut = false;
  size_t start = 0;
  while (start < n) {
    // The longest prefix that fits decides the line: a break fits when what it leaves on the line
    // (trailing spaces aside) is within that prefix. So a line costs what its own characters cost,
    // however long the paragraph and however many breaks it allows.
    const size_t fit = FitEnd(start, n, wrapWidth, style, metrics);
    size_t lastFit = start;
    for (size_t e = start + 1; e <= n; ++e) {
      // Past the prefix on a character that is not a trailing space: no later break can fit either.
      if (e > fit && !IsBreakSpace(text[e - 1])) break;
      if (e != n && !CanBreakBefore(e)) continue;
      if (trimmed(start, e) > fit) break;
      lastFit = e;
    }
    if (lastFit == start) {
      // A single word wider than the line: cut it between characters (never before a mark), as much
      // as fits but at least one character so the loop always advances.
      size_t e = start + 1;
      while (e < n && chars[e].mark) ++e;
      size_t f = std::max(fit, e);
      while (f > e && f < n && chars[f].mark) --f;
      e = f;
      lastFit = e;
      cut = cut || (e < n && !IsBreakSpace(text[e]));
    }
    lines.emplace_back(start, trimmed(start, lastFit));
    start = lastFit;
    while (start < n && IsBreakSpace(text[start])) ++start;
  }
  return cut;
}

void TextLayouter::BuildLine(size_t begin, size_t end, const TextStyle& style, TextMetrics& metrics,
                             TextLine& line) {
  line.runs.clear();
  line.width = 0;
  line.ascent = 0;
  line.descent = 0;
  const std::vector<TextChar>& chars = m_para.chars();
  m_para.ReorderLine(begin, end, m_order);
  const size_t len = m_order.size();
  size_t k = 0;
  while (k < len) {
    const auto first = static_cast<size_t>(m_order[k]);
    if (chars[first].hidden) {
      ++k;
      continue;
    }
    TextRun run;
    run.face = m_faces[first];
    std::memcpy(run.script, ShapingScript(chars[first]), 5);
    run.rightToLeft = chars[first].rtl;
    size_t j = k;
    for (; j < len; ++j) {
      const auto at = static_cast<size_t>(m_order[j]);
      if (chars[at].hidden) continue;
      if (!SameRun(chars[at], m_faces[at], chars[first], run.face)) break;
      run.text.push_back(chars[at].shaped);
    }
    k = j;
    if (run.text.empty()) continue;
    int ascent = 0, descent = 0;
    if (metrics.LineMetrics(run.face, style.bold, style.pixelSize, ascent, descent)) {
      run.width = metrics.Width(run.face, style.bold, style.pixelSize, run.script, run.text);
      line.ascent = std::max(line.ascent, ascent);
      line.descent = std::max(line.descent, descent);
    }
    run.x = line.width;
    line.width += run.width;
    line.runs.push_back(std::move(run));
  }
  if (line.ascent == 0 && line.descent == 0) {
    // An empty line is as tall as a line of the text's first face.
    const int face = metrics.FaceFor(U'A', "Latn", "");
    int ascent = 0, descent = 0;
    if (metrics.LineMetrics(face, style.bold, style.pixelSize, ascent, descent)) {
      line.ascent = ascent;
      line.descent = descent;
    }
  }
}

bool TextLayouter::Layout(std::string_view utf8, const TextStyle& style, TextMetrics& metrics,
                          TextBlock& out) {
  out.lines.clear();
  out.width = 0;
  out.height = 0;
  out.pixelSize = style.pixelSize;
  out.bold = style.bold;
  out.cutWord = false;
  if (utf8.empty() || style.pixelSize <= 0 || !metrics.HasFonts()) return false;

  std::u32string text = DecodeUtf8(utf8);
  for (char32_t& c : text)
    if (c == U'\t') c = U' ';
  std::vector<std::pair<size_t, size_t>> ranges;
  size_t paraStart = 0;
  int paragraph = 0;
  while (paraStart <= text.size()) {
    size_t paraEnd = text.find(U'\n', paraStart);
    if (paraEnd == std::u32string::npos) paraEnd = text.size();
    size_t contentEnd = paraEnd;
    if (contentEnd > paraStart && text[contentEnd - 1] == U'\r') --contentEnd;
    m_para.Analyse(std::u32string_view(text).substr(paraStart, contentEnd - paraStart),
                   TextDirection::FromText, style.visualOrder);
    // A combining mark stays in its base character's face so the two are shaped together.
    const std::vector<TextChar>& chars = m_para.chars();
    const std::string_view language = m_para.Language(style.language);
    m_faces.resize(chars.size());
    for (size_t i = 0; i < chars.size(); ++i)
      m_faces[i] = chars[i].mark && i > 0 ? m_faces[i - 1]
                                          : metrics.FaceFor(chars[i].shaped, chars[i].script, language);
    ranges.clear();
    if (BreakLines(style, metrics, ranges)) out.cutWord = true;
    for (const auto& [b, e] : ranges) {
      out.lines.emplace_back();
      BuildLine(b, e, style, metrics, out.lines.back());
      out.lines.back().paragraph = paragraph;
    }
    if (paraEnd == text.size()) break;
    paraStart = paraEnd + 1;
    ++paragraph;
  }

  const float h = HorizontalFraction(style.alignment);
  int y = 0;
  for (TextLine& line : out.lines) out.width = std::max(out.width, line.width);
  for (TextLine& line : out.lines) {
    line.x = static_cast<int>((static_cast<float>(out.width - line.width) * h) + 0.5f);
    line.y = y;
    y += line.ascent + line.descent;
  }
  out.height = y;
  return out.width > 0 && out.height > 0;
}

}  // namespace engine
