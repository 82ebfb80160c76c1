#pragma once
// InlineList<T, N>: a list of plain values whose first N live inside the list itself; only a longer
// list puts them on the heap (and keeps that storage when it shrinks or is cleared). The chainer's
// lists are almost always one or two long, so an update reads them from the chainer's own bytes
// instead of following a pointer to a separate allocation per list.
//
// Only for trivially copyable values (pointers, handles): elements are moved with memmove and never
// destroyed. Not copyable or movable: the lists sit inside objects that stay where they were made.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

namespace vantrel {

template <class T, size_t N>
class InlineList {
  static_assert(std::is_trivially_copyable_v<T>, "InlineList moves its elements with memmove");
  static_assert(N > 0);

 public:
  InlineList() = default;
  InlineList(const InlineList&) = delete;
  InlineList& operator=(const InlineList&) = delete;

  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }

  T* data() { return m_heap ? m_heap.get() : m_inline.data(); }
  const T* data() const { return m_heap ? m_heap.get() : m_inline.data(); }
  T* begin() { return data(); }
  T* end() { return data() + m_size; }
  const T* begin() const { return data(); }
  const T* end() const { return data() + m_size; }

  T& operator[](size_t index) { return data()[index]; }
  const T& operator[](size_t index) const { return data()[index]; }
  T& front() { return data()[0]; }
  T& back() { return data()[m_size - 1]; }

  void push_back(const T& value) {
    if (m_size == m_capacity) Grow();
    data()[m_size++] = value;
  }
  void pop_back() { --m_size; }
  // Takes out the element at index; those after it move down by one.
  void erase_at(size_t index) {
    T* values = data();
    std::memmove(values + index, values + index + 1, (m_size - index - 1) * sizeof(T));
    --m_size;
  }
  // Empties the list and keeps its storage.
  void clear() { m_size = 0; }

 private:
  void Grow() {
    const uint32_t capacity = m_capacity * 2;
    auto heap = std::make_unique<T[]>(capacity);
    std::memcpy(heap.get(), data(), m_size * sizeof(T));
    m_heap = std::move(heap);
    m_capacity = capacity;
  }

  uint32_t m_size = 0;
  uint32_t m_capacity = N;
  std::array<T, N> m_inline{};
  std::unique_ptr<T[]> m_heap;
};

}  // namespace vantrel
