#pragma once
// Checks that steps arrive in a given order: each step must equal the next expected one; a wrong step
// rewinds to the beginning (and is not itself taken as a new first step).

#include <deque>
#include <span>
#include <utility>
#include <vector>

namespace vantrel {

template <class T>
class CSequence {
 public:
  std::deque<T> m_sequences;          // steps still expected
  std::vector<T> m_initialSequences;  // every step, in order

  CSequence() = default;
  explicit CSequence(std::span<const T> steps) { AddSequences(steps); }

  void AddSequence(const T& step) {
    m_initialSequences.push_back(step);
    m_sequences.push_back(step);
  }
  // Replaces every step, then rewinds.
  void AddSequences(std::span<const T> steps) {
    m_initialSequences.assign(steps.begin(), steps.end());
    ResetSequences();
  }
  const std::vector<T>& ResetSequences() {
    m_sequences.assign(m_initialSequences.begin(), m_initialSequences.end());
    return m_initialSequences;
  }
  void ClearAll() {
    m_sequences.clear();
    m_initialSequences.clear();
  }
  const std::vector<T>& GetInitialSequences() const { return m_initialSequences; }
  size_t Count() const { return m_sequences.size(); }

  // False when nothing is expected; true, consuming it, when `step` is the expected step; otherwise rewinds
  // to the beginning and returns false.
  bool IsMatchPeek(const T& step) {
    if (m_sequences.empty()) return false;
    if (m_sequences.front() == step) {
      m_sequences.pop_front();
      return true;
    }
    ResetSequences();
    return false;
  }
  // The next expected step, consumed; T{} when nothing is expected.
  T DequeueSequence() {
    if (m_sequences.empty()) return T{};
    T step = std::move(m_sequences.front());
    m_sequences.pop_front();
    return step;
  }
};

}  // namespace vantrel
