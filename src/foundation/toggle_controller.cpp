/*
 * Tracks switched-on units by non-owning pointer, flipping each unit's flag as it joins or leaves
 * the list; a unit must stay alive while held, because Clear calls into it.
 */
#include "foundation/toggle_controller.h"

#include <algorithm>

namespace vantrel {

bool ToggleController::AddToggleable(IToggleableUnit* toggleable, bool removeIfExists) {
  if (!toggleable) return false;
  if (Contains(toggleable)) {
    if (removeIfExists) RemoveToggleable(toggleable);
    return false;
  }
  if (toggleable->ToggleFlag()) return false;
  toggleable->SetToggle();
  m_toggleables.push_back(toggleable);
  return true;
}

void ToggleController::RemoveToggleable(IToggleableUnit* toggleable) {
  if (!toggleable || !toggleable->ToggleFlag()) return;
  toggleable->SetToggle();
  // Looked up only after SetToggle, so a callback that changes the list cannot leave a stale
  // iterator here.
  auto it = std::find(m_toggleables.begin(), m_toggleables.end(), toggleable);
  if (it != m_toggleables.end()) m_toggleables.erase(it);
}

void ToggleController::Clear() {
  std::vector<IToggleableUnit*> held;
  held.swap(m_toggleables);
  for (IToggleableUnit* unit : held) unit->SetToggle();
}

bool ToggleController::Contains(const IToggleableUnit* unit) const {
  return std::find(m_toggleables.begin(), m_toggleables.end(), unit) != m_toggleables.end();
}

}  // namespace vantrel
