#pragma once
// Two queues that hand items back and forth: taking from one puts the item at the end of the other, so
// nothing is ever lost, only moved between "first" and "second".

#include <deque>
#include <span>
#include <utility>

namespace vantrel {

template <class T>
class CDoubleQueue {
 public:
  std::deque<T> m_first;
  std::deque<T> m_second;

  CDoubleQueue() = default;
  explicit CDoubleQueue(std::span<const T> items) : m_first(items.begin(), items.end()) {}

  void Enqueue(T item) { m_first.push_back(std::move(item)); }
  // The head of the first queue, now appended to the second; the empty value (T{}) when the first is empty.
  T DequeueFirst() { return Move(m_first, m_second); }
  // The head of the second queue, now appended to the first; T{} when the second is empty.
  T DequeueSecond() { return Move(m_second, m_first); }
  size_t Count() const { return m_first.size() + m_second.size(); }

 private:
  static T Move(std::deque<T>& from, std::deque<T>& to) {
    if (from.empty()) return T{};
    T item = std::move(from.front());
    from.pop_front();
    to.push_back(item);
    return item;
  }
};

}  // namespace vantrel
