/*
 * Keeps the task list, its hearts and its gifts. StartSystem must run first: it corrects the
 * stored heart count before the hearts are drawn from it, and makes the rows before the scroll
 * range is measured from their number. AddAchievement then ticks a row, stores the task, raises
 * the count, gives a gift when one is due, notifies and saves. The persister holds the lasting
 * state, and the rows, hearts and panels only display it. UpdateSystem drives the scrolling and
 * the tweens, while OnChangeScene refreshes the texts for the scene being entered.
 */
#include "game/shell/quenfold_ptd_achievement.h"

#include <algorithm>

#include "audio/audio_system.h"
#include "audio/sfx_manager.h"
#include "core/game_persisters.h"
#include "core/vantrel_engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/world.h"
#include "foundation/string_ext.h"
#include "locale/localization_manager.h"
#include "locale/rtl_text_shaper.h"
#include "tween/tween_chainer.h"
#include "ui/gesture_handler.h"
#include "ui/scrollable.h"

namespace quenfold::pretend {

namespace {

constexpr std::string_view kRightToLeftLanguage = "ar";
constexpr const char* kNotifTextId = "txt_task_completed";
constexpr const char* kUnlockSound = "unlock_achievement";
constexpr const char* kPaperOpenSound = "paper_open";
constexpr const char* kPaperCloseSound = "paper_close";
constexpr const char* kShowRewardTween = "onshowreward";
constexpr const char* kUnfoldTween = "tw_unfold";

// Moves the root of `node` to the end of its world's roots, where it is drawn last and hit first.
void BringRootToFront(engine::Node& node) {
  engine::World* world = node.world();
  engine::Node* root = node.Root();
  // The emptiness test has to come before back(), which is undefined on an empty vector.
  if (!world || world->roots().empty() || world->roots().back().get() == root) return;
  // Ownership passes from the world to the local pointer and straight back, so the node is not
  // destroyed on the way. If TakeRoot returns nothing, the order stays as it was.
  if (std::unique_ptr<engine::Node> owned = world->TakeRoot(root)) world->AdoptRoot(std::move(owned));
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

// --- QuenfoldPtdAchievementCell ----------------------------------------------------------------------

void QuenfoldPtdAchievementCell::Reflect(engine::Fields& f) {
  f.Field("m_txtDesc", m_txtDesc);
  f.Field("m_imgTick", m_imgTick);
}

void QuenfoldPtdAchievementCell::InitCell(const std::string& id, const std::string& txt) {
  Id = id;
  if (engine::Text* desc = m_txtDesc.get()) desc->text = txt;
  Tick(false);
}

void QuenfoldPtdAchievementCell::Tick(bool flag) {
  if (engine::Node* tick = m_imgTick.get()) tick->SetActive(flag);
}

bool QuenfoldPtdAchievementCell::IsTicked() const {
  const engine::Node* tick = m_imgTick.get();
  return tick && tick->activeSelf();
}

void QuenfoldPtdAchievementCell::SetText(const std::string& text, const std::string& langId,
                                         bool isVisualOrder) {
  engine::Text* desc = m_txtDesc.get();
  if (!desc) return;
  desc->text = text;
  desc->language = langId;
  desc->visualOrder = isVisualOrder;
}

void QuenfoldPtdAchievementCell::SetRightToLeft(bool rightToLeft) {
  const auto& parts = node()->children();
  // The x positions are recorded on the first call, before anything is mirrored, and both
  // directions are computed from that record. A part authored at 40 therefore goes to -40 and back
  // to 40, and repeating a call with the same flag changes nothing.
  if (m_authoredX.size() != parts.size()) {
    m_authoredX.clear();
    for (const auto& part : parts) m_authoredX.push_back(part->rect().anchoredPosition.x);
  }
  for (size_t i = 0; i < parts.size(); ++i)
    parts[i]->rect().anchoredPosition.x = rightToLeft ? -m_authoredX[i] : m_authoredX[i];
}

// --- QuenfoldPtdAchievement --------------------------------------------------------------------------

QuenfoldPtdAchievement::QuenfoldPtdAchievement() = default;
QuenfoldPtdAchievement::~QuenfoldPtdAchievement() = default;

void QuenfoldPtdAchievement::Reflect(engine::Fields& f) {
  f.Field("m_templateCell", m_templateCell);
  f.Field("m_hearts", m_hearts);
  f.Field("m_txtHeart", m_txtHeart);
  f.Field("m_groupReward", m_groupReward);
  f.Field("m_imgReward", m_imgReward);
  f.Field("m_notif", m_notif);
  f.Field("m_txtNotif", m_txtNotif);
  f.Field("m_view", m_view);
  f.Field("m_gifts", m_gifts);
  f.Field("m_data", m_data);
  f.Method("ToggleShow", this, &QuenfoldPtdAchievement::ToggleShow);
  f.Method("ShowReward", this, &QuenfoldPtdAchievement::ShowReward);
}

// The furthest the list may scroll: one row height plus gap for each row beyond kVisibleRows, less
// half a row. Two extra rows give one and a half row heights plus two gaps; a list that fits gives
// 0.
float QuenfoldPtdAchievement::ScrollLimit(size_t rows) {
  // Both counts become floats before the subtraction, because with fewer rows than kVisibleRows an
  // unsigned difference would wrap to a huge number instead of going negative.
  const float hidden = static_cast<float>(rows) - static_cast<float>(kVisibleRows);
  return std::max(0.0f, hidden * kRowHeight + hidden * kRowGap - kRowHeight / 2.0f);
}

void QuenfoldPtdAchievement::StartSystem(vantrel::VantrelEngine& gameEngine) {
  m_persisters = gameEngine.GetSystem<vantrel::GamePersisters>();
  m_persister = m_persisters ? m_persisters->GetPersister<vantrel::pretend::PtdPersister>() : nullptr;
  auto* audio = gameEngine.GetSystem<vantrel::AudioSystem>();
  m_sfxManager = audio ? audio->GetManager<vantrel::SfxManager>() : nullptr;
  m_locale = gameEngine.GetSystem<vantrel::LocalizationManager>();
  m_uiRect = &node()->rect();

  CheckStoredHeart();
  MakeCells();
  SetUpScrolling();
  RenderHeart();
  BuildTweeners();
  if (engine::Node* view = m_view.get()) view->SetActive(false);
  if (engine::Node* reward = m_groupReward.get()) reward->SetActive(false);
}

void QuenfoldPtdAchievement::CheckStoredHeart() {
  if (!m_persister) return;
  // One heart is counted with every task stored, so a count beyond the stored tasks (or below zero)
  // comes from a damaged or hand-edited file; the list of tasks is what the child did.
  const auto achieved = static_cast<int64_t>(m_persister->Achievements().size());
  const int32_t heart = m_persister->AchievementHeart();
  // With 7 stored tasks any count from 0 to 7 is left alone, while 9 or -1 becomes 7.
  if (heart >= 0 && heart <= achieved) return;
  engine::Log::Warning("QuenfoldPtdAchievement: the saved heart count " + std::to_string(heart) +
                       " does not fit the " + std::to_string(achieved) + " saved tasks: using " +
                       std::to_string(achieved));
  m_persister->SetAchievementHeart(static_cast<int32_t>(achieved));
}

void QuenfoldPtdAchievement::MakeCells() {
  m_cells.clear();
  QuenfoldPtdAchievementCell* first = m_templateCell.get();
  if (!first) {
    if (!m_data.empty())
      engine::Log::Warning("QuenfoldPtdAchievement: no row template: the task list stays empty");
    return;
  }
  engine::Node* parent = first->node()->parent();
  engine::World* world = node()->world();
  // Stands in for the stored list when there is no persister. Being a named object, it lets the
  // reference below bind to the persister's own list without copying it.
  static const std::vector<std::string> kNone;
  const std::vector<std::string>& achieved = m_persister ? m_persister->Achievements() : kNone;
  for (size_t i = 0; i < m_data.size(); ++i) {
    // Row 0 is the template itself. Later rows are copied from it after it has been filled and
    // perhaps ticked, so each one needs its own InitCell and Tick to overwrite what it inherited.
    QuenfoldPtdAchievementCell* cell = first;
    if (i > 0) {
      engine::Node* copy = world ? world->Instantiate(*first->node(), parent) : nullptr;
      cell = copy ? copy->GetBehaviour<QuenfoldPtdAchievementCell>() : nullptr;
      // The list ends at the first failed copy. Tasks after it have no row, so AddAchievement will
      // ignore them.
      if (!cell) break;
      copy->SetName("Cell" + std::to_string(i));
      // One row under the other, from the top of the list down.
      copy->rect().anchoredPosition.y =
          first->node()->rect().anchoredPosition.y - static_cast<float>(i) * (kRowHeight + kRowGap);
    }
    const std::string& id = m_data[i].Id;
    // This sets only the string; the language and the visual-order flag follow in RefreshTexts
    // when a gameplay scene is entered.
    cell->InitCell(id, Localized(id));
    cell->Tick(Contains(achieved, id));
    m_cells.push_back(cell);
  }
  // With no tasks the template never becomes a row, and would otherwise show its authored content.
  if (m_data.empty()) first->node()->SetActive(false);
}

void QuenfoldPtdAchievement::SetUpScrolling() {
  QuenfoldPtdAchievementCell* first = m_templateCell.get();
  if (!first) return;
  engine::Node* content = first->node()->parent();
  const engine::Vec3 scale = node()->Root()->rect().localScale;
  m_scrollable = std::make_unique<vantrel::CScrollable>(
      &content->rect(), 1, engine::Vec2{0.0f, ScrollLimit(m_cells.size())}, engine::Vec2{scale.x, scale.y});
  m_scrollGestures = std::make_unique<vantrel::CGestureHandler>(*content);
  m_scrollGestures->SetDraggable();
  // The handlers below capture this raw pointer while m_scrollable owns the object. A new scroller
  // therefore needs new connections, which is why the old ones are cleared first.
  vantrel::CScrollable* scroller = m_scrollable.get();
  m_scrollConnections.clear();
  // A swipe is recognised only once the finger has travelled a little; the rows catch up with the
  // finger then, so they stay under it from where it went down.
  m_scrollConnections.push_back(
      m_scrollGestures->OnStartSwipeListeners.Connect([this, scroller](vantrel::SwipeEventData ev) {
        // The window may have been resized since start: screen pixels per canvas unit as they are now.
        const engine::Vec3 rootScale = node()->Root()->rect().localScale;
        scroller->m_rootScale = {rootScale.x, rootScale.y};
        scroller->OnBeginScroll();
        // The first step covers the whole way since the press: a finger that went down at y = 200
        // and is recognised at 215 moves the rows by 15 at once. Later steps add only their own
        // Delta.
        scroller->OnScroll(ev.Pos - ev.PressPos);
      }));
  m_scrollConnections.push_back(m_scrollGestures->OnSwipingListeners.Connect(
      [scroller](vantrel::SwipeEventData ev) { scroller->OnScroll(ev.Delta); }));
  m_scrollConnections.push_back(m_scrollGestures->OnEndSwipeListeners.Connect(
      [scroller](vantrel::SwipeEventData) { scroller->OnEndScroll(); }));
}

void QuenfoldPtdAchievement::BuildTweeners() {
  m_rewardTweener = std::make_unique<vantrel::CTweenChainer>(vantrel::TweenerType::Simultaneous);
  if (engine::Node* reward = m_groupReward.get()) m_rewardTweener->Add(reward, true);
  m_notifTweener = std::make_unique<vantrel::CTweenChainer>(vantrel::TweenerType::StepByStep);
  if (engine::Node* notif = m_notif.get()) m_notifTweener->Add(notif, false);
  m_viewTweener = std::make_unique<vantrel::CTweenChainer>(vantrel::TweenerType::Simultaneous);
  if (engine::Node* view = m_view.get()) m_viewTweener->Add(view, true);
}

void QuenfoldPtdAchievement::UpdateSystem(float dt) {
  // There is no scroller without a row template, and no tweeners before StartSystem, so each is
  // checked.
  if (m_scrollable) m_scrollable->UpdateScroll(dt);
  if (m_rewardTweener) m_rewardTweener->Update(dt);
  if (m_notifTweener) m_notifTweener->Update(dt);
  if (m_viewTweener) m_viewTweener->Update(dt);
}

void QuenfoldPtdAchievement::OnChangeScene(int index) {
  // Registrations do not outlive a scene change: an observer that wants to hear of gifts in the
  // next scene has to register again after this call.
  m_giftObservers.clear();
  // The gift was shown in the scene it was earned in; the next scene starts without its pop-up.
  if (IsRewardShown()) ShowReward(false);
  // Scenes outside the build order (-1: development scenes started by name) carry no view: their
  // objects may sit where the badge is.
  const bool gameplay = index > 0;
  if (gameplay) {
    // Picks up a language chosen since the last gameplay scene, before the badge is shown again.
    RefreshTexts();
    // Roots added behind this one in the list would otherwise be drawn over the badge and take its
    // taps.
    BringRootToFront(*node());
  }
  node()->SetActive(gameplay);
}

// --- achievements ------------------------------------------------------------------------------------

void QuenfoldPtdAchievement::AddAchievement(const std::string& id) {
  QuenfoldPtdAchievementCell* row = nullptr;
  for (QuenfoldPtdAchievementCell* cell : m_cells)
    if (vantrel::StringExt::IsEqual(cell->Id, id)) {
      row = cell;
      break;
    }
  if (!row) {
    // Every task is meant to have a row; one without is a content mistake, and counting it would give
    // hearts for a task the child cannot see.
    if (!Contains(m_unknownIds, id)) {
      m_unknownIds.push_back(id);
      engine::Log::Warning("QuenfoldPtdAchievement: no task row carries the achievement \"" + id +
                           "\": ignored");
    }
    return;
  }
  // The row is ticked before the checks below, so it shows as done even when there is no persister
  // or the task was stored earlier.
  row->Tick(true);
  if (!m_persister) return;
  std::vector<std::string>& achieved = m_persister->Achievements();
  // A task counts once: reporting it again adds no heart, gives no gift and plays no notification.
  if (Contains(achieved, id)) return;
  achieved.push_back(id);
  // The list and the count grow together by one, which keeps the count within the range
  // CheckStoredHeart accepts at the next start.
  const int heart = m_persister->AchievementHeart() + 1;
  m_persister->SetAchievementHeart(heart);
  RenderHeart();
  if (heart % kHeartsPerGift == 0) GiveGiftFor(heart);
  Notify();
  // Saving comes last, so that one write covers the task, the heart count and any gift just given.
  Save();
}

void QuenfoldPtdAchievement::GiveGiftFor(int heart) {
  // Gifts are counted from 1: the first full set of kHeartsPerGift hearts gives k = 1 and
  // m_gifts[0], the second gives m_gifts[1].
  const size_t k = static_cast<size_t>(heart / kHeartsPerGift);
  if (k < 1 || k > m_gifts.size()) return;  // more gifts earned than there are: the hearts still count
  const vantrel::SpriteData& gift = m_gifts[k - 1];
  std::vector<std::string>& gifts = m_persister->Gifts();
  // A gift already held, for instance one listed twice in m_gifts, brings no pop-up and no call to
  // the observers.
  if (Contains(gifts, gift.m_id)) return;
  // Stored before the observers are called, so HasObtainedGift already answers true inside their
  // OnObtainedGift.
  gifts.push_back(gift.m_id);
  if (engine::Image* picture = m_imgReward.get()) {
    picture->sprite = gift.m_sprite;
    const engine::Vec2 natural = picture->NativeSize();
    const float larger = std::max(natural.x, natural.y);
    // Shrinks the picture in proportion until its longer side fits: one twice as long as
    // kRewardPictureSide gets a factor of 0.5. Smaller pictures keep their size, and a picture of
    // size zero gets 1 without a division.
    const float fit = larger > kRewardPictureSide ? kRewardPictureSide / larger : 1.0f;
    picture->node()->rect().sizeDelta = {natural.x * fit, natural.y * fit};
  }
  ShowReward(true);
  // A copy: an observer's reaction may register another observer.
  const std::vector<engine::Ref<vantrel::pretend::IAchievementGiftObserver>> observers = m_giftObservers;
  // Because the loop runs over the copy, an observer registered during it hears only of later
  // gifts. Each reference is resolved just before its call and skipped when null.
  for (const auto& ref : observers)
    if (vantrel::pretend::IAchievementGiftObserver* observer = ref.get()) observer->OnObtainedGift(gift.m_id);
}

void QuenfoldPtdAchievement::Notify() {
  // A notification still playing is not restarted by a second task; the text and the sound below
  // are still applied for it.
  if (m_notifTweener && !m_notifTweener->IsPlaying()) m_notifTweener->PlayExistingAll();
  if (engine::Text* text = m_txtNotif.get()) {
    // Localized shapes the string under this same language test, so the flag and the string agree.
    const bool shape = m_locale && vantrel::StringExt::IsEqual(m_locale->Lang(), kRightToLeftLanguage);
    text->text = Localized(kNotifTextId);
    text->visualOrder = shape;
  }
  if (m_sfxManager) m_sfxManager->PlaySound(kUnlockSound, 1);
}

bool QuenfoldPtdAchievement::HasObtainedGift(const std::string& id) const {
  return m_persister && !id.empty() && Contains(m_persister->Gifts(), id);
}

void QuenfoldPtdAchievement::AddGiftObserver(vantrel::pretend::IAchievementGiftObserver& observer) {
  engine::Ref<vantrel::pretend::IAchievementGiftObserver> ref(&observer);
  if (!ref) {
    engine::Log::Warning("QuenfoldPtdAchievement: a gift observer that is not on a node is not kept");
    return;
  }
  // Registering the same observer twice keeps one entry, so it is told of each gift once.
  for (const auto& known : m_giftObservers)
    if (known.get() == &observer) return;
  m_giftObservers.push_back(std::move(ref));
}

void QuenfoldPtdAchievement::Save() {
  if (!m_persister || !m_persisters) return;
  if (vantrel::IDataSerializer* serializer = m_persisters->Serializer()) m_persister->Save(*serializer);
}

// --- view --------------------------------------------------------------------------------------------

void QuenfoldPtdAchievement::RenderHeart() {
  const int heart = m_persister ? m_persister->AchievementHeart() : 0;
  // The remainder of a negative number is negative in C++, so adding kHeartsPerGift and reducing
  // again keeps the result from 0 up to one less than a full set. If a set were 5, 7 hearts would
  // show 2, and 10 would show 0: the row empties when a set is completed.
  const int filled = ((heart % kHeartsPerGift) + kHeartsPerGift) % kHeartsPerGift;
  for (size_t i = 0; i < m_hearts.size(); ++i)
    if (engine::Node* h = m_hearts[i].get()) h->SetActive(static_cast<int>(i) < filled);
  if (engine::Text* text = m_txtHeart.get())
    text->text = std::to_string(filled) + "/" + std::to_string(m_hearts.size());
}

void QuenfoldPtdAchievement::ShowReward(bool flag) {
  engine::Node* reward = m_groupReward.get();
  if (!reward) return;
  reward->SetActive(flag);
  if (!m_rewardTweener) return;
  // Hiding also brings a running tween to its end, so that a half-played pop-up is not left to
  // continue behind the hidden panel.
  if (flag)
    m_rewardTweener->PlayExistingTween(kShowRewardTween);
  else
    m_rewardTweener->FastForward();
}

void QuenfoldPtdAchievement::ToggleShow() {
  engine::Node* view = m_view.get();
  if (!view) return;
  const bool shown = !view->activeSelf();
  view->SetActive(shown);
  // The sheet unfolds as it opens; folded away it is gone at once, and opens from the start next time.
  if (m_viewTweener) {
    // Done when opening too, so that nothing left from an earlier play runs alongside the new
    // unfolding.
    m_viewTweener->FastForward();
    if (shown) m_viewTweener->PlayExistingTween(kUnfoldTween);
  }
  if (m_sfxManager) m_sfxManager->PlaySound(shown ? kPaperOpenSound : kPaperCloseSound, 1);
}

bool QuenfoldPtdAchievement::IsListShown() const {
  const engine::Node* view = m_view.get();
  return view && view->activeSelf();
}

bool QuenfoldPtdAchievement::IsRewardShown() const {
  const engine::Node* reward = m_groupReward.get();
  return reward && reward->activeSelf();
}

std::string QuenfoldPtdAchievement::Localized(const std::string& textId) const {
  // With no localization manager the text id itself is displayed.
  if (!m_locale) return textId;
  const std::string& text = m_locale->GetLocalizedText(textId);
  if (!vantrel::StringExt::IsEqual(m_locale->Lang(), kRightToLeftLanguage)) return text;
  // Shaped text belongs with visualOrder set to true, and Notify and RefreshTexts set that flag by
  // the same language test. A change to the test here has to be made there as well.
  return vantrel::RtlTextShaper::Shape(text, vantrel::RtlTextShaper::Direction::RightToLeft);
}

void QuenfoldPtdAchievement::RefreshTexts() {
  if (!m_locale) return;
  const bool shape = vantrel::StringExt::IsEqual(m_locale->Lang(), kRightToLeftLanguage);
  for (vantrel::ILocaleText* text : node()->GetBehavioursInChildren<vantrel::ILocaleText>(true)) {
    text->SetLocLanguage(m_locale->Lang(), shape);
    text->SetLocText(Localized(text->LocId()));
  }
  // The rows find their text by their own Id rather than by LocId, and they come after the general
  // pass so that their text wins if that pass touched the same element.
  for (QuenfoldPtdAchievementCell* cell : m_cells)
    cell->SetText(Localized(cell->Id), m_locale->Lang(), shape);
  if (engine::Text* notif = m_txtNotif.get()) {
    notif->text = Localized(kNotifTextId);
    notif->visualOrder = shape;
    notif->language = m_locale->Lang();
  }
}

}  // namespace quenfold::pretend
