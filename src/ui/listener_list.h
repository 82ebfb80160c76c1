#pragma once
// A multicast callable: subscribers are called in the order they subscribed, each with the same
// arguments. Lists are walked while their subscribers run, and a subscriber may subscribe or
// unsubscribe (itself included) from inside the call: during a call, removals only mark the entry and
// additions wait in a side list until the outermost call ends, so no closure is moved or destroyed
// while it runs. A subscriber added during a call hears the next call, not this one. Calling a list
// whose entries have not changed allocates nothing.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace vantrel {

template <class... Args>
class CListenerList {
 public:
  using Callback = std::function<void(Args...)>;

  // Appends a subscriber. `owner` names it for Remove; the same owner may subscribe several times
  // (each entry is called), as with any multicast delegate.
  void Add(const void* owner, Callback callback) {
    if (!callback) return;
    Entry e{owner, std::move(callback), false};
    if (m_callDepth > 0) {
      m_pending.push_back(std::move(e));
    } else {
      m_entries.push_back(std::move(e));
    }
  }

  // Removes every subscription of `owner`.
  void Remove(const void* owner) {
    std::erase_if(m_pending, [owner](const Entry& e) { return e.owner == owner; });
    if (m_callDepth > 0) {
      for (Entry& e : m_entries)
        if (e.owner == owner && !e.removed) {
          e.removed = true;
          m_hasRemoved = true;
        }
      return;
    }
    std::erase_if(m_entries, [owner](const Entry& e) { return e.owner == owner; });
  }

  void Clear() {
    m_pending.clear();
    if (m_callDepth > 0) {
      for (Entry& e : m_entries) e.removed = true;
      m_hasRemoved = !m_entries.empty();
      return;
    }
    m_entries.clear();
  }

  bool Contains(const void* owner) const {
    for (const Entry& e : m_entries)
      if (e.owner == owner && !e.removed) return true;
    for (const Entry& e : m_pending)
      if (e.owner == owner) return true;
    return false;
  }

  // Live subscribers, those waiting to join included.
  size_t Count() const {
    size_t n = m_pending.size();
    for (const Entry& e : m_entries)
      if (!e.removed) ++n;
    return n;
  }
  bool HasSubscribers() const { return Count() > 0; }

  // Calls every live subscriber present when the call began. The walk is by index over entries that
  // are never erased during a call, so a subscriber that changes the list cannot break it.
  void Invoke(Args... args) {
    ++m_callDepth;
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
      Entry& e = m_entries[i];
      if (!e.removed) e.callback(args...);
    }
    if (--m_callDepth == 0) Settle();
  }

 private:
  struct Entry {
    const void* owner = nullptr;
    Callback callback;
    bool removed = false;
  };

  void Settle() {
    if (m_hasRemoved) {
      std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
      m_hasRemoved = false;
    }
    if (!m_pending.empty()) {
      for (Entry& e : m_pending) m_entries.push_back(std::move(e));
      m_pending.clear();
    }
  }

  std::vector<Entry> m_entries;
  std::vector<Entry> m_pending;  // added during a call
  int m_callDepth = 0;
  bool m_hasRemoved = false;
};

}  // namespace vantrel
