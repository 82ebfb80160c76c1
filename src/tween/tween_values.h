#pragma once
// The float vector a tween interpolates: up to four values (x, y; an angle; an alpha; r, g, b, a) held
// inline, so that nodes, carriers and targets copy them without touching the heap on any update.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/math.h"

namespace vantrel {

// The four lanes of a value vector, unused lanes included.
using TweenLanes = std::array<float, 4>;

// from + e * (to - from): the one formula by which a node interpolates each lane, wherever that runs
// (the node itself, or the tween that advances its current node inline), so both give the same bits.
[[gnu::always_inline]] constexpr float LerpLane(float from, float to, float e) {
  return from + e * (to - from);
}

[[gnu::always_inline]] constexpr TweenLanes LerpLanes(const TweenLanes& from, const TweenLanes& to, float e) {
  return {LerpLane(from[0], to[0], e), LerpLane(from[1], to[1], e), LerpLane(from[2], to[2], e),
          LerpLane(from[3], to[3], e)};
}

class TweenValues {
 public:
  static constexpr size_t kCapacity = 4;

  constexpr TweenValues() = default;
  // Values beyond the capacity are dropped (no tween kind produces more than four).
  constexpr TweenValues(std::initializer_list<float> values) {
    for (float v : values) {
      if (m_count == kCapacity) break;
      m_values[m_count++] = v;
    }
  }
  constexpr explicit TweenValues(float value) : m_values{value, 0, 0, 0}, m_count(1) {}
  constexpr explicit TweenValues(engine::Vec2 v) : m_values{v.x, v.y, 0, 0}, m_count(2) {}
  constexpr explicit TweenValues(const engine::Color& c) : m_values{c.r, c.g, c.b, c.a}, m_count(4) {}

  constexpr size_t size() const { return m_count; }
  constexpr bool empty() const { return m_count == 0; }
  constexpr float& operator[](size_t i) { return m_values[i]; }
  constexpr float operator[](size_t i) const { return m_values[i]; }
  constexpr float* begin() { return m_values.data(); }
  constexpr float* end() { return m_values.data() + m_count; }
  constexpr const float* begin() const { return m_values.data(); }
  constexpr const float* end() const { return m_values.data() + m_count; }

  constexpr void Resize(size_t count) {
    count = std::min(count, kCapacity);
    for (size_t i = m_count; i < count; ++i) m_values[i] = 0.0f;
    m_count = static_cast<uint8_t>(count);
  }

  constexpr engine::Vec2 ToVec2() const { return {m_values[0], m_values[1]}; }

  // All four lanes, and setting them together with the length.
  constexpr const TweenLanes& Lanes() const { return m_values; }
  constexpr void Assign(const TweenLanes& lanes, size_t count) {
    m_values = lanes;
    m_count = static_cast<uint8_t>(std::min(count, kCapacity));
  }

  // Component by component over the common length.
  constexpr TweenValues operator+(const TweenValues& o) const {
    TweenValues r = *this;
    const size_t n = std::min(size(), o.size());
    for (size_t i = 0; i < n; ++i) r.m_values[i] += o.m_values[i];
    return r;
  }

  // Sets the lanes to from + e * (to - from) and keeps the length (see Lerp).
  constexpr void SetLerp(const TweenValues& from, const TweenValues& to, float e) {
    m_values = LerpLanes(from.m_values, to.m_values, e);
  }

  // from + e * (to - from), with from's length. All four lanes are computed (unused lanes hold zeros),
  // so the work is one vector operation and the result is stored in one piece: the carrier copies it
  // right after, and a wide read of many narrow fresh writes would stall on store forwarding.
  static constexpr TweenValues Lerp(const TweenValues& from, const TweenValues& to, float e) {
    TweenValues r;
    r.m_values = LerpLanes(from.m_values, to.m_values, e);
    r.m_count = from.m_count;
    return r;
  }

  constexpr bool operator==(const TweenValues& o) const {
    return m_count == o.m_count && std::equal(begin(), end(), o.begin());
  }

 private:
  TweenLanes m_values{};
  uint8_t m_count = 0;
};

}  // namespace vantrel
