/*
 * Keeps the observer list and the signal's connections in step. Each connection's lambda calls
 * whatever deliver function BroadcastMessage emits, so one signal carries messages of every type.
 */
#include "core/messenger.h"

#include <algorithm>

namespace vantrel {

void CMessenger::AddObserver(IObserver<>* observer) {
  // A second entry would hear each message twice, and RemoveObserver, which erases one entry,
  // would leave the other connected.
  if (!observer || Contains(observer)) return;
  m_observers.push_back({observer, m_broadcast.Connect([observer](Deliver deliver, const void* msg) {
                           deliver(*observer, msg);
                         })});
}

bool CMessenger::RemoveObserver(IObserver<>* observer) {
  if (!observer) return false;
  auto it = std::find_if(m_observers.begin(), m_observers.end(),
                         [observer](const Observer& o) { return o.observer == observer; });
  if (it == m_observers.end()) return false;
  m_observers.erase(it);  // its connection ends with it
  return true;
}

void CMessenger::Clear() {
  m_observers.clear();
}

bool CMessenger::Contains(const IObserver<>* observer) const {
  return observer && std::any_of(m_observers.begin(), m_observers.end(),
                                 [observer](const Observer& o) { return o.observer == observer; });
}

}  // namespace vantrel
