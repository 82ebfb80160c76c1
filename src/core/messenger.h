#pragma once
// Fans a message out to the observers that accept its type.

#include <cstddef>
#include <vector>

#include "core/observer.h"

namespace vantrel {

class CMessenger {
 public:
  // Adds the observer unless it is already present.
  void AddObserver(IObserver<>* observer);
  // Removes the observer; reports whether it was present.
  bool RemoveObserver(IObserver<>* observer);
  void Clear();

  // Hands `msg` to every observer implementing IObserver<T>, in the order they were added; the
  // others are skipped silently.
  template <class T>
  void BroadcastMessage(const T& msg) {
    ++m_broadcastDepth;
    const size_t count = m_observers.size();
    for (size_t i = 0; i < count; ++i) {
      IObserver<>* observer = m_observers[i];
      if (!observer) continue;
      if (auto* typed = dynamic_cast<IObserver<T>*>(observer)) typed->ReceiveMessage(msg);
    }
    if (--m_broadcastDepth == 0 && m_hasHoles) Compact();
  }

  size_t ObserverCount() const;
  bool Contains(const IObserver<>* observer) const;

 private:
  void Compact();

  // Insertion order, each observer at most once; non-owning. An observer may add or remove observers
  // from inside ReceiveMessage (a menu closing itself, say), so the walk must survive changes:
  // it is index-based over the length taken when the broadcast began, so an observer added during a
  // broadcast first hears the next one; a removal during a broadcast only clears the slot (the
  // observer is not called again, and nothing shifts under the walk), and the cleared slots are
  // compacted once the outermost broadcast has finished.
  std::vector<IObserver<>*> m_observers;
  int m_broadcastDepth = 0;
  bool m_hasHoles = false;
};

}  // namespace vantrel
