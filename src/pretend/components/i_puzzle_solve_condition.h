#pragma once
// A component that can say whether its part of a puzzle is solved (the puzzle component asks every
// condition of its object).

namespace vantrel::pretend {

class IPuzzleSolveCondition {
 public:
  virtual ~IPuzzleSolveCondition() = default;
  virtual bool HasSolved() const = 0;
};

}  // namespace vantrel::pretend
