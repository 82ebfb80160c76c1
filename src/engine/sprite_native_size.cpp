#include "engine/sprite_native_size.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace engine {

namespace {
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool ParseNumber(std::string_view text, float& value, std::string_view& rest) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  if (i < text.size() && text[i] == '+') ++i;  // from_chars does not take a leading plus
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr == first) return false;
  rest = text.substr(static_cast<size_t>(ptr - text.data()));
  return std::isfinite(value);
}

// An SVG length in user units: a bare number or pixels. Percentages and physical units depend on
// the viewer, so they are not a natural size.
bool ParseLength(std::string_view text, float& value) {
  std::string_view rest;
  if (!ParseNumber(text, value, rest)) return false;
  while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
  return (rest.empty() || rest == "px") && value > 0.0f;
}

bool ParseViewBox(std::string_view text, Vec2& size) {
  float v[4];
  for (float& x : v) {
    while (!text.empty() && (IsSpace(text.front()) || text.front() == ',')) text.remove_prefix(1);
    if (!ParseNumber(text, x, text)) return false;
  }
  if (!(v[2] > 0.0f && v[3] > 0.0f)) return false;
  size = {v[2], v[3]};
  return true;
}

// Finds the start tag of the root <svg> element, skipping the XML declaration, comments and the
// document type. Returns the text between "<svg" and the closing '>' of the tag.
bool FindSvgTag(std::string_view text, std::string_view& tag) {
  size_t i = 0;
  while ((i = text.find('<', i)) != std::string_view::npos) {
    const std::string_view at = text.substr(i);
    size_t skipTo = std::string_view::npos;
    if (at.starts_with("<!--")) {
      skipTo = text.find("-->", i + 4);
      if (skipTo != std::string_view::npos) skipTo += 3;
    } else if (at.starts_with("<?")) {
      skipTo = text.find("?>", i + 2);
      if (skipTo != std::string_view::npos) skipTo += 2;
    } else if (at.starts_with("<!")) {
      skipTo = text.find('>', i + 2);
      if (skipTo != std::string_view::npos) skipTo += 1;
    } else if (at.starts_with("<svg") && at.size() > 4 && (IsSpace(at[4]) || at[4] == '>' || at[4] == '/')) {
      const size_t end = text.find('>', i);
      if (end == std::string_view::npos) return false;
      tag = text.substr(i + 4, end - (i + 4));
      return true;
    } else {
      return false;  // some other element comes first: not an SVG document
    }
    if (skipTo == std::string_view::npos) return false;
    i = skipTo;
  }
  return false;
}

// Calls visit(name, value) for every attribute of a start tag's inner text.
template <class Visit>
void ForEachAttribute(std::string_view tag, Visit visit) {
  size_t i = 0;
  const auto isNameChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == ':' || c == '.';
  };
  while (i < tag.size()) {
    while (i < tag.size() && !isNameChar(tag[i])) ++i;
    const size_t nameStart = i;
    while (i < tag.size() && isNameChar(tag[i])) ++i;
    const std::string_view name = tag.substr(nameStart, i - nameStart);
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;  // an attribute without a value
    ++i;
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const char quote = tag[i++];
    const size_t valueEnd = tag.find(quote, i);
    if (valueEnd == std::string_view::npos) return;
    visit(name, tag.substr(i, valueEnd - i));
    i = valueEnd + 1;
  }
}
}  // namespace

bool SvgNativeSize(std::string_view svgText, Vec2& size) {
  std::string_view tag;
  if (!FindSvgTag(svgText, tag)) return false;
  float width = 0.0f, height = 0.0f;
  bool hasWidth = false, hasHeight = false, hasViewBox = false;
  Vec2 viewBox;
  ForEachAttribute(tag, [&](std::string_view name, std::string_view value) {
    if (name == "width")
      hasWidth = ParseLength(value, width);
    else if (name == "height")
      hasHeight = ParseLength(value, height);
    else if (name == "viewBox")
      hasViewBox = ParseViewBox(value, viewBox);
  });
  if (hasWidth && hasHeight) {
    size = {width, height};
  } else if (hasViewBox && hasWidth) {  // the other side follows the view box's aspect
    size = {width, width * viewBox.y / viewBox.x};
  } else if (hasViewBox && hasHeight) {
    size = {height * viewBox.x / viewBox.y, height};
  } else if (hasViewBox) {
    size = viewBox;
  } else {
    return false;
  }
  return true;
}

bool PngNativeSize(std::string_view bytes, Vec2& size) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Signature, then the first chunk, which must be IHDR: length (4), type (4), width (4), height (4).
  if (bytes.size() < 24) return false;
  for (size_t i = 0; i < 8; ++i)
    if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) return false;
  if (bytes.substr(12, 4) != "IHDR") return false;
  const auto be32 = [&](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  const uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
  size = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

bool SpriteFileNativeSize(const std::string& filePath, Vec2& size) {
  // The root element's size sits in its start tag near the top of the file; a bounded read keeps
  // this cheap even for large pictures.
  constexpr size_t kMaxHead = 64 * 1024;
  std::ifstream in(filePath, std::ios::binary);
  if (!in) return false;
  std::string head(kMaxHead, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  if (head.size() >= 8 && static_cast<unsigned char>(head[0]) == 0x89) return PngNativeSize(head, size);
  return SvgNativeSize(head, size);
}

}  // namespace engine
