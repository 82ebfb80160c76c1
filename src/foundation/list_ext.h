#pragma once
// List helpers: swapping, shuffling with a fresh generator, comparison and containment.

#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/math_extensions.h"

namespace vantrel {

class ListExt {
 public:
  // Exchanges two elements; indices outside the list are ignored.
  template <class T>
  static void Swap(std::vector<T>& list, size_t indexA, size_t indexB) {
    if (indexA >= list.size() || indexB >= list.size()) return;
    std::swap(list[indexA], list[indexB]);
  }

  // Fisher-Yates from the end: for i from the count down to 2, j uniform in [0, i - 1], exchange the
  // elements at j and i - 1. The generator is made for this one call.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    if (list.size() < 2) return;
    Random random = MathExtensions::GetRandom();
    for (size_t i = list.size(); i > 1; --i) {
      const size_t j = static_cast<size_t>(random.Next(0, static_cast<int>(i)));
      std::swap(list[j], list[i - 1]);
    }
  }

  // Same count and element-wise equal.
  template <class T>
  static bool IsEqual(const std::vector<T>& list1, const std::vector<T>& list2) {
    return list1 == list2;
  }

  // Every element of list2 is in list1; with shouldSameSize the counts must also be equal.
  template <class T>
  static bool IsContain(const std::vector<T>& list1, const std::vector<T>& list2, bool shouldSameSize) {
    if (shouldSameSize && list1.size() != list2.size()) return false;
    for (const T& e : list2)
      if (std::find(list1.begin(), list1.end(), e) == list1.end()) return false;
    return true;
  }

  // The first element that is not null, or null.
  template <class T>
  static T GetNullable(const std::vector<T>& list) {
    for (const T& e : list)
      if (e != nullptr) return e;
    return nullptr;
  }
};

}  // namespace vantrel
