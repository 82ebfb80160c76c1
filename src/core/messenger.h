#pragma once
// Fans a message out to the observers that accept its type.

#include <cstddef>
#include <vector>

#include "core/observer.h"
#include "engine/signal.h"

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
    m_broadcast.Emit(&DeliverTo<T>, &msg);
  }

  size_t ObserverCount() const { return m_observers.size(); }
  bool Contains(const IObserver<>* observer) const;

 private:
  // Hands the message at `msg` (a T) to `observer` when it observes T.
  using Deliver = void (*)(IObserver<>& observer, const void* msg);
  template <class T>
  static void DeliverTo(IObserver<>& observer, const void* msg) {
    if (auto* typed = dynamic_cast<IObserver<T>*>(&observer))
      typed->ReceiveMessage(*static_cast<const T*>(msg));
  }

  struct Observer {
    IObserver<>* observer = nullptr;  // non-owning
    engine::Connection connection;    // its slot in m_broadcast
  };

  // An observer may add or remove observers from inside ReceiveMessage (a menu closing itself, say),
  // so the broadcast is a signal with the signal's rules: an observer added during a broadcast first
  // hears the next one, and one removed during a broadcast is not called again. This list (insertion
  // order, each observer once) is only for finding an observer's connection; no broadcast walks it.
  std::vector<Observer> m_observers;
  engine::Signal<Deliver, const void*> m_broadcast;
};

}  // namespace vantrel
