/*
 * Converts colours between float channels and hex text, one byte per channel. ColorWithNewAlpha
 * runs through both directions, so text that cannot be read comes out as white with the new alpha.
 */
#include "foundation/color_ext.h"

#include <cstdint>

#include "engine/log.h"
#include "foundation/math_extensions.h"

namespace vantrel {

namespace {
// Clamping first keeps the rounded value within a byte. For example, 0.5 gives 127.5, which rounds
// to the even 128, written as "80".
uint8_t ToByte(float channel) {
  const float c = MathExtensions::Clamp(channel, 0.0f, 1.0f);
  return static_cast<uint8_t>(MathExtensions::RoundHalfEven(static_cast<double>(c * 255.0f)));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Left to right, without rescanning what the removal joins together.
std::string RemoveAll(std::string_view text, std::string_view what) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // `what` must not be empty, or i would never advance. Removing "0x" from "00xx" leaves "0x",
    // because the joined characters are already behind i.
    if (text.substr(i, what.size()) == what) {
      i += what.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

// The caller ensures that at + 1 is inside `digits`. A bad pair leaves `channel` untouched.
bool ReadPair(const std::string& digits, size_t at, float& channel) {
  const int hi = HexDigit(digits[at]);
  const int lo = HexDigit(digits[at + 1]);
  if (hi < 0 || lo < 0) return false;
  channel = static_cast<float>(hi * 16 + lo) / 255.0f;
  return true;
}
}  // namespace

std::string ColorExt::ColorToHex(engine::Color color) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const uint8_t bytes[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  std::string hex(8, '0');
  for (size_t i = 0; i < 4; ++i) {
    hex[2 * i] = kDigits[bytes[i] >> 4];
    hex[2 * i + 1] = kDigits[bytes[i] & 0x0F];
  }
  return hex;
}

engine::Color ColorExt::HexToColor(std::string_view hex) {
  const std::string digits = RemoveAll(RemoveAll(hex, "0x"), "#");
  engine::Color color{0.0f, 0.0f, 0.0f, 1.0f};
  // The size test comes first so that no pair is read past the end of a short text. With seven
  // characters the last one is ignored and alpha stays 1.
  const bool ok = digits.size() >= 6 && ReadPair(digits, 0, color.r) && ReadPair(digits, 2, color.g) &&
                  ReadPair(digits, 4, color.b) && (digits.size() != 8 || ReadPair(digits, 6, color.a));
  if (!ok) {
    engine::Log::Warning("ColorExt.HexToColor: '" + std::string(hex) + "' is not a hex colour");
    // A fresh colour, because `color` may already hold channels read before the bad pair.
    return engine::Color{};
  }
  return color;
}

std::string ColorExt::ColorWithNewAlpha(std::string_view hex, float alpha) {
  engine::Color color = HexToColor(hex);
  // Stored as given; ToByte bounds it on the way out, so 1.5 is written as "FF".
  color.a = alpha;
  return ColorToHex(color);
}

engine::Color ColorExt::ReplaceChannels(engine::Color color, std::span<const float> rgba) {
  float* channels[4] = {&color.r, &color.g, &color.b, &color.a};
  for (size_t i = 0; i < rgba.size() && i < 4; ++i) *channels[i] = rgba[i];
  return color;
}

}  // namespace vantrel
