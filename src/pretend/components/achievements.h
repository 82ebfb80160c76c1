#pragma once
// Scene objects tied to the game's achievement system.
//
// PtdAchievementTask: on an event, reports a completed task. A task may take several matching events
// (ten bubbles); they are counted during one visit of the scene, and the task is reported once, on
// the event that reaches the count.
//
// PtdAchievable: an object that is there only once its gift has been earned. Hidden at set-up until
// then; when the gift arrives while the scene is open the object appears at once and sends its
// unlocked event, which it also sends at the start of every visit once unlocked.

#include <cstdint>
#include <string>
#include <vector>

#include "pretend/components/i_achievement_system.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel::pretend {

// Which task an event completes.
class AchievementTaskEv : public BaseReceiverEv {
 public:
  std::string m_id;     // the achievement id
  int32_t m_times = 1;  // matching events it takes during one visit (below 1 counts as 1)

  void Reflect(engine::Fields& f) override;
};

class PtdAchievementTask : public PtdComponentActive {
  QF_BEHAVIOUR(PtdAchievementTask)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  // How many matching events the filter at `index` has counted in this visit.
  int32_t CountOf(size_t index) const { return index < m_counts.size() ? m_counts[index] : 0; }

  // Authored.
  std::vector<AchievementTaskEv> m_shouldAchieveEvs;

 private:
  IAchievementSystem* m_achievements = nullptr;
  std::vector<int32_t> m_counts;  // one per filter
};

class PtdAchievable : public PtdComponentActive, public IAchievementGiftObserver {
  QF_BEHAVIOUR(PtdAchievable)

 public:
  void Reflect(engine::Fields& f) override;
  // Registers with the achievement system and shows the owner only when its gift is obtained.
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  void OnStartGame() override;
  void OnObtainedGift(const std::string& id) override;

  bool IsUnlocked() const { return m_isUnlocked; }

  // Authored.
  BaseSenderEv m_onUnlockedEv;
  std::string m_giftId;

 private:
  IAchievementSystem* m_achievements = nullptr;
  bool m_isUnlocked = false;
};

}  // namespace vantrel::pretend
