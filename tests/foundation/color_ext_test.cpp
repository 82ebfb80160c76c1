/*
 * Tests conversions between colours, hex strings, float lists and vectors. Hex parsing and writing
 * are checked apart and then as a round trip, so an error in one cannot hide behind the other.
 * Malformed or short input gives a fallback value and a logged warning, which the tests observe
 * through a LogCapture.
 */
#include "foundation/color_ext.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/log.h"
#include "foundation/float_ext.h"
#include "foundation/vector2_ext.h"

namespace vantrel {
namespace {

using engine::Color;

struct HexCase {
  const char* hex;
  Color color;
};

TEST(ColorExt, HexToColorStripsPrefixesAndReadsAlphaOnlyFromEightDigits) {
  // Both prefixes may appear together, as in "#0x". The alpha pair 80 is 128, and 128 / 255 is
  // about 0.50196.
  const HexCase cases[] = {
      {"#FF000080", {1, 0, 0, 128 / 255.0f}},
      {"0x00FF00", {0, 1, 0, 1}},
      {"0000FF", {0, 0, 1, 1}},
      {"#ff8000", {1, 128 / 255.0f, 0, 1}},  // lower-case digits too
      {"#0x336699CC", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0xCC / 255.0f}},
      {"#FFFFFF0", {1, 1, 1, 1}},    // seven digits: alpha is not read
      {"#FFFFFF00A", {1, 1, 1, 1}},  // nine digits: neither
  };
  for (const HexCase& c : cases) {
    SCOPED_TRACE(c.hex);
    const Color got = ColorExt::HexToColor(c.hex);
    EXPECT_FLOAT_EQ(got.r, c.color.r);
    EXPECT_FLOAT_EQ(got.g, c.color.g);
    EXPECT_FLOAT_EQ(got.b, c.color.b);
    EXPECT_FLOAT_EQ(got.a, c.color.a);
  }
  EXPECT_FLOAT_EQ(ColorExt::HexToColor("#FF000080").a, 0.5019608f);
}

TEST(ColorExt, MalformedHexIsLoggedAndGivesOpaqueWhite) {
  // The cases fail on length or on a digit: "#FFF" is too short, while "0x12345Z" has six
  // characters left after its prefix but Z is not a hex digit.
  for (const char* bad : {"", "#FFF", "#GG0000", "0x12345Z", "red"}) {
    SCOPED_TRACE(bad);
    // A new capture for each input, so a warning from an earlier one cannot satisfy the check.
    engine::LogCapture log;
    EXPECT_EQ(ColorExt::HexToColor(bad), Color(1, 1, 1, 1));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not a hex colour"));
  }
}

TEST(ColorExt, ColorToHexWritesEightUpperCaseDigits) {
  // Channels are scaled by 255: 0.2 gives 51, which is 33 in hex, and 0.8 gives 204, which is CC.
  const std::pair<Color, const char*> cases[] = {
      {{1, 1, 1, 1}, "FFFFFFFF"},
      {{0, 0, 0, 0}, "00000000"},
      {{1, 0, 0, 128 / 255.0f}, "FF000080"},
      {{0.2f, 0.4f, 0.6f, 0.8f}, "336699CC"},
      {{2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1}, "FF0000FF"},  // clamped; NaN to 0
  };
  for (const auto& [color, hex] : cases) {
    SCOPED_TRACE(hex);
    EXPECT_EQ(ColorExt::ColorToHex(color), hex);
  }
  // A channel that lands exactly on a half rounds to even: 0.5 * 255 = 127.5 -> 128.
  EXPECT_EQ(ColorExt::ColorToHex({0.5f, 0, 0, 1}).substr(0, 2), "80");
}

TEST(ColorExt, ColorWithNewAlphaAndRoundTrip) {
  // The input has no alpha, so the new one is appended: 0.5 * 255 = 127.5 rounds to 128, or 80 in
  // hex.
  EXPECT_EQ(ColorExt::ColorWithNewAlpha("#336699", 0.5f), "33669980");
  // An alpha already present is replaced, not extended.
  EXPECT_EQ(ColorExt::ColorWithNewAlpha("0x336699FF", 0.0f), "33669900");
  // An alpha above 1 is clamped to FF.
  EXPECT_EQ(ColorExt::ColorWithNewAlpha("#336699", 3.0f), "336699FF");
  // Each byte n is read as n / 255 and written by scaling and rounding, which gives n again.
  for (const char* hex : {"00000000", "12345678", "FF00FF80", "ABCDEF01"}) {
    SCOPED_TRACE(hex);
    EXPECT_EQ(ColorExt::ColorToHex(ColorExt::HexToColor(hex)), hex);
  }
}

TEST(ColorExt, FloatConversions) {
  const auto f = ColorExt::ToFloats({0.1f, 0.2f, 0.3f, 0.4f});
  EXPECT_EQ(f[0], 0.1f);
  EXPECT_EQ(f[3], 0.4f);
  const std::vector<float> two{0.5f, 0.25f};
  // A short list replaces the leading channels and leaves the rest, and values after the fourth
  // are ignored.
  EXPECT_EQ(ColorExt::ReplaceChannels({1, 1, 1, 1}, two), Color(0.5f, 0.25f, 1, 1));
  const std::vector<float> five{0, 0, 0, 0, 9};
  EXPECT_EQ(ColorExt::ReplaceChannels({1, 1, 1, 1}, five), Color(0, 0, 0, 0));

  const std::vector<float> rgba{0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_EQ(FloatExt::ToColor(rgba), Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(FloatExt::ToVector2(rgba), engine::Vec2(0.1f, 0.2f));
  // Created after the full-length conversions, so the count covers just the two short ones below.
  engine::LogCapture log;
  const std::vector<float> one{3};
  EXPECT_EQ(FloatExt::ToVector2(one), engine::Vec2(3, 0));
  // Missing colour channels become 0 except alpha, which becomes 1.
  EXPECT_EQ(FloatExt::ToColor(one), Color(3, 0, 0, 1));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

TEST(Vector2Ext, ComparisonUsesTheApproximateRule) {
  // A difference of about 5e-7 counts as equal, while 1e-4 does not.
  EXPECT_TRUE(Vector2Ext::IsEqual({1, 2}, {1.0000005f, 2}));
  EXPECT_FALSE(Vector2Ext::IsEqual({1, 2}, {1, 2.0001f}));
  // Each axis is clamped on its own: x rises to 0 and y falls to 10.
  EXPECT_EQ(Vector2Ext::ClampVec2({-5, 50}, {0, 0}, {10, 10}), engine::Vec2(0, 10));
  const auto f = Vector2Ext::ToFloats({3, 4});
  EXPECT_EQ(f[0], 3.0f);
  EXPECT_EQ(f[1], 4.0f);
}

}  // namespace
}  // namespace vantrel
