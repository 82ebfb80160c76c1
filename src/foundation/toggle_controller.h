#pragma once
// Keeps the units whose toggle flag is on: adding flips a unit's flag on, removing flips it off, so the
// list and the flags always agree.

#include <cstddef>
#include <vector>

namespace vantrel {

class IToggleableUnit {
 public:
  virtual ~IToggleableUnit() = default;
  virtual void SetToggle() = 0;  // flips the unit's flag
  virtual bool ToggleFlag() const = 0;
};

class ToggleController {
 public:
  // A unit already held is removed when removeIfExists (false either way). A unit not held whose flag is
  // off is flipped on and appended (true); one whose flag is already on is refused (false).
  bool AddToggleable(IToggleableUnit* toggleable, bool removeIfExists);
  // When the unit's flag is on: flips it off and removes the unit; otherwise nothing.
  void RemoveToggleable(IToggleableUnit* toggleable);
  // Flips every held unit's flag, then empties the list. The list is emptied first, so a unit that calls
  // back into the controller from SetToggle finds it already cleared.
  void Clear();
  bool Contains(const IToggleableUnit* unit) const;
  size_t Count() const { return m_toggleables.size(); }
  const std::vector<IToggleableUnit*>& GetToggleables() const { return m_toggleables; }

 private:
  std::vector<IToggleableUnit*> m_toggleables;
};

}  // namespace vantrel
