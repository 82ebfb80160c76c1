#pragma once
// The seam between the tween core and what it animates. The core only moves float vectors; a carrier
// holds the current values and the index of the node being played, and a target reads them from and
// writes them to one engine element. The carrier's class says which property (position, angle...) the
// values are, so one target object can serve several tween kinds.

#include <cstdint>
#include <span>

#include "engine/fields.h"
#include "engine/math.h"
#include "engine/object_table.h"
#include "tween/tween_values.h"

namespace vantrel {

// Which element of a node a tween animates. Stored as its number in scene data.
enum class TargetType : int32_t { Image = 0, AlphaGroup = 1, UiRect = 2, Text = 3 };
std::span<const engine::EnumEntry> EnumEntriesOf(TargetType);
const char* TargetTypeName(TargetType type);

class ITweenTargetData {
 public:
  TweenValues TargetData;  // the target's current values
  int32_t CurIdx = 0;      // index of the node being played

 protected:
  ITweenTargetData() = default;
  ~ITweenTargetData() = default;
};

// One empty carrier per kind; they only select the matching target operations.
class TweenMoveData final : public ITweenTargetData {
 public:
  TweenMoveData() = default;
};
class TweenRotationData final : public ITweenTargetData {
 public:
  TweenRotationData() = default;
};
class TweenScaleData final : public ITweenTargetData {
 public:
  TweenScaleData() = default;
};
class TweenFadeData final : public ITweenTargetData {
 public:
  TweenFadeData() = default;
};
class TweenColorData final : public ITweenTargetData {
 public:
  TweenColorData() = default;
};
class TweenAnimData final : public ITweenTargetData {
 public:
  TweenAnimData() = default;
};
class TweenNumberData final : public ITweenTargetData {
 public:
  TweenNumberData() = default;
};

// A field that a target's write fills with nothing but the interpolated values, so that a tween can
// store into it without calling the target. Each shape names the values it takes.
struct TweenStore {
  enum class Shape : uint8_t {
    None,
    Vec2,        // values 0 and 1 into an engine::Vec2 (a position)
    Vec2OfVec3,  // values 0 and 1 into x and y of an engine::Vec3, and 0 into z (a scale)
    Float,       // value 0 into one float (an alpha)
    Color,       // values 0 to 3 into an engine::Color (all four channels)
  };
  void* at = nullptr;
  Shape shape = Shape::None;

  static TweenStore Of(engine::Vec2& v) { return {&v, Shape::Vec2}; }
  static TweenStore OfXy(engine::Vec3& v) { return {&v, Shape::Vec2OfVec3}; }
  static TweenStore Of(float& v) { return {&v, Shape::Float}; }
  static TweenStore Of(engine::Color& v) { return {&v, Shape::Color}; }
  // How many of the values the shape takes (0 for None).
  uint8_t Count() const {
    constexpr uint8_t kCounts[] = {0, 2, 2, 1, 4};
    return kCounts[static_cast<uint8_t>(shape)];
  }
};

// A target object may serve several kinds; it is owned, and deleted, through any one of them.
template <class T>
class ITweenTarget {
 public:
  virtual ~ITweenTarget() = default;
  // Reads the target's current values into data.TargetData and returns `data`.
  virtual T& GetTargetData(T& data) = 0;
  // Writes data.TargetData (and, where it matters, data.CurIdx) to the target.
  virtual void SetTargetData(const T& data) = 0;
  // For a target whose SetTargetData for this kind does nothing but store the values into one plain
  // field it owns (see TweenStore): where that field is. A playing tween then stores there itself on
  // the updates that only interpolate, instead of calling SetTargetData. None (the default) sends
  // every write through SetTargetData. The carrier argument only selects the kind.
  virtual TweenStore DirectStore(const T& data) {
    (void)data;
    return {};
  }
  // The handle of the engine element this target writes to: once it has expired the element is gone
  // and the target must not be used. Empty (the default) for a target that lives as long as its
  // tween.
  virtual engine::WeakHandle TargetLifetime() const { return {}; }
};

}  // namespace vantrel
