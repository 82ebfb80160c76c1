/*
 * Moves the fill one step; within 0 to Max, false means it did not move.
 */
#include "foundation/capacity_data.h"

#include <algorithm>

namespace vantrel {

bool CapacityData::Add() {
  if (Cur == Max) return false;
  ++Cur;
  return true;
}

bool CapacityData::Remove() {
  const bool hadAny = Cur >= 1;
  Cur = std::max(Cur - 1, 0);
  return hadAny;
}

}  // namespace vantrel
