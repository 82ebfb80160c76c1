#pragma once
// A bounded counter: a fill between 0 and Max that Add and Remove move one step at a time and Reset
// returns to the fill it started with.

namespace vantrel {

class CapacityData {
 public:
  int Max = 0;
  int Cur = 0;
  int m_initCur = 0;

  explicit CapacityData(int max) : Max(max) {}
  CapacityData(int max, int cur) : Max(max), Cur(cur), m_initCur(cur) {}
  // A copy starts afresh from the other's current fill: that fill is also what Reset restores.
  CapacityData(const CapacityData& other) : Max(other.Max), Cur(other.Cur), m_initCur(other.Cur) {}
  CapacityData& operator=(const CapacityData& other) {
    Max = other.Max;
    Cur = other.Cur;
    m_initCur = other.Cur;
    return *this;
  }

  bool IsAny() const { return Cur > 0; }
  bool IsFull() const { return Cur == Max; }
  // False, and nothing changes, when full; otherwise one more.
  bool Add();
  // One less, never below 0; true when there was at least one.
  bool Remove();
  void Reset() { Cur = m_initCur; }
};

}  // namespace vantrel
