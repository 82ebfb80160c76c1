#include "core/messenger.h"

#include <algorithm>

namespace vantrel {

void CMessenger::AddObserver(IObserver<>* observer) {
  if (!observer || Contains(observer)) return;
  m_observers.push_back(observer);
}

bool CMessenger::RemoveObserver(IObserver<>* observer) {
  if (!observer) return false;
  auto it = std::find(m_observers.begin(), m_observers.end(), observer);
  if (it == m_observers.end()) return false;
  if (m_broadcastDepth > 0) {
    *it = nullptr;
    m_hasHoles = true;
  } else {
    m_observers.erase(it);
  }
  return true;
}

void CMessenger::Clear() {
  if (m_broadcastDepth > 0) {
    std::fill(m_observers.begin(), m_observers.end(), nullptr);
    m_hasHoles = !m_observers.empty();
  } else {
    m_observers.clear();
  }
}

size_t CMessenger::ObserverCount() const {
  return static_cast<size_t>(std::count_if(m_observers.begin(), m_observers.end(),
                                           [](const IObserver<>* o) { return o != nullptr; }));
}

bool CMessenger::Contains(const IObserver<>* observer) const {
  return observer && std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end();
}

void CMessenger::Compact() {
  std::erase(m_observers, nullptr);
  m_hasHoles = false;
}

}  // namespace vantrel
