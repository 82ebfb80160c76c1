#pragma once
// The game's achievement system. Scene objects report completed tasks to it (AddAchievement); every
// new task ticks its row in the task list, fills one of the hearts, and every third heart unlocks the
// next gift, which objects waiting for it (gift observers) are told about. The completed tasks, the
// gifts and the heart count live in the scene persister's record, which is saved as soon as a new task
// comes in, so nothing earned is lost however the game ends.
//
// The system owns its view, laid out in its template on the engine object: a badge with the hearts
// that opens and closes the task list like a sheet of paper, the scrolling list itself (three rows and
// a half visible, so a child sees there is more), a notification that slides in when a task is
// completed and a pop-up that shows a new gift. The view is there in gameplay scenes only; in the main
// menu the system's node is hidden. The engine object is drawn first, under the scene, so entering a
// gameplay scene moves the engine's root to the front of the world's roots, where the view is drawn
// over the scene and hit first.
//
// Rows show the localized text whose key is the task id; the view's texts follow the current language
// each time a gameplay scene is entered (Arabic shaped into visual order).

#include <memory>
#include <string>
#include <vector>

#include "core/system.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/signal.h"
#include "engine/ui_elements.h"
#include "foundation/sprite_data.h"
#include "locale/locale_text.h"
#include "pretend/components/i_achievement_system.h"
#include "pretend/core/ptd_persister.h"

namespace vantrel {
class CGestureHandler;
class CScrollable;
class CTweenChainer;
class LocalizationManager;
class SfxManager;
class GamePersisters;
struct SwipeEventData;
}  // namespace vantrel

namespace quenfold::pretend {

// One row of the task list: the task's text (the localized text whose key is the task id) and its tick.
class QuenfoldPtdAchievementCell : public engine::Behaviour {
  QF_BEHAVIOUR(QuenfoldPtdAchievementCell)

 public:
  void Reflect(engine::Fields& f) override;

  // Names the row's task, shows `txt` and clears the tick.
  void InitCell(const std::string& id, const std::string& txt);
  void Tick(bool flag);
  bool IsTicked() const;

  // Shows a text already shaped for `langId` (into visual order when `isVisualOrder`).
  void SetText(const std::string& text, const std::string& langId, bool isVisualOrder);
  // Right to left, the row reads from the right: its parts (tick box, text) swap sides.
  void SetRightToLeft(bool rightToLeft);

  std::string Id;

  // Authored.
  engine::Ref<engine::Text> m_txtDesc;
  engine::NodeRef m_imgTick;

 private:
  // The parts' authored x positions, taken on the first change of direction.
  std::vector<float> m_authoredX;
};

class QuenfoldPtdAchievement : public engine::Behaviour,
                               public vantrel::ISystem,
                               public vantrel::pretend::IAchievementSystem {
  QF_BEHAVIOUR(QuenfoldPtdAchievement)

 public:
  // A row's height and the gap between rows, in canvas units.
  static constexpr float kRowHeight = 116.0f;
  static constexpr float kRowGap = 5.0f;
  // Rows fully visible at once; half of the next one shows below them.
  static constexpr int kVisibleRows = 3;
  // Heart slots filled before the hearts empty again and a gift is due.
  static constexpr int kHeartsPerGift = 3;
  // The larger side of a gift's picture in the pop-up, at most.
  static constexpr float kRewardPictureSide = 100.0f;

  QuenfoldPtdAchievement();
  ~QuenfoldPtdAchievement() override;

  void Reflect(engine::Fields& f) override;

  // --- engine system ---
  void InitSystem() override {}
  // Makes the rows, ticks the completed ones, sets up the scrolling and hides the list.
  void StartSystem(vantrel::VantrelEngine& gameEngine) override;
  void UpdateSystem(float dt) override;
  // Forgets the old scene's gift observers; shows the view in the gameplay scenes of the build order
  // and hides it in the menu and in development scenes outside the build order.
  void OnChangeScene(int index) override;

  // --- achievements ---
  void AddAchievement(const std::string& id) override;
  bool HasObtainedGift(const std::string& id) const override;
  void AddGiftObserver(vantrel::pretend::IAchievementGiftObserver& observer) override;

  // --- view ---
  // Opens or closes the task list (bound to the badge and the list's close button).
  void ToggleShow();
  // Shows the gift pop-up (the system calls it with true), or hides it (its buttons do).
  void ShowReward(bool flag);
  // Fills the hearts counted since the last gift and writes "filled/total".
  void RenderHeart();

  bool IsListShown() const;
  bool IsRewardShown() const;
  const std::vector<QuenfoldPtdAchievementCell*>& Cells() const { return m_cells; }
  vantrel::CScrollable* Scroller() const { return m_scrollable.get(); }
  vantrel::CTweenChainer* NotifTweener() const { return m_notifTweener.get(); }
  // The scroll range of the rows' parent for `rows` rows: from 0 to the height that brings the last
  // row to the bottom of the list (0 when every row fits).
  static float ScrollLimit(size_t rows);

  // Authored.
  engine::Ref<QuenfoldPtdAchievementCell> m_templateCell;
  std::vector<engine::NodeRef> m_hearts;
  engine::Ref<engine::Text> m_txtHeart;
  engine::NodeRef m_groupReward;
  engine::Ref<engine::Image> m_imgReward;
  engine::NodeRef m_notif;
  engine::Ref<engine::Text> m_txtNotif;
  engine::NodeRef m_view;
  std::vector<vantrel::SpriteData> m_gifts;
  std::vector<vantrel::pretend::AchievementData> m_data;

 private:
  // A stored heart count that cannot come from the stored tasks is replaced by their number.
  void CheckStoredHeart();
  void MakeCells();
  void SetUpScrolling();
  void BuildTweeners();
  // Obtains the gift due for the heart count, when there is one left and it is not obtained yet.
  void GiveGiftFor(int heart);
  void Notify();
  // The localized text of `textId` in the current language, shaped into visual order in Arabic.
  std::string Localized(const std::string& textId) const;
  // Fills every localized text of the view in the current language.
  void RefreshTexts();
  void Save();

  vantrel::pretend::PtdPersister* m_persister = nullptr;
  vantrel::GamePersisters* m_persisters = nullptr;
  vantrel::SfxManager* m_sfxManager = nullptr;
  vantrel::LocalizationManager* m_locale = nullptr;
  engine::RectTransform* m_uiRect = nullptr;
  std::vector<QuenfoldPtdAchievementCell*> m_cells;
  std::unique_ptr<vantrel::CScrollable> m_scrollable;
  std::unique_ptr<vantrel::CGestureHandler> m_scrollGestures;
  std::vector<engine::Connection> m_scrollConnections;
  // Walked by index over a copy when a gift arrives: an observer's reaction may register another
  // (a shown object starting up), which then waits for the next gift.
  std::vector<engine::Ref<vantrel::pretend::IAchievementGiftObserver>> m_giftObservers;
  std::unique_ptr<vantrel::CTweenChainer> m_rewardTweener;
  std::unique_ptr<vantrel::CTweenChainer> m_notifTweener;
  // The task list's own tweens: "tw_unfold" plays as the sheet opens.
  std::unique_ptr<vantrel::CTweenChainer> m_viewTweener;
  // Ids reported that no row carries, warned about once each.
  std::vector<std::string> m_unknownIds;
};

}  // namespace quenfold::pretend
