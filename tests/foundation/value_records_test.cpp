/*
 * Exercises small value records: how their constructors fill them, what copying carries over,
 * which bounds they hold and which field names they expose. Tests that depend on exact draws open
 * a ScopedRandomSeed first, which fixes the seeds and counts the generators made, so an expected
 * draw can be recomputed with Random. Clamping of a range is deferred until a draw or a Clamp call
 * and then remembered in a flag, which several tests rely on. The final test compares literal
 * names in order, so renaming or reordering an exposed field breaks it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "field_names.h"
#include "foundation/anim_data.h"
#include "foundation/capacity_data.h"
#include "foundation/grid_data.h"
#include "foundation/image_data.h"
#include "foundation/random.h"
#include "foundation/random_seed_scope.h"
#include "foundation/range_data.h"
#include "foundation/sprite_data.h"
#include "foundation/time_data.h"

namespace vantrel {
namespace {

using testing_support::FieldNamesOf;
using Names = std::vector<std::string>;

struct RangeCase {
  const char* name;
  float min;
  float max;
  float lowest;  // every draw lies in [lowest, highest]
  float highest;
};

TEST(RangeData, DrawsAreClampedIntoZeroToAThousand) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const RangeCase cases[] = {
      {"negative lower end", -5, 3, 0, 3},
      {"upper end below lower end", 7, 2, 7, 7},  // the upper end is raised to the lower end
      {"both above the cap", 2000, 3000, 1000, 1000},
      {"upper end above the cap", 500, 5000, 500, 1000},
      {"NaN lower end", nan, 4, 0, 4},  // NaN clamps to the lower bound
      {"NaN upper end", 2, nan, 2, 2},
      {"ordinary", 1, 2, 1, 2},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    RangeData range(c.min, c.max);
    // No seed is fixed here, so only the bounds can be checked. A NaN draw fails too, since every
    // comparison with NaN is false.
    for (int i = 0; i < 50; ++i) {
      const float v = range.GetRand();
      ASSERT_GE(v, c.lowest);
      ASSERT_LE(v, c.highest);
    }
    // Nothing here calls Clamp, so the flag shows that GetRand did the clamping itself.
    EXPECT_TRUE(range.m_hasClamped);
    EXPECT_GE(range.m_min, 0.0f);
    EXPECT_LE(range.m_min, range.m_max);
    EXPECT_LE(range.m_max, 1000.0f);
  }
}

TEST(RangeData, EqualEndsNeedNoGenerator) {
  ScopedRandomSeed seed(5);
  RangeData range(0.5f);
  EXPECT_EQ(range.GetRand(), 0.5f);
  // The two ends are distinct floats, so the exact comparison below shows that the upper end is
  // returned, not the lower.
  RangeData nearly(0.5f, 0.5000002f);  // within the relative tolerance
  EXPECT_EQ(nearly.GetRand(), nearly.m_max);
  EXPECT_EQ(seed.GeneratorsMade(), 0);
}

TEST(RangeData, EachDrawUsesOneFreshGenerator) {
  ScopedRandomSeed seed(77);
  RangeData range(2.0f, 6.0f);
  const float first = range.GetRand();
  const float second = range.GetRand();
  EXPECT_EQ(seed.GeneratorsMade(), 2);
  // The draw is min + (max - min) * u: with u = 0.25 it would be 2 + 4 * 0.25 = 3. The second
  // generator is seeded one higher, hence 78 below.
  EXPECT_FLOAT_EQ(first, 2.0f + 4.0f * static_cast<float>(Random(77).NextDouble()));
  EXPECT_FLOAT_EQ(second, 2.0f + 4.0f * static_cast<float>(Random(78).NextDouble()));
}

TEST(RangeData, ClampingHappensOnlyOnce) {
  RangeData range(-1.0f, 5.0f);
  range.Clamp();
  EXPECT_EQ(range.m_min, 0.0f);
  range.m_min = -10.0f;  // later changes are not clamped again
  range.Clamp();
  EXPECT_EQ(range.m_min, -10.0f);
  // Construction alone leaves the flag unset, even for a range already within bounds.
  RangeData fresh(3.0f);
  EXPECT_FALSE(fresh.m_hasClamped);
}

TEST(TimeData, ConstructorsFillDurationAndDelay) {
  const TimeData single(1.5f);
  EXPECT_EQ(single.m_duration.m_min, 1.5f);
  EXPECT_EQ(single.m_duration.m_max, 1.5f);
  EXPECT_EQ(single.m_delay.m_max, 0.0f);
  const TimeData both(1.5f, 0.25f);
  EXPECT_EQ(both.m_delay.m_min, 0.25f);

  RangeData clamped(-3.0f, 2.0f);
  clamped.Clamp();
  const TimeData fromRange(clamped);
  EXPECT_TRUE(fromRange.m_duration.m_hasClamped);  // the flag travels with the range
  EXPECT_EQ(fromRange.m_duration.m_min, 0.0f);
  // The delay was not taken from the clamped range, so its own flag stays unset.
  EXPECT_FALSE(fromRange.m_delay.m_hasClamped);
  const TimeData fromRanges(RangeData(1, 2), RangeData(3, 4));
  EXPECT_EQ(fromRanges.m_delay.m_max, 4.0f);
}

TEST(CapacityData, AddAndRemoveStayWithinBounds) {
  CapacityData cap(3);
  EXPECT_FALSE(cap.IsAny());
  EXPECT_TRUE(cap.Add());
  EXPECT_TRUE(cap.Add());
  EXPECT_TRUE(cap.Add());
  EXPECT_TRUE(cap.IsFull());
  // A refused Add must leave Cur at Max, just as a refused Remove below leaves it at 0.
  EXPECT_FALSE(cap.Add());
  EXPECT_EQ(cap.Cur, 3);
  EXPECT_TRUE(cap.Remove());
  EXPECT_TRUE(cap.Remove());
  EXPECT_TRUE(cap.Remove());
  EXPECT_FALSE(cap.Remove());
  EXPECT_EQ(cap.Cur, 0);
  EXPECT_FALSE(cap.IsAny());
}

TEST(CapacityData, ResetRestoresTheInitialFill) {
  // The second argument is the initial fill: 2 grows to 3 on Add, and Reset goes back to 2, not to
  // 0.
  CapacityData cap(3, 2);
  cap.Add();
  EXPECT_TRUE(cap.IsFull());
  cap.Reset();
  EXPECT_EQ(cap.Cur, 2);

  CapacityData copy(cap);  // the copy's initial fill is the other's current fill
  copy.Remove();
  copy.Remove();
  copy.Reset();
  EXPECT_EQ(copy.Cur, 2);
  EXPECT_EQ(copy.Max, 3);

  // Here the current fill (3) differs from the initial one (2), so a Reset to 3 proves which of
  // them the copy took.
  cap.Add();
  CapacityData fromFull(cap);
  fromFull.Remove();
  fromFull.Reset();
  EXPECT_EQ(fromFull.Cur, 3);
}

TEST(GridData, IndexerReadsRowAtZeroAndColumnElsewhere) {
  GridData g(2, 5);
  EXPECT_EQ(g[0], 2);
  EXPECT_EQ(g[1], 5);
  EXPECT_EQ(g[5], 5);
  // Every index tried other than 0, even a negative one, reaches the column; the writes below go
  // through the same mapping.
  EXPECT_EQ(g[-1], 5);
  g[5] = 9;
  EXPECT_EQ(g.m_col, 9);
  g[0] = 4;
  EXPECT_EQ(g.m_row, 4);
  EXPECT_TRUE(g.IsEqual(GridData(4, 9)));
  EXPECT_FALSE(g.IsEqual(GridData(9, 4)));
}

TEST(ImageData, CopyUnderANewSpriteName) {
  const ImageData a("star", {1, 2}, {30, 40}, 45.0f);
  const ImageData b("moon", a);
  EXPECT_EQ(b.m_spriteName, "moon");
  EXPECT_EQ(b.m_pos, engine::Vec2(1, 2));
  EXPECT_EQ(b.m_size, engine::Vec2(30, 40));
  EXPECT_EQ(b.m_rotation, 45.0f);
}

TEST(ValueRecords, AuthoredFieldNames) {
  RangeData range;
  // m_hasClamped is not among the exposed names. Nested records appear below as dotted paths.
  EXPECT_EQ(FieldNamesOf(range), (Names{"m_min", "m_max"}));
  TimeData time;
  EXPECT_EQ(FieldNamesOf(time),
            (Names{"m_duration.m_min", "m_duration.m_max", "m_delay.m_min", "m_delay.m_max"}));
  GridData grid;
  EXPECT_EQ(FieldNamesOf(grid), (Names{"m_row", "m_col"}));
  ImageData image;
  EXPECT_EQ(FieldNamesOf(image), (Names{"m_spriteName", "m_pos", "m_size", "m_rotation"}));
  SpriteData sprite;
  EXPECT_EQ(FieldNamesOf(sprite), (Names{"m_id", "m_sprite"}));
  AnimData anim;
  EXPECT_EQ(FieldNamesOf(anim), (Names{"Id", "Sprites[]", "MaxSize"}));
}

}  // namespace
}  // namespace vantrel
