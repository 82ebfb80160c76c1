#pragma once
// Test doubles for the tween tests: a target that records what the core writes to it.

#include <vector>

#include "tween/tween_target.h"
#include "tween/tween_values.h"

namespace tweentest {

// Serves one carrier type; holds a value vector, counts the writes and keeps every node index written.
template <class T>
class RecordingTarget final : public vantrel::ITweenTarget<T> {
 public:
  explicit RecordingTarget(vantrel::TweenValues initial) : value(initial) {}

  T& GetTargetData(T& data) override {
    data.TargetData = value;
    ++reads;
    return data;
  }
  void SetTargetData(const T& data) override {
    value = data.TargetData;
    indices.push_back(data.CurIdx);
    ++writes;
  }

  vantrel::TweenValues value;
  std::vector<int> indices;
  int reads = 0;
  int writes = 0;
};

}  // namespace tweentest
