// The bath's tasks, played headless on the real content with scripted touches: every task ticks its
// row and fills a heart, every third heart brings the next gift, whose object appears in the bath at
// once, in the menu on the next visit and in both after a restart. The screen is the reference canvas
// (640 x 1136), so a canvas position (x, y) is the screen point (320 + x, 568 + y).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/vantrel_engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui_elements.h"
#include "game/care/care_scene_app.h"
#include "game/shell/quenfold_ptd_achievement.h"
#include "pretend/core/ptd_object.h"
#include "tween/tween_chainer.h"
#include "ui/scrollable.h"

namespace caretest {
namespace {

using quenfold::pretend::QuenfoldPtdAchievement;

constexpr const char* kView = "VantrelEngine/Achievements";
const engine::Vec2 kBadge{-70, 490};
const engine::Vec2 kListClose{236, 310};
const engine::Vec2 kRewardTick{0, -202};

class Play : public SceneView {
 public:
  using SceneView::SceneView;

  QuenfoldPtdAchievement& System() {
    auto* s = vantrel::VantrelEngine::Instance()->GetSystem<QuenfoldPtdAchievement>();
    EXPECT_NE(s, nullptr);
    return *s;
  }
  bool Shown(const std::string& name) { return Obj(name)->ActiveInHierarchy(); }
  std::string Hearts() {
    return m_t.N(std::string(kView) + "/Badge/Count")->GetBehaviour<engine::Text>()->text;
  }
  int FilledHearts() {
    int n = 0;
    for (int i = 0; i < 3; ++i)
      n += m_t.N(std::string(kView) + "/Badge/Slot" + std::to_string(i) + "/Heart")->ActiveInHierarchy();
    return n;
  }
  std::vector<std::string> Ticked() {
    std::vector<std::string> out;
    for (const auto* cell : System().Cells())
      if (cell->IsTicked()) out.push_back(cell->Id);
    return out;
  }

  // Opens the task list and lets the sheet unfold.
  void OpenList() {
    Tap(kBadge);
    m_t.Frames(30);
  }
  void Tap(engine::Vec2 canvas) {
    m_t.input().Tap(m_t.Next(), Screen(canvas));
    m_t.RunInput(2);
  }
  void Drag(std::initializer_list<engine::Vec2> canvasPoints, int frames, int after = 3) {
    std::vector<engine::Vec2> points;
    for (engine::Vec2 p : canvasPoints) points.push_back(Screen(p));
    m_t.input().Drag(m_t.Next(), points, frames);
    m_t.RunInput(after);
  }
  void Hold(engine::Vec2 canvas, int frames) {
    m_t.input().Hold(m_t.Next(), Screen(canvas), frames);
    m_t.RunInput(2);
  }
  // Closes the gift pop-up with its tick once it has grown to its size.
  void CloseReward() {
    m_t.Frames(40);
    Tap(kRewardTick);
  }
};

TEST(BathAchievements, TheBathsTasksEarnBothGiftsWhichStayInTheBathAndTheMenuAfterARestart) {
  BathApp t;
  t.Start("bath");
  Play p(t);
  t.Frames(3);
  ASSERT_TRUE(t.N(kView)->ActiveInHierarchy());
  EXPECT_FALSE(p.System().IsListShown());
  EXPECT_EQ(p.System().Cells().size(), 6u);
  EXPECT_EQ(p.Hearts(), "0/3");
  EXPECT_FALSE(p.Shown("GiftFrog"));
  EXPECT_FALSE(p.Shown("GiftStarfish"));

  // The badge opens the list like a sheet of paper; its cross folds it away.
  p.OpenList();
  EXPECT_TRUE(p.System().IsListShown());
  EXPECT_EQ(t.Plays("paper_open"), 1u);
  EXPECT_TRUE(p.Ticked().empty());
  p.Tap(kListClose);
  EXPECT_FALSE(p.System().IsListShown());
  EXPECT_EQ(t.Plays("paper_close"), 1u);

  // --- first task: the duck squeaks. Its row is ticked, a heart fills, the notification slides in.
  p.Tap(p.At("Duck"));
  EXPECT_EQ(p.Ticked(), std::vector<std::string>{"ach_bath_duck"});
  EXPECT_EQ(p.Hearts(), "1/3");
  EXPECT_EQ(p.FilledHearts(), 1);
  EXPECT_EQ(t.Plays("unlock_achievement"), 1u);
  EXPECT_TRUE(p.System().NotifTweener()->IsPlaying());
  EXPECT_EQ(t.N(std::string(kView) + "/Notif/Text")->GetBehaviour<engine::Text>()->text,
            "You completed a task!");
  // A task done again changes nothing.
  t.Frames(20);
  p.Tap(p.At("Duck"));
  EXPECT_EQ(p.Hearts(), "1/3");
  EXPECT_EQ(t.Plays("unlock_achievement"), 1u);

  // --- the boat and the whale go into the water: the third heart brings the frog, in the bath at once.
  p.Drag({p.At("Boat"), {-150, 100}, {-120, -150}}, 30);
  EXPECT_EQ(p.Hearts(), "2/3");
  EXPECT_FALSE(p.System().IsRewardShown());
  p.Drag({p.At("Whale"), {100, 100}, {110, -150}}, 30);
  EXPECT_EQ(p.Hearts(), "0/3");
  EXPECT_EQ(p.FilledHearts(), 0);
  EXPECT_TRUE(p.System().IsRewardShown());
  EXPECT_EQ(t.N(std::string(kView) + "/Reward/Card/GiftHolder/Gift")->GetBehaviour<engine::Image>()->sprite,
            "sprites/achievements/gift_frog");
  EXPECT_TRUE(p.System().HasObtainedGift("gift_frog"));
  EXPECT_TRUE(p.Shown("GiftFrog"));
  // It announced itself: its unlocked event hops it.
  EXPECT_TRUE(
      p.Obj("GiftFrog")->GetBehaviour<vantrel::pretend::PtdObject>()->Tweener()->IsTweenPlaying("tw_hop"));
  EXPECT_FALSE(p.Shown("GiftStarfish"));
  p.CloseReward();
  EXPECT_FALSE(p.System().IsRewardShown());

  // --- ten bubbles from the bottle, the shower, and the sponge scrubbing the bear: the starfish.
  p.Hold(p.At("SoapBottle"), 180);
  EXPECT_EQ(p.Hearts(), "1/3");
  p.Hold(p.At("Shower"), 90);
  t.Frames(60);
  EXPECT_EQ(p.Hearts(), "2/3");
  p.Drag(
      {p.At("Sponge"), {90, 40}, {0, 120}, {-60, 80}, {40, 20}, {-40, -20}, {60, 100}, {-20, 150}, {30, 60}},
      120, 40);
  EXPECT_EQ(p.Ticked().size(), 6u);
  EXPECT_TRUE(p.System().IsRewardShown());
  EXPECT_TRUE(p.Shown("GiftStarfish"));

  // --- the back key leaves with the pop-up still up: it does not follow into the next scene (the
  // map). Back again, out of the front door: the menu shows both gifts and no task view.
  t.input().Press(t.Next(), engine::Key::Back);
  t.RunInput(2);
  ASSERT_EQ(t.app().scenes().activeScene(), "map");
  EXPECT_FALSE(p.System().IsRewardShown());
  t.input().Press(t.Next(), engine::Key::Back);
  t.RunInput(2);
  ASSERT_EQ(t.app().scenes().activeScene(), "menu");
  EXPECT_FALSE(p.System().IsRewardShown());
  EXPECT_FALSE(t.N(kView)->ActiveInHierarchy());
  EXPECT_TRUE(t.N("Canvas/GiftFrog")->ActiveInHierarchy());
  EXPECT_TRUE(t.N("Canvas/GiftStarfish")->ActiveInHierarchy());

  // --- after a restart: the gifts are in the bath from the start, every row ticked.
  t.Stop();
  t.Start("bath");
  EXPECT_TRUE(p.Shown("GiftFrog"));
  EXPECT_TRUE(p.Shown("GiftStarfish"));
  EXPECT_EQ(p.Ticked().size(), 6u);
  EXPECT_EQ(p.Hearts(), "0/3");
  EXPECT_FALSE(p.System().IsRewardShown());
  // An unlocked object announces itself at the start of every visit.
  EXPECT_TRUE(
      p.Obj("GiftFrog")->GetBehaviour<vantrel::pretend::PtdObject>()->Tweener()->IsTweenPlaying("tw_hop"));
  t.Stop();
  t.Start("menu");
  EXPECT_TRUE(t.N("Canvas/GiftFrog")->ActiveInHierarchy());
}

// A damaged save file is set aside and the game starts afresh; a heart count the stored tasks cannot
// explain is replaced by their number, with a warning.
TEST(BathAchievements, ADamagedOrImpossibleRecordStartsFromWhatCanBeTrusted) {
  {
    BathApp t;
    t.WriteData("ptddata.txt", "{\"m_achievements\": {\"Achieved\": [\"ach_bath_duck\"");
    engine::LogCapture log;
    t.Start("bath");
    Play p(t);
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_EQ(p.Hearts(), "0/3");
    EXPECT_TRUE(p.Ticked().empty());
    EXPECT_GE(t.DataFiles().size(), 2u) << "the damaged file is kept beside the new one";
    p.System().AddAchievement("ach_bath_duck");
    EXPECT_EQ(p.Hearts(), "1/3");
  }
  for (const char* heart : {"-4", "2147483647"}) {
    SCOPED_TRACE(heart);
    BathApp t;
    t.WriteData("ptddata.txt", std::string("{\"m_achievements\": {\"Achieved\": [\"ach_bath_duck\", "
                                           "\"ach_bath_boat\"], \"Gifts\": [], \"Heart\": ") +
                                   heart + "}}");
    engine::LogCapture log;
    t.Start("bath");
    Play p(t);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "heart count"));
    EXPECT_EQ(p.Hearts(), "2/3");
    p.System().AddAchievement("ach_bath_whale");
    EXPECT_TRUE(p.System().HasObtainedGift("gift_frog"));
  }
}

TEST(BathAchievements, TheMenuShowsNoGiftBeforeItIsEarned) {
  BathApp t;
  t.Start("menu");
  EXPECT_FALSE(t.N("Canvas/GiftFrog")->ActiveInHierarchy());
  EXPECT_FALSE(t.N("Canvas/GiftStarfish")->ActiveInHierarchy());
  EXPECT_FALSE(t.N(kView)->ActiveInHierarchy());
}

// A task that takes several events counts them in one visit and is reported on the last one.
TEST(BathAchievements, TenBubblesAreNeededForTheBubbleTask) {
  BathApp t;
  t.Start("bath");
  Play p(t);
  auto* bottle = p.Obj("SoapBottle")->GetBehaviour<vantrel::pretend::PtdObject>();
  for (int i = 0; i < 9; ++i)
    t.Controller()->BroadcastEvent(bottle, vantrel::pretend::BaseSenderEv("bottle", "ev_bubble"));
  EXPECT_TRUE(p.Ticked().empty());
  t.Controller()->BroadcastEvent(bottle, vantrel::pretend::BaseSenderEv("bottle", "ev_bubble"));
  EXPECT_EQ(p.Ticked(), std::vector<std::string>{"ach_bath_bubbles"});
  EXPECT_EQ(p.Hearts(), "1/3");
}

TEST(BathAchievements, AnIdNoRowCarriesIsIgnoredWithOneWarning) {
  BathApp t;
  t.Start("bath");
  Play p(t);
  engine::LogCapture log;
  p.System().AddAchievement("ach_nowhere");
  p.System().AddAchievement("ach_nowhere");
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ach_nowhere"));
  EXPECT_EQ(p.Hearts(), "0/3");
  EXPECT_EQ(t.Plays("unlock_achievement"), 0u);
}

// A reported id ticks the row whatever its letter case; the stored list compares exactly, so the same
// task in another case counts once more.
TEST(BathAchievements, LetterCaseTicksTheRowButCountsAsAnotherTask) {
  BathApp t;
  t.Start("bath");
  Play p(t);
  p.System().AddAchievement("ACH_BATH_DUCK");
  EXPECT_EQ(p.Ticked(), std::vector<std::string>{"ach_bath_duck"});
  EXPECT_EQ(p.Hearts(), "1/3");
  p.System().AddAchievement("ach_bath_duck");
  EXPECT_EQ(p.Hearts(), "2/3");
  p.System().AddAchievement("ach_bath_duck");
  EXPECT_EQ(p.Hearts(), "2/3");
}

// More thirds of hearts than gifts: the hearts and the notification go on, no gift is given.
TEST(BathAchievements, WithoutAGiftLeftTheHeartsStillCount) {
  BathApp t;
  t.Start("bath");
  Play p(t);
  p.System().m_gifts.resize(1);
  for (const char* id : {"ach_bath_duck", "ach_bath_boat", "ach_bath_whale"}) p.System().AddAchievement(id);
  ASSERT_TRUE(p.System().IsRewardShown());
  p.System().ShowReward(false);
  for (const char* id : {"ach_bath_scrub", "ach_bath_rinse", "ach_bath_bubbles"}) {
    t.Frames(200);  // the notification from before has gone
    p.System().AddAchievement(id);
    EXPECT_TRUE(p.System().NotifTweener()->IsPlaying()) << id;
  }
  EXPECT_EQ(p.Hearts(), "0/3");
  EXPECT_FALSE(p.System().IsRewardShown());
  EXPECT_FALSE(p.System().HasObtainedGift("gift_starfish"));
  EXPECT_FALSE(p.Shown("GiftStarfish"));
}

// Three rows and a half are visible: a drag scrolls the rows no further than brings the last row to
// the bottom of the list, and back no further than the first row's place.
TEST(BathAchievements, TheTaskListScrollsWithinItsRows) {
  EXPECT_FLOAT_EQ(QuenfoldPtdAchievement::ScrollLimit(6), 3 * 116.0f + 3 * 5.0f - 58.0f);
  EXPECT_FLOAT_EQ(QuenfoldPtdAchievement::ScrollLimit(3), 0.0f);
  EXPECT_FLOAT_EQ(QuenfoldPtdAchievement::ScrollLimit(1), 0.0f);

  BathApp t;
  t.Start("bath");
  Play p(t);
  p.OpenList();
  ASSERT_TRUE(p.System().IsListShown());
  const engine::RectTransform& rows = t.N(std::string(kView) + "/View/Paper/List/Rows")->rect();
  const float limit = QuenfoldPtdAchievement::ScrollLimit(6);
  // Up by far more than the rows are tall, then the glide comes to rest at the limit.
  p.Drag({{0, -200}, {0, 0}, {0, 160}}, 12, 120);
  EXPECT_NEAR(rows.anchoredPosition.y, limit, 0.01f);
  EXPECT_FALSE(p.System().Scroller()->IsScrolling());
  // A short way down moves by about as far as the finger went.
  p.Drag({{0, 100}, {0, 0}}, 20, 0);
  EXPECT_NEAR(rows.anchoredPosition.y, limit - 100.0f, 25.0f);
  // Far down: back at the first row.
  p.Drag({{0, 160}, {0, -60}, {0, -220}}, 12, 120);
  EXPECT_NEAR(rows.anchoredPosition.y, 0.0f, 0.01f);
}

}  // namespace
}  // namespace caretest
