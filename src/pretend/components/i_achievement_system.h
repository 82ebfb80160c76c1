#pragma once
// The game's achievement system, as scene components see it. The game layer implements it (its
// achievement system keeps the completed tasks and the gifts they earn); a component finds it on the
// engine with GetSystem<IAchievementSystem>().

#include <string>

namespace vantrel::pretend {

// Told when a gift is obtained. The system keeps observers by checked reference, so an observer must
// be a behaviour on a node; one destroyed meanwhile is skipped. Observers belong to the running scene
// and are forgotten at every scene change.
class IAchievementGiftObserver {
 public:
  virtual ~IAchievementGiftObserver() = default;
  virtual void OnObtainedGift(const std::string& id) = 0;
};

class IAchievementSystem {
 public:
  virtual ~IAchievementSystem() = default;
  // Reports a completed task; a task completed before changes nothing.
  virtual void AddAchievement(const std::string& id) = 0;
  // Whether the gift has been obtained (in this run or an earlier one).
  virtual bool HasObtainedGift(const std::string& id) const = 0;
  virtual void AddGiftObserver(IAchievementGiftObserver& observer) = 0;
};

}  // namespace vantrel::pretend
