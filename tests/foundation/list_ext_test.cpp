/*
 * Tests list helpers for swapping, shuffling, comparing and searching. Shuffling is checked twice:
 * once against a hand-written shuffle with the same seed, and once over many unseeded rounds for
 * its spread. The seeded test fixes the exact sequence of random draws, so changing the loop's
 * direction or bounds breaks it.
 */
#include "foundation/list_ext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "foundation/random_seed_scope.h"

namespace vantrel {
namespace {

TEST(ListExt, SwapExchangesTwoElements) {
  std::vector<int> v{1, 2, 3};
  ListExt::Swap(v, 0, 2);
  EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
  ListExt::Swap(v, 0, 7);  // out of range: ignored
  EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
}

TEST(ListExt, ShuffleIsFisherYatesFromTheEndWithOneFreshGenerator) {
  std::vector<int> v(10);
  std::iota(v.begin(), v.end(), 0);
  std::vector<int> expected = v;
  {
    // Next leaves out its upper bound, so i is a valid limit: the first draw is from 0 to 9 and is
    // swapped with element 9.
    Random r(2024);
    for (size_t i = expected.size(); i > 1; --i)
      std::swap(expected[static_cast<size_t>(r.Next(0, static_cast<int>(i)))], expected[i - 1]);
  }
  // Generators made while this object lives use its seed. It must be in place before Shuffle runs.
  ScopedRandomSeed seed(2024);
  ListExt::Shuffle(v);
  EXPECT_EQ(v, expected);
  EXPECT_EQ(seed.GeneratorsMade(), 1);
  std::vector<int> one{5};
  // A single element has nothing to swap with and stays.
  ListExt::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{5});
}

TEST(ListExt, ShuffleKeepsTheElementsAndReachesEveryOrder) {
  std::vector<std::vector<int>> seen;
  for (int round = 0; round < 300; ++round) {
    std::vector<int> v{1, 2, 3};
    ListExt::Shuffle(v);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    // Sorting undoes the order, so a lost or repeated element would show here.
    ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
    if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
  }
  EXPECT_EQ(seen.size(), 6u);  // all 3! orders (each missing with chance below 1e-23)
}

TEST(ListExt, EqualityAndContainment) {
  const std::vector<int> a{1, 2, 3};
  EXPECT_TRUE(ListExt::IsEqual(a, std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(ListExt::IsEqual(a, std::vector<int>{3, 2, 1}));
  EXPECT_FALSE(ListExt::IsEqual(a, std::vector<int>{1, 2}));
  EXPECT_TRUE(ListExt::IsContain(a, std::vector<int>{3, 1}, false));
  // With true the two lists must hold the same elements in any order, and here 2 is left over.
  EXPECT_FALSE(ListExt::IsContain(a, std::vector<int>{3, 1}, true));
  EXPECT_TRUE(ListExt::IsContain(a, std::vector<int>{3, 1, 2}, true));
  EXPECT_FALSE(ListExt::IsContain(a, std::vector<int>{4}, false));
  // An empty list is contained in any list.
  EXPECT_TRUE(ListExt::IsContain(a, std::vector<int>{}, false));
}

TEST(ListExt, GetNullableFindsTheFirstPresentElement) {
  int x = 1, y = 2;
  // Returns the stored pointer itself, so y is never reached.
  EXPECT_EQ(ListExt::GetNullable(std::vector<int*>{nullptr, &x, &y}), &x);
  EXPECT_EQ(ListExt::GetNullable(std::vector<int*>{nullptr, nullptr}), nullptr);
  EXPECT_EQ(ListExt::GetNullable(std::vector<int*>{}), nullptr);
}

}  // namespace
}  // namespace vantrel
