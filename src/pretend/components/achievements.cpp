/*
 * Links scene events to the achievement system in both directions: matching events are counted and
 * reported as tasks, and an obtained gift switches its node on and broadcasts an event. Both
 * components look the system up in InitComponent and keep the pointer, which may be null. Without
 * a system, tasks still count but report nothing, and a gift's node is set inactive at set-up.
 * InitComponent has to run before OnStartGame, which relies on the unlocked flag set there.
 */
#include "pretend/components/achievements.h"

#include "core/vantrel_engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "foundation/string_ext.h"

namespace vantrel::pretend {

namespace {

IAchievementSystem* FindAchievementSystem() {
  VantrelEngine* gameEngine = VantrelEngine::Instance();
  return gameEngine ? gameEngine->GetSystem<IAchievementSystem>() : nullptr;
}

}  // namespace

// --- PtdAchievementTask ----------------------------------------------------------------------------

void AchievementTaskEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_id", m_id);
  f.Field("m_times", m_times);
}

void PtdAchievementTask::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_shouldAchieveEvs", m_shouldAchieveEvs);
}

void PtdAchievementTask::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_achievements = FindAchievementSystem();
  // Counts pair with filters by index, and assigning zeros makes each set-up start the counting
  // afresh.
  m_counts.assign(m_shouldAchieveEvs.size(), 0);
  for (const AchievementTaskEv& filter : m_shouldAchieveEvs)
    if (filter.m_id.empty())
      engine::Log::Warning("PtdAchievementTask on " + node()->Path() + ": a reaction to \"" +
                           filter.m_eventId + "\" names no achievement");
}

bool PtdAchievementTask::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  // The first matching filter takes the event, even when its goal is already reached, so a later
  // filter for the same event does not count it.
  for (size_t i = 0; i < m_shouldAchieveEvs.size(); ++i) {
    const AchievementTaskEv& filter = m_shouldAchieveEvs[i];
    if (!filter.Matches(ev, scope)) continue;
    // The filter list is public and may have grown since set-up; resizing keeps the counts so far
    // and starts new ones at 0.
    if (i >= m_counts.size()) m_counts.resize(m_shouldAchieveEvs.size(), 0);
    // With m_times 3, two matches only count and the third reports; 0 or -2 becomes 1, so the
    // first match reports.
    const int32_t needed = filter.m_times < 1 ? 1 : filter.m_times;
    // Counting stops at the goal: later events of a finished task are reported again (the system
    // ignores a task it already has) without the count running on.
    if (m_counts[i] < needed) ++m_counts[i];
    if (m_counts[i] >= needed && m_achievements && !filter.m_id.empty())
      m_achievements->AddAchievement(filter.m_id);
    return true;
  }
  return false;
}

// --- PtdAchievable ---------------------------------------------------------------------------------

void PtdAchievable::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_onUnlockedEv", m_onUnlockedEv);
  f.Field("m_giftId", m_giftId);
}

void PtdAchievable::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_achievements = FindAchievementSystem();
  if (m_achievements) m_achievements->AddGiftObserver(*this);
  m_isUnlocked = m_achievements && m_achievements->HasObtainedGift(m_giftId);
  node()->SetActive(m_isUnlocked);
}

void PtdAchievable::OnStartGame() {
  PtdComponentActive::OnStartGame();
  // Set-up only records an earlier unlock; the event for it waits until the game starts.
  if (m_isUnlocked) BroadcastEvent(m_onUnlockedEv);
}

void PtdAchievable::OnObtainedGift(const std::string& id) {
  if (!StringExt::IsEqual(id, m_giftId)) return;
  m_isUnlocked = true;
  // The node is switched on before the event goes out, so receivers find it already active.
  node()->SetActive(true);
  BroadcastEvent(m_onUnlockedEv);
}

}  // namespace vantrel::pretend
