/*
 * Implements the rounding, angle, nearest-value, random-draw and clock-text helpers. The random
 * list functions each take one generator from GetRandom and use it for the whole list, so a seed
 * supplied through ScopedRandomSeed governs all of that call's draws. Without one, the seed is a
 * hash of fresh random bytes.
 */
#include "foundation/math_extensions.h"

#include <algorithm>
#include <array>
#include <random>

#include "engine/log.h"
#include "foundation/random_seed_scope.h"

namespace vantrel {

namespace {
// A version-4 GUID: 122 random bits from the system's entropy source, version and variant bits set.
std::array<uint8_t, 16> NewGuid() {
  std::random_device device;
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const uint32_t word = device();
    // Each word is split low byte first, so the byte order doesn't depend on the machine.
    for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
  }
  // The masks keep the random low bits: byte 6 becomes 0x40 to 0x4F and byte 8 becomes 0x80 to
  // 0xBF.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  return bytes;
}

// FNV-1a over the identifier's bytes.
uint64_t HashGuid(const std::array<uint8_t, 16>& guid) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (uint8_t b : guid) {
    h ^= b;
    h *= 0x100000001B3ull;
  }
  return h;
}

// A single pass, so the list needn't be sorted. For candidate 5 and {7, 3} both differences are 2
// and 7 is returned.
template <class T>
T NearestOf(T candidate, std::span<const T> values) {
  if (values.empty()) return T{};
  T best = values[0];
  auto bestDiff = std::abs(values[0] - candidate);
  for (size_t i = 1; i < values.size(); ++i) {
    const auto diff = std::abs(values[i] - candidate);
    if (diff < bestDiff) {  // strictly nearer: ties keep the earlier element
      best = values[i];
      bestDiff = diff;
    }
  }
  return best;
}
}  // namespace

Random MathExtensions::GetRandom() {
  uint64_t seed;
  // A fresh identifier is made only when TakeSeed returns false.
  if (!ScopedRandomSeed::TakeSeed(seed)) seed = HashGuid(NewGuid());
  return Random(seed);
}

double MathExtensions::RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double nearest = std::round(value);  // halves away from zero
  // Halving an exact half leaves a fraction of .25 or .75, never another tie, so rounding and
  // doubling lands on the even neighbour: 2.5 -> 1.25 -> 1 -> 2, and 3.5 -> 1.75 -> 2 -> 4.
  if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
  return nearest;
}

float MathExtensions::Round(float f) {
  // The product is formed in float before it is widened, so that float result decides what counts
  // as an exact half.
  return static_cast<float>(RoundHalfEven(static_cast<double>(f * 100.0f))) / 100.0f;
}

float MathExtensions::GetNearestPointf(float candidate, std::span<const float> lists) {
  return NearestOf(candidate, lists);
}

int MathExtensions::GetNearestPointi(int candidate, std::span<const int> list) {
  return NearestOf(candidate, list);
}

float MathExtensions::AngleBetween(float x, float y, float angleOffset) {
  float a = std::atan2(y, x) * 57.29578f + angleOffset;
  // atan2 gives negative angles below the x axis: (0, -1) with no offset is -90 and becomes 270.
  // The fmod then removes whole turns added by a large offset, such as 480 -> 120.
  if (a < 0.0f) a += 360.0f;
  return std::fmod(a, 360.0f);
}

float MathExtensions::ClampAngle(float angle, float min, float max) {
  // The limits are compared with the adjusted angle: -30 is tested as 330, and 400 as 40. Exactly
  // 360 is left alone.
  if (angle < 0.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return Clamp(angle, min, max);
}

std::vector<int> MathExtensions::GetRandomValue(int min, int max, int count) {
  std::vector<int> values;
  if (count <= 0) return values;
  values.reserve(static_cast<size_t>(count));
  Random random = GetRandom();
  for (int i = 0; i < count; ++i) values.push_back(random.Next(min, max));
  return values;
}

std::vector<int> MathExtensions::GetUniqueRandomValue(int min, int max, int count,
                                                      std::span<const int> exception) {
  count = Clamp(count, 0, std::max(max, 0));
  // Count what can be drawn at all, so an impossible request cannot spin for ever.
  int64_t admissible = std::max<int64_t>(0, static_cast<int64_t>(max) - min);
  std::vector<int> excluded;
  for (int e : exception)
    if (e >= min && e < max && std::find(excluded.begin(), excluded.end(), e) == excluded.end())
      excluded.push_back(e);
  // Only distinct exceptions inside the range were collected, since repeats or outside values
  // would make this count too low. For [0, 5), count 10 and exceptions {1, 1, 9}, count is first
  // clamped to 5, one value is excluded, and the request is cut to 4.
  admissible -= static_cast<int64_t>(excluded.size());
  if (count > admissible) {
    engine::Log::Warning("MathExtensions.GetUniqueRandomValue: asked for " + std::to_string(count) +
                         " distinct values in [" + std::to_string(min) + ", " + std::to_string(max) +
                         ") but only " + std::to_string(admissible) + " are allowed");
    count = static_cast<int>(admissible);
  }
  std::vector<int> values;
  values.reserve(static_cast<size_t>(count));
  Random random = GetRandom();
  // Draws until enough new values are found, skipping excluded and repeated ones. It can finish
  // because count is no larger than the number of admissible values.
  while (static_cast<int>(values.size()) < count) {
    const int v = random.Next(min, max);
    if (std::find(excluded.begin(), excluded.end(), v) != excluded.end()) continue;
    if (std::find(values.begin(), values.end(), v) != values.end()) continue;
    values.push_back(v);
  }
  return values;
}

std::vector<int> MathExtensions::GetUniqueRandomValueArr(int min, int max, int count,
                                                         std::span<const int> exception) {
  return GetUniqueRandomValue(min, max, count, exception);
}

std::string MathExtensions::SecToString(int sec) {
  const int minutes = sec % 3600 / 60;
  const int seconds = sec % 60;
  std::string text = std::to_string(minutes);
  text += ':';
  // The remainder keeps the sign of sec, so the minus is written before the padding zero: -65
  // gives "-1:-05".
  if (seconds < 0) {
    text += '-';
    if (seconds > -10) text += '0';
    text += std::to_string(-seconds);
  } else {
    if (seconds < 10) text += '0';
    text += std::to_string(seconds);
  }
  return text;
}

}  // namespace vantrel
