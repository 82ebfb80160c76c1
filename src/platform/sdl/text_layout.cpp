#include "platform/sdl/text_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/utf8.h"
#include "platform/sdl/font_set.h"

namespace platform::sdl {

static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
static_assert(std::is_same_v<FriBidiCharType, uint32_t>);
static_assert(std::is_same_v<FriBidiBracketType, uint32_t>);
static_assert(sizeof(FriBidiLevel) == sizeof(int8_t));
static_assert(sizeof(FriBidiArabicProp) == sizeof(uint8_t));

namespace {

bool IsBreakSpace(char32_t c) {
  return c == U' ' || c == U'\u3000';
}

bool IsZeroWidthControl(char32_t c) {
  return c == 0xFEFF || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2069) || c < 0x20;
}

// Characters of scripts written without spaces, where a line may break between any two characters.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// Closing punctuation and small kana never start a line; opening brackets never end one.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kSet =
      U"、。，．・：；！？）」』】〕〉》〙〗ー々ゝゞぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ,.:;!?)]}%";
  return kSet.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kSet = U"（「『【〔〈《〘〖([{";
  return kSet.find(c) != std::u32string_view::npos;
}

void ScriptTag(hb_script_t script, char out[5]) {
  const hb_tag_t tag = hb_script_to_iso15924_tag(script);
  out[0] = static_cast<char>((tag >> 24) & 0xFF);
  out[1] = static_cast<char>((tag >> 16) & 0xFF);
  out[2] = static_cast<char>((tag >> 8) & 0xFF);
  out[3] = static_cast<char>(tag & 0xFF);
  out[4] = '\0';
}

bool IsNeutralScript(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

// SDL_ttf shapes with the font's own direction and script; everything reaching it is already in
// visual order, so the direction is always left to right.
void PrepareFont(TTF_Font* font, const char* script) {
  TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, script);
}

}  // namespace

// A string in visual order came out of the bidirectional algorithm run with a right-to-left base,
// the way the localization layer orders Arabic. Wrapping must follow the reading order (the first
// words read are at the end of the string), so the logical order is found again: the levels come
// back from the visual string itself (a letter's level does not depend on order, a neutral sits
// between the same neighbours), and with the only levels implicit text has there (1 and 2)
// reordering is its own inverse. Each line is reordered again when it is built, which gives back
// exactly the given string for a text that fits on one line. False when there is nothing to undo
// (no right-to-left letter) or FriBidi failed: the string is then taken as left to right.
bool TextLayout::RecoverLogicalOrder() {
  const size_t n = para_.size();
  bool rtl = false;
  for (size_t i = 0; i < n && !rtl; ++i)
    rtl = bidiTypes_[i] == FRIBIDI_TYPE_RTL || bidiTypes_[i] == FRIBIDI_TYPE_AL;
  if (!rtl) return false;
  const auto len = static_cast<FriBidiStrIndex>(n);
  FriBidiParType base = FRIBIDI_PAR_RTL;
  if (!fribidi_get_par_embedding_levels_ex(bidiTypes_.data(), brackets_.data(), len, &base,
                                           reinterpret_cast<FriBidiLevel*>(levels_.data())))
    return false;
  // The same flags as BuildLine, so combining marks (after their letter in the given string, as in
  // any visual string FriBidi makes) come back after their letter in logical order too.
  visual_ = para_;
  map_.resize(n);
  for (size_t i = 0; i < n; ++i) map_[i] = static_cast<int>(i);
  std::vector<int8_t> lineLevels(levels_);  // reordering resets trailing spaces' levels in place
  if (fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, bidiTypes_.data(), len, 0, base,
                           reinterpret_cast<FriBidiLevel*>(lineLevels.data()),
                           reinterpret_cast<FriBidiChar*>(visual_.data()), map_.data()) == 0)
    return false;
  std::vector<uint32_t> types(n);
  for (size_t k = 0; k < n; ++k) {
    const auto from = static_cast<size_t>(map_[k]);
    types[k] = bidiTypes_[from];
    lineLevels[k] = levels_[from];
  }
  para_.swap(visual_);
  bidiTypes_.swap(types);
  levels_.swap(lineLevels);
  baseDir_ = static_cast<int>(base);
  return true;
}

void TextLayout::AnalyseParagraph(const std::u32string& text, size_t begin, size_t end,
                                  std::string_view language, bool visualOrder) {
  para_.assign(text, begin, end - begin);
  const size_t n = para_.size();
  chars_.assign(n, Char{});
  if (n == 0) return;
  const auto len = static_cast<FriBidiStrIndex>(n);
  auto* str = reinterpret_cast<const FriBidiChar*>(para_.data());

  // Bidi levels; the paragraph's direction comes from its first strong character.
  bidiTypes_.resize(n);
  brackets_.resize(n);
  levels_.resize(n);
  joining_.resize(n);
  fribidi_get_bidi_types(str, len, bidiTypes_.data());
  fribidi_get_bracket_types(str, len, bidiTypes_.data(), brackets_.data());
  if (visualOrder) {
    // Already joined, mirrored and ordered: shaping again would change nothing right and could only
    // break the given forms.
    if (!RecoverLogicalOrder()) {
      std::fill(levels_.begin(), levels_.end(), 0);
      baseDir_ = static_cast<int>(FRIBIDI_PAR_LTR);
    }
    visual_ = para_;
  } else {
    FriBidiParType base = FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(bidiTypes_.data(), brackets_.data(), len, &base,
                                             reinterpret_cast<FriBidiLevel*>(levels_.data()))) {
      std::fill(levels_.begin(), levels_.end(), 0);
      base = FRIBIDI_PAR_LTR;
    }
    baseDir_ = static_cast<int>(base);

    // Arabic joining and shaping into presentation forms, and mirrored brackets in right-to-left runs.
    visual_ = para_;
    fribidi_get_joining_types(str, len, joining_.data());
    fribidi_join_arabic(bidiTypes_.data(), len, reinterpret_cast<FriBidiLevel*>(levels_.data()),
                        joining_.data());
    fribidi_shape(FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC, reinterpret_cast<FriBidiLevel*>(levels_.data()),
                  len, joining_.data(), reinterpret_cast<FriBidiChar*>(visual_.data()));
  }

  // Scripts: neutral characters (spaces, digits, punctuation, combining marks) take the script of
  // the text around them, so a run changes font only where the script really changes.
  hb_unicode_funcs_t* ufuncs = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> scripts(n);
  for (size_t i = 0; i < n; ++i) scripts[i] = hb_unicode_script(ufuncs, para_[i]);
  hb_script_t last = HB_SCRIPT_INVALID;
  for (size_t i = 0; i < n; ++i) {
    if (!IsNeutralScript(scripts[i])) {
      last = scripts[i];
    } else if (last != HB_SCRIPT_INVALID) {
      scripts[i] = last;
    }
  }
  hb_script_t next = HB_SCRIPT_LATIN;  // a text of only neutral characters is drawn as Latin
  for (size_t i = n; i-- > 0;) {
    if (!IsNeutralScript(scripts[i]))
      next = scripts[i];
    else
      scripts[i] = next;
  }

  // The language decides between Japanese and Chinese forms of ideographs. Without one, kana (used
  // only in Japanese) makes the text Japanese.
  std::string_view lang = language;
  if (lang.empty()) {
    bool kana = false, han = false;
    for (size_t i = 0; i < n; ++i) {
      kana = kana || scripts[i] == HB_SCRIPT_HIRAGANA || scripts[i] == HB_SCRIPT_KATAKANA;
      han = han || scripts[i] == HB_SCRIPT_HAN;
    }
    lang = kana ? "jp" : han ? "ch" : "";
  }

  for (size_t i = 0; i < n; ++i) {
    Char& c = chars_[i];
    c.shaped = visual_[i];
    c.rtl = FRIBIDI_LEVEL_IS_RTL(levels_[i]);
    c.hidden = IsZeroWidthControl(para_[i]) || IsZeroWidthControl(c.shaped);
    const hb_unicode_general_category_t gc = hb_unicode_general_category(ufuncs, para_[i]);
    c.mark = gc == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
             gc == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
             gc == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
    ScriptTag(scripts[i], c.script);
    // A combining mark stays in its base character's font so the two are shaped together.
    if (c.mark && i > 0) {
      c.face = chars_[i - 1].face;
    } else {
      c.face = fonts_.FaceFor(c.shaped, c.script, lang);
    }
    // Right-to-left runs are shaped already (by FriBidi here, or by whoever gave the visual order);
    // HarfBuzz must not reshape or reorder them.
    if (c.rtl) std::memcpy(c.script, "Zyyy", 5);
  }
}

int TextLayout::Measure(size_t begin, size_t end, int pixelSize, bool bold) {
  int total = 0;
  size_t i = begin;
  while (i < end) {
    if (chars_[i].hidden) {
      ++i;
      continue;
    }
    const Char& first = chars_[i];
    utf8_.clear();
    size_t j = i;
    for (; j < end; ++j) {
      const Char& c = chars_[j];
      if (c.hidden) continue;
      if (c.face != first.face || c.rtl != first.rtl || std::strcmp(c.script, first.script) != 0) break;
      engine::AppendUtf8(c.shaped, utf8_);
    }
    if (TTF_Font* font = fonts_.Font(first.face, bold, pixelSize)) {
      PrepareFont(font, first.script);
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, utf8_.c_str(), &w, &h) == 0) total += w;
    }
    i = j;
  }
  return total;
}

bool TextLayout::CanBreakBefore(size_t i) const {
  if (i == 0 || i >= para_.size()) return false;
  const char32_t prev = para_[i - 1], cur = para_[i];
  if (chars_[i].mark || IsBreakSpace(cur)) return false;
  if (IsBreakSpace(prev)) return true;
  if (NoBreakBefore(cur) || NoBreakAfter(prev)) return false;
  if (IsCjk(prev) || IsCjk(cur)) return true;
  return prev == U'-' && !IsBreakSpace(cur);
}

void TextLayout::BreakLines(int wrapWidth, int pixelSize, bool bold,
                            std::vector<std::pair<size_t, size_t>>& lines) {
  const size_t n = para_.size();
  auto trimmed = [&](size_t a, size_t e) {
    while (e > a && IsBreakSpace(para_[e - 1])) --e;
    return e;
  };
  if (wrapWidth <= 0 || n == 0) {
    lines.emplace_back(0, trimmed(0, n));
    return;
  }
  size_t start = 0;
  while (start < n) {
    size_t lastFit = start;
    for (size_t e = start + 1; e <= n; ++e) {
      if (e != n && !CanBreakBefore(e)) continue;
      if (Measure(start, trimmed(start, e), pixelSize, bold) > wrapWidth) break;
      lastFit = e;
    }
    if (lastFit == start) {
      // A single word wider than the line: cut it between characters (never before a mark), as much
      // as fits but at least one character so the loop always advances.
      size_t e = start + 1;
      while (e < n && chars_[e].mark) ++e;
      for (size_t f = e + 1; f <= n; ++f) {
        if (f < n && chars_[f].mark) continue;
        if (Measure(start, f, pixelSize, bold) > wrapWidth) break;
        e = f;
      }
      lastFit = e;
    }
    lines.emplace_back(start, trimmed(start, lastFit));
    start = lastFit;
    while (start < n && IsBreakSpace(para_[start])) ++start;
  }
}

void TextLayout::BuildLine(size_t begin, size_t end, int pixelSize, bool bold, TextLine& line) {
  line.runs.clear();
  line.width = 0;
  line.ascent = 0;
  line.descent = 0;
  const size_t len = end - begin;
  if (len > 0) {
    // Visual order of the line: FriBidi reorders the shaped characters and tells where each came from.
    visual_.resize(para_.size());
    for (size_t i = begin; i < end; ++i) visual_[i] = chars_[i].shaped;
    map_.resize(para_.size());
    for (size_t i = 0; i < map_.size(); ++i) map_[i] = static_cast<int>(i);
    std::vector<int8_t> levels(levels_.begin(), levels_.end());
    const FriBidiLevel reordered =
        fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT, bidiTypes_.data(), static_cast<FriBidiStrIndex>(len),
                             static_cast<FriBidiStrIndex>(begin), static_cast<FriBidiParType>(baseDir_),
                             reinterpret_cast<FriBidiLevel*>(levels.data()),
                             reinterpret_cast<FriBidiChar*>(visual_.data()), map_.data());
    if (reordered == 0) {
      // FriBidi failed (out of memory): draw in logical order rather than not at all.
      for (size_t i = begin; i < end; ++i) {
        visual_[i] = chars_[i].shaped;
        map_[i] = static_cast<int>(i);
      }
    }
    size_t k = begin;
    while (k < end) {
      const Char& first = chars_[static_cast<size_t>(map_[k])];
      if (first.hidden) {
        ++k;
        continue;
      }
      TextRun run;
      run.face = first.face;
      std::memcpy(run.script, first.script, 5);
      size_t j = k;
      for (; j < end; ++j) {
        const Char& c = chars_[static_cast<size_t>(map_[j])];
        if (c.hidden) continue;
        if (c.face != first.face || c.rtl != first.rtl || std::strcmp(c.script, first.script) != 0) break;
        run.text.push_back(visual_[j]);
      }
      k = j;
      if (run.text.empty()) continue;
      if (TTF_Font* font = fonts_.Font(run.face, bold, pixelSize)) {
        PrepareFont(font, run.script);
        utf8_.clear();
        for (char32_t c : run.text) engine::AppendUtf8(c, utf8_);
        int w = 0, h = 0;
        TTF_SizeUTF8(font, utf8_.c_str(), &w, &h);
        run.width = w;
        line.ascent = std::max(line.ascent, TTF_FontAscent(font));
        line.descent = std::max(line.descent, -TTF_FontDescent(font));
      }
      run.x = line.width;
      line.width += run.width;
      line.runs.push_back(std::move(run));
    }
  }
  if (line.ascent == 0 && line.descent == 0) {
    // An empty line is as tall as a line of the text's first face.
    const int face = fonts_.FaceFor(U'A', "Latn", "");
    if (TTF_Font* font = fonts_.Font(face, bold, pixelSize)) {
      line.ascent = TTF_FontAscent(font);
      line.descent = -TTF_FontDescent(font);
    }
  }
}

bool TextLayout::Layout(std::string_view utf8, const TextStyle& style, TextBlock& out) {
  out.lines.clear();
  out.width = 0;
  out.height = 0;
  if (utf8.empty() || !fonts_.loaded() || style.pixelSize <= 0) return false;

  std::u32string text = engine::DecodeUtf8(utf8);
  for (char32_t& c : text)
    if (c == U'\t') c = U' ';
  std::vector<std::pair<size_t, size_t>> ranges;
  size_t paraStart = 0;
  while (paraStart <= text.size()) {
    size_t paraEnd = text.find(U'\n', paraStart);
    if (paraEnd == std::u32string::npos) paraEnd = text.size();
    size_t contentEnd = paraEnd;
    if (contentEnd > paraStart && text[contentEnd - 1] == U'\r') --contentEnd;
    AnalyseParagraph(text, paraStart, contentEnd, style.language, style.visualOrder);
    ranges.clear();
    BreakLines(style.wrapWidth, style.pixelSize, style.bold, ranges);
    for (const auto& [b, e] : ranges) {
      out.lines.emplace_back();
      BuildLine(b, e, style.pixelSize, style.bold, out.lines.back());
    }
    if (paraEnd == text.size()) break;
    paraStart = paraEnd + 1;
  }

  const float h = engine::HorizontalFraction(style.alignment);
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

SDL_Surface* TextLayout::Draw(const TextBlock& block, const TextStyle& style) {
  if (block.width <= 0 || block.height <= 0) return nullptr;
  SDL_Surface* target =
      SDL_CreateRGBSurfaceWithFormat(0, block.width, block.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!target) return nullptr;
  // White everywhere, transparent: glyph coverage only ever raises alpha.
  SDL_FillRect(target, nullptr, 0x00FFFFFFu);
  const SDL_Color white{255, 255, 255, 255};
  SDL_LockSurface(target);
  for (const TextLine& line : block.lines) {
    for (const TextRun& run : line.runs) {
      TTF_Font* font = fonts_.Font(run.face, style.bold, style.pixelSize);
      if (!font) continue;
      PrepareFont(font, run.script);
      utf8_.clear();
      for (char32_t c : run.text) engine::AppendUtf8(c, utf8_);
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, utf8_.c_str(), white);
      if (!glyphs) continue;
      SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? glyphs
                              : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
      if (argb) {
        // Runs of different fonts share one baseline. Coverage is merged by maximum: every glyph is
        // white, so that is exact wherever runs do not overlap and close enough where they touch.
        const int ox = line.x + run.x;
        const int oy = line.y + line.ascent - TTF_FontAscent(font);
        SDL_LockSurface(argb);
        for (int sy = 0; sy < argb->h; ++sy) {
          const int ty = oy + sy;
          if (ty < 0 || ty >= target->h) continue;
          const auto* src =
              reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + sy * argb->pitch);
          auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) + ty * target->pitch);
          for (int sx = 0; sx < argb->w; ++sx) {
            const int tx = ox + sx;
            if (tx < 0 || tx >= target->w) continue;
            const uint32_t a = src[sx] >> 24;
            if (a > (dst[tx] >> 24)) dst[tx] = (a << 24) | 0x00FFFFFFu;
          }
        }
        SDL_UnlockSurface(argb);
        if (argb != glyphs) SDL_FreeSurface(argb);
      }
      SDL_FreeSurface(glyphs);
    }
  }
  SDL_UnlockSurface(target);
  return target;
}

SDL_Surface* TextLayout::Render(std::string_view utf8, const TextStyle& style) {
  TextBlock block;
  if (!Layout(utf8, style, block)) return nullptr;
  return Draw(block, style);
}

}  // namespace platform::sdl
