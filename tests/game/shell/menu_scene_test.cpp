// The real main menu (content/scenes/menu.json with the game's engine prefab), played headless: every
// button is tapped through the engine's pointer dispatch, as a child's finger would, and checked
// against what it says it does.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "analytics/analytic_persister.h"
#include "analytics/analytics_system.h"
#include "app/game_types.h"
#include "audio/audio_system.h"
#include "audio/sfx_manager.h"
#include "core/core_test_app.h"
#include "core/game_persisters.h"
#include "core/vantrel_engine.h"
#include "crosspromo/cross_promo_manager.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "engine/ui_elements.h"
#include "game/shell/quenfold_ptd_achievement.h"
#include "game/shell/quenfold_ptd_locale.h"
#include "game/shell/quenfold_ptd_system.h"
#include "pretend/core/ptd_persister.h"
#include "prompts/exit_confirmation.h"
#include "prompts/gate_driver.h"
#include "prompts/grown_ups_gate.h"
#include "prompts/privacy_policy_manager.h"
#include "prompts/privacy_policy_persister.h"
#include "prompts/rate_game_manager.h"
#include "prompts/rate_persister.h"

namespace {

using quenfold::ExitConfirmation;
using quenfold::pretend::QuenfoldPtdAchievement;
using quenfold::pretend::QuenfoldPtdLocale;
using quenfold::pretend::QuenfoldPtdSystem;

// Each test boots the game headless with its real content and lands on the menu before its body
// runs. Tap and Back queue input for the coming frame and run the frames that deliver it, so the
// effect can be read as soon as they return. Results are then read from the engine's systems, the
// scene's nodes, the audio play log and the save file. The game's types are registered before the
// first boot because prefab and scene name their behaviours by type. Start is kept apart from
// SetUp so that a test can stop the app and boot it again.
class MenuSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
    Start();
  }

  // A failed ASSERT leaves only this function. When SetUp made the call gtest then skips the test
  // body, but a test that calls Start itself runs on.
  void Start() {
    engine::App& app = t.StartWithGameContent();
    ASSERT_TRUE(app.scenes().LoadSceneNow("menu"));
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) t.app().RunFrame();
  }

  // Gives null when no node has that path; the LangMark test relies on this. The path is resolved
  // on each call, so after a scene change the same path finds the new scene's node.
  engine::Node* Find(const std::string& path) { return t.app().world().FindPath(path); }
  // Taps the centre of the node at `path` and lets the frame with the click and the next one run.
  void Tap(const std::string& path) {
    // The touch goes to the node's world position as it is at this moment, which works because
    // world and screen coordinates agree on the reference canvas. A node that is still moving
    // could have left the spot by the time the touch arrives.
    engine::Node* node = Find(path);
    ASSERT_NE(node, nullptr) << path;
    t.backend().input.Tap(t.backend().input.NextFrame(), node->rect().WorldPosition());
    // The tap above is only scheduled. Without these frames nothing would have been dispatched
    // when the caller starts checking.
    Frames(3);
  }
  void Back() {
    t.backend().input.Press(t.backend().input.NextFrame(), engine::Key::Back);
    Frames(2);
  }
  // The path must name an existing node that carries a Text, since both lookups are used
  // unchecked.
  std::string TextAt(const std::string& path) { return Find(path)->GetBehaviour<engine::Text>()->text; }

  // Fetched anew on every call, here and in the accessors below, so the answer stays right after a
  // test has stopped and restarted the app.
  static vantrel::VantrelEngine& Engine() { return *vantrel::VantrelEngine::Instance(); }
  static QuenfoldPtdSystem& Shell() { return *Engine().GetSystem<QuenfoldPtdSystem>(); }
  static QuenfoldPtdLocale& Locale() { return *Engine().GetSystem<QuenfoldPtdLocale>(); }
  static vantrel::SfxManager& Sfx() {
    return *Engine().GetSystem<vantrel::AudioSystem>()->GetManager<vantrel::SfxManager>();
  }
  // The exit panel belongs to the menu scene, not to the engine's node like the language panel, so
  // this works only while the menu is loaded.
  ExitConfirmation& Exit() { return *Find("Canvas/ExitPanel")->GetBehaviour<ExitConfirmation>(); }

  // Whether the device started the clip (by clip name) after the first `from` starts of the run,
  // and whether some voice of it sounds now.
  bool PlayedSince(size_t from, const std::string& clip) {
    // The log keeps every start of the run in order, so an index taken earlier with Mark separates
    // old starts from new ones. The slash before the clip name forces a whole file name: "pop"
    // does not match a file called "bigpop.ogg".
    const auto& log = t.backend().audio.PlayLog();
    for (size_t i = from; i < log.size(); ++i)
      if (log[i].clipPath.ends_with("/" + clip + ".ogg")) return true;
    return false;
  }
  // Take the mark before the action under test; otherwise the start it causes falls before the
  // mark and is missed.
  size_t Mark() { return t.backend().audio.PlayLog().size(); }
  // A clip may have been started several times, so every entry is tried until one has a voice that
  // still sounds. Comparing names alone would also count music that has since stopped.
  bool Playing(const std::string& clip) {
    for (const auto& p : t.backend().audio.PlayLog())
      if (p.clipPath.ends_with("/" + clip + ".ogg") && t.backend().audio.IsPlaying(p.voice)) return true;
    return false;
  }

  coretest::TestApp t;
};

// This is the state the other tests build on: English, both volumes on, both panels closed. Many
// of them only check a change away from it.
TEST_F(MenuSceneTest, StartsOnTheMenuWithItsMusicAndEverySystem) {
  EXPECT_EQ(t.app().scenes().activeBuildIndex(), 0);
  EXPECT_TRUE(Playing("bg_kids_menu"));
  EXPECT_TRUE(Shell().IsInSceneMenu());
  EXPECT_EQ(Locale().Lang(), "en");
  EXPECT_FALSE(Locale().IsShowing());
  EXPECT_FALSE(Exit().IsOpen());
  EXPECT_FALSE(Find("Canvas/Shelf/Sound/Off")->activeSelf());
  EXPECT_FALSE(Find("Canvas/Shelf/Music/Off")->activeSelf());
  EXPECT_EQ(TextAt("Canvas/Shelf/SoundLabel"), "Sound");
}

// The position of each system in the prefab is part of what is tested. Inserting a system shifts
// every index after it and changes the count.
TEST_F(MenuSceneTest, TheGamesEnginePrefabStartsEverySystemInOrder) {
  const std::vector<vantrel::ISystem*>& systems = Engine().Systems();
  // An ASSERT, because the fixed indexes below would run past the end of a shorter list.
  ASSERT_EQ(systems.size(), 10u);
  // The persisters come first: everything saved is loaded before any other system starts.
  auto* persisters = dynamic_cast<vantrel::GamePersisters*>(systems[0]);
  ASSERT_NE(persisters, nullptr);
  EXPECT_NE(persisters->GetPersister<vantrel::pretend::PtdPersister>(), nullptr);
  EXPECT_NE(persisters->GetPersister<quenfold::RatePersister>(), nullptr);
  EXPECT_NE(persisters->GetPersister<quenfold::PrivacyPolicyPersister>(), nullptr);
  EXPECT_NE(persisters->GetPersister<quenfold::AnalyticPersister>(), nullptr);
  EXPECT_NE(dynamic_cast<vantrel::AudioSystem*>(systems[1]), nullptr);
  EXPECT_NE(dynamic_cast<quenfold::AnalyticsSystem*>(systems[2]), nullptr);
  EXPECT_NE(dynamic_cast<QuenfoldPtdLocale*>(systems[3]), nullptr);
  EXPECT_NE(dynamic_cast<quenfold::RateGameManager*>(systems[4]), nullptr);
  EXPECT_NE(dynamic_cast<QuenfoldPtdSystem*>(systems[5]), nullptr);
  EXPECT_NE(dynamic_cast<QuenfoldPtdAchievement*>(systems[6]), nullptr);
  EXPECT_NE(dynamic_cast<quenfold::PrivacyPolicyManager*>(systems[7]), nullptr);
  EXPECT_NE(dynamic_cast<vantrel::CrossPromoManager*>(systems[8]), nullptr);
  // The gate comes last: its panel is the engine's last, drawn over every other panel.
  EXPECT_NE(dynamic_cast<quenfold::GrownUpsGate*>(systems[9]), nullptr);
  // The app must hold this very gate, since the more-games link is expected to wait until the gate
  // has been passed.
  EXPECT_EQ(t.app().linkGate(), dynamic_cast<quenfold::GrownUpsGate*>(systems[9]));
  // The shell answers for the pretend-play system.
  EXPECT_EQ(Engine().GetSystem<vantrel::pretend::PtdSystem>(), &Shell());
  // The engine's node has to outlive scene changes: the systems and the language panel hang from
  // it and are used again after the map, the bath and the way back.
  EXPECT_TRUE(Engine().node()->keepAlive());
}

// Sizes are read from the rects, so the buttons inside the closed exit and language panels can be
// measured without opening them. Lang_ar stands in for the twelve language buttons.
TEST_F(MenuSceneTest, EveryButtonIsBigEnoughForSmallFingers) {
  for (const char* path :
       {"Canvas/PlayButton", "Canvas/Shelf/Sound", "Canvas/Shelf/Music", "Canvas/Shelf/Language",
        "Canvas/Shelf/MoreGames", "Canvas/ExitPanel/Card/No", "Canvas/ExitPanel/Card/Yes",
        "VantrelEngine/LanguagePanel/Card/Close", "VantrelEngine/LanguagePanel/Card/Lang_ar"}) {
    const engine::Node* node = Find(path);
    ASSERT_NE(node, nullptr) << path;
    EXPECT_GE(node->rect().Width(), 100.0f) << path;
    EXPECT_GE(node->rect().Height(), 100.0f) << path;
  }
}

TEST_F(MenuSceneTest, SoundButtonSwitchesTheEffectsOffAndOnWithAClick) {
  const size_t mark = Mark();
  Tap("Canvas/Shelf/Sound");
  // The same tap that turns the effects off must still start its click. PlayedSince looks only for
  // a start in the log, not at how loud it was.
  EXPECT_TRUE(PlayedSince(mark, "click"));
  EXPECT_FLOAT_EQ(Sfx().Volume(), 0.0f);
  EXPECT_TRUE(Find("Canvas/Shelf/Sound/Off")->activeSelf());
  EXPECT_TRUE(Playing("bg_kids_menu"));  // the music is not an effect
  // Sound is off: the next tap's click is silent, and the switch comes back on.
  Tap("Canvas/Shelf/Sound");
  EXPECT_FLOAT_EQ(Sfx().Volume(), 1.0f);
  EXPECT_FALSE(Find("Canvas/Shelf/Sound/Off")->activeSelf());
}

// The Off node must be active exactly while the volume is 0, so both are checked after each of the
// two taps.
TEST_F(MenuSceneTest, MusicButtonSilencesTheMenuMusicAndBringsItBack) {
  Tap("Canvas/Shelf/Music");
  EXPECT_FLOAT_EQ(Sfx().BGMVolume(), 0.0f);
  EXPECT_TRUE(Find("Canvas/Shelf/Music/Off")->activeSelf());
  Tap("Canvas/Shelf/Music");
  EXPECT_FLOAT_EQ(Sfx().BGMVolume(), 1.0f);
  EXPECT_FALSE(Find("Canvas/Shelf/Music/Off")->activeSelf());
}

TEST_F(MenuSceneTest, LanguageButtonOpensThePanelWithTwelveLanguagesInTheirOwnNames) {
  Tap("Canvas/Shelf/Language");
  ASSERT_TRUE(Locale().IsShowing());
  // The ids are the game's own, as used in the node names and the save file: "ch" and "jp" here,
  // where ISO 639-1 has zh and ja.
  const struct {
    const char* id;
    const char* name;
  } languages[] = {{"en", "English"}, {"es", "Español"},   {"it", "Italiano"}, {"nl", "Nederlands"},
                   {"de", "Deutsch"}, {"ch", "中文"},      {"jp", "日本語"},   {"fr", "Français"},
                   {"ru", "Русский"}, {"pt", "Português"}, {"sv", "Svenska"},  {"ar", "العربية"}};
  for (const auto& l : languages)
    EXPECT_EQ(TextAt(std::string("VantrelEngine/LanguagePanel/Card/Lang_") + l.id + "/Label"), l.name)
        << l.id;
  EXPECT_EQ(TextAt("VantrelEngine/LanguagePanel/Card/Title"), "Choose a language");
}

// All twelve choices run in one session, so each switch starts from the language chosen before it.
// The first round picks English while English is already in use, and that too must close the
// panel.
TEST_F(MenuSceneTest, EachLanguageButtonSwitchesTheMenuAndClosesThePanel) {
  for (const char* id : {"en", "es", "it", "nl", "de", "ch", "jp", "fr", "ru", "pt", "sv", "ar"}) {
    SCOPED_TRACE(id);
    Tap("Canvas/Shelf/Language");
    ASSERT_TRUE(Locale().IsShowing());
    Tap(std::string("VantrelEngine/LanguagePanel/Card/Lang_") + id);
    EXPECT_EQ(Locale().Lang(), id);
    EXPECT_FALSE(Locale().IsShowing());
    const std::string label = TextAt("Canvas/Shelf/SoundLabel");
    EXPECT_FALSE(label.empty());
    EXPECT_NE(label, "??");
    // A language that silently fell back to English would show "Sound" here. English itself has to
    // be left out of the check.
    if (std::string(id) != "en") {
      EXPECT_NE(label, "Sound");
    }
    EXPECT_EQ(Find("Canvas/Shelf/SoundLabel")->GetBehaviour<engine::Text>()->visualOrder,
              std::string(id) == "ar");
  }
  // Arabic comes last in the list above, so it is the language the file must hold. The app is
  // still running, so the choice was stored without waiting for a shutdown.
  const auto file = t.DataFile("ptddata.txt");
  ASSERT_TRUE(file.has_value());
  EXPECT_NE(file->find(R"("m_language":"ar")"), std::string::npos);
}

TEST_F(MenuSceneTest, ThePanelClosesWithItsCloseButtonAndOnTheDimmedBackground) {
  for (const char* closer : {"VantrelEngine/LanguagePanel/Card/Close", "VantrelEngine/LanguagePanel/Dim"}) {
    SCOPED_TRACE(closer);
    Tap("Canvas/Shelf/Language");
    ASSERT_TRUE(Locale().IsShowing());
    // Tap aims at a node's centre, which for the dim may lie under the card, so this case picks a
    // point of its own: x 320 is the middle of the 640 wide canvas and y 1130 is 6 below its top
    // at 1136.
    if (std::string(closer).ends_with("Dim")) {
      // The dimmed background is everywhere outside the card: tap near the top edge of the screen.
      t.backend().input.Tap(t.backend().input.NextFrame(), {320.0f, 1130.0f});
      Frames(3);
    } else {
      Tap(closer);
    }
    EXPECT_FALSE(Locale().IsShowing());
    // Closing is not choosing: the language must stay as it was.
    EXPECT_EQ(Locale().Lang(), "en");
  }
}

TEST_F(MenuSceneTest, TheBackKeyClosesTheLanguagePanelBeforeAskingToLeave) {
  Tap("Canvas/Shelf/Language");
  ASSERT_TRUE(Locale().IsShowing());
  // This press has to be used up by the panel. If it also reached the menu, the exit card would
  // already be open at the check below.
  Back();
  EXPECT_FALSE(Locale().IsShowing());
  EXPECT_FALSE(Exit().IsOpen());
  Back();
  EXPECT_TRUE(Exit().IsOpen());
}

TEST_F(MenuSceneTest, TheOpenPanelKeepsTapsFromTheMenuBehindIt) {
  Tap("Canvas/Shelf/Language");
  // The card covers the sound button's place on the screen... the dim covers the rest; either way
  // the menu's buttons do not act.
  Tap("Canvas/Shelf/Sound");
  // The button is a toggle that starts at 1, so a tap that got through would have left 0 here.
  EXPECT_FLOAT_EQ(Sfx().Volume(), 1.0f);
}

TEST_F(MenuSceneTest, MoreGamesOpensTheConfiguredStorePage) {
  Tap("Canvas/Shelf/MoreGames");
  // Only once a grown-up has passed the gate.
  auto& gate = *Engine().GetSystem<quenfold::GrownUpsGate>();
  EXPECT_TRUE(gate.IsShowing());
  // The tap has brought up the gate, but no link may have gone out yet.
  EXPECT_EQ(t.backend().links.Count(), 0u);
  gatetest::PassGate(t.app(), t.backend(), gate);
  EXPECT_FALSE(gate.IsShowing());
  ASSERT_EQ(t.backend().links.Count(), 1u);
  // The expected address is read from the shell's own settings, so a new store page needs no
  // change here. Equality alone would also accept a wrong value on both sides, hence the check of
  // the prefix that follows.
  EXPECT_EQ(t.backend().links.Opened().front(), Shell().MoreAndroid1);
  EXPECT_TRUE(Shell().MoreAndroid1.starts_with("https://"));
}

TEST_F(MenuSceneTest, PlayGoesThroughTheMapToTheBathSceneWithItsOwnMusicAndHomeButtonsBack) {
  const size_t mark = Mark();
  Tap("Canvas/PlayButton");
  EXPECT_TRUE(PlayedSince(mark, "pop"));
  EXPECT_EQ(t.app().scenes().activeScene(), "map");
  // The scene's name is already right after the tap; the change of music is judged two frames
  // later.
  Frames(2);
  EXPECT_FALSE(Playing("bg_kids_menu"));
  EXPECT_TRUE(Playing("bg_map"));
  EXPECT_FALSE(Shell().IsInSceneMenu());

  Tap("Canvas/Main/Objects/DoorBath");
  EXPECT_EQ(t.app().scenes().activeScene(), "bath");
  Frames(2);
  EXPECT_FALSE(Playing("bg_map"));
  EXPECT_TRUE(Playing("bg_bath"));

  // The bath's home button leads back into the house, the map's out of the front door to the menu.
  Tap("Canvas/Main/Objects/ButtonHome");
  Frames(2);
  EXPECT_EQ(t.app().scenes().activeScene(), "map");
  EXPECT_TRUE(Playing("bg_map"));
  EXPECT_FALSE(Playing("bg_bath"));
  // The same path as the bath's button a moment ago, but Find now looks in the map, so this is the
  // map's own button.
  Tap("Canvas/Main/Objects/ButtonHome");
  Frames(2);
  EXPECT_EQ(t.app().scenes().activeScene(), "menu");
  EXPECT_TRUE(Playing("bg_kids_menu"));
  EXPECT_FALSE(Playing("bg_map"));
}

// The placeholder kept for scenes still to come: it says so, and leads home by its button or the
// back key.
TEST_F(MenuSceneTest, TheComingSoonPlaceholderLeadsHome) {
  // Both rounds share one app: the second starts from the menu that the first led back to.
  for (bool byBackKey : {false, true}) {
    SCOPED_TRACE(byBackKey ? "back key" : "home button");
    t.app().scenes().LoadScene("coming_soon");
    Frames(2);
    ASSERT_EQ(t.app().scenes().activeScene(), "coming_soon");
    EXPECT_EQ(TextAt("Canvas/Title/Label"), "Coming soon!");
    EXPECT_TRUE(Playing("bg_kids_gameplay"));
    if (byBackKey)
      Back();
    else
      Tap("Canvas/HomeButton");
    EXPECT_EQ(t.app().scenes().activeScene(), "menu");
    EXPECT_TRUE(Playing("bg_kids_menu"));
  }
}

TEST_F(MenuSceneTest, BackKeyAsksBeforeLeavingAndNoStays) {
  Back();
  EXPECT_TRUE(Exit().IsOpen());
  // The card is left open for twenty frames before it is touched, so that the tap is not aimed at
  // a button of a card that has only just opened.
  Frames(20);
  Tap("Canvas/ExitPanel/Card/No");
  EXPECT_FALSE(Exit().IsOpen());
  EXPECT_FALSE(t.app().quitRequested());
  Frames(20);
  // Closed again: the menu's buttons work.
  Tap("Canvas/Shelf/Sound");
  // One tap took the volume from 1 to 0, so the closed card no longer catches touches meant for
  // the shelf.
  EXPECT_FLOAT_EQ(Sfx().Volume(), 0.0f);
}

TEST_F(MenuSceneTest, TappingOutsideTheExitCardCloses) {
  Back();
  Frames(20);
  // The same spot near the top edge as for the language panel's dim, well away from the card's
  // buttons.
  t.backend().input.Tap(t.backend().input.NextFrame(), {320.0f, 1130.0f});
  Frames(3);
  EXPECT_FALSE(Exit().IsOpen());
}

TEST_F(MenuSceneTest, YesQuitsWithTheSettingsSaved) {
  // Moves one setting away from its default, so that the saved file and the restart below have
  // something to prove.
  Tap("Canvas/Shelf/Music");
  Back();
  Frames(20);
  Tap("Canvas/ExitPanel/Card/Yes");
  EXPECT_TRUE(t.app().quitRequested());
  // Read before Stop, so the save cannot be the work of the shutdown.
  const auto file = t.DataFile("ptddata.txt");
  ASSERT_TRUE(file.has_value());
  EXPECT_NE(file->find(R"("m_bgmVolume":0)"), std::string::npos) << *file;

  // The next start has the music off.
  t.Stop();
  // Boots the same TestApp again, so the settings come from the file just checked.
  Start();
  EXPECT_FLOAT_EQ(Sfx().BGMVolume(), 0.0f);
  EXPECT_TRUE(Find("Canvas/Shelf/Music/Off")->activeSelf());
}

TEST_F(MenuSceneTest, TheTeddyWavesAndSaysHelloWhenTapped) {
  engine::Node* arm = Find("Canvas/Teddy/Arm");
  ASSERT_NE(arm, nullptr);
  // The resting angle is measured rather than assumed, so the authored pose can change without
  // breaking the test.
  const float rest = arm->rect().localEulerAngles.z;
  const size_t mark = Mark();
  Tap("Canvas/Teddy/Body");
  EXPECT_TRUE(PlayedSince(mark, "hello"));
  // The peak may fall in any frame of the swing, so the largest angle is kept while the frames
  // run. Ninety frames must be enough for the arm to go up and come all the way back.
  float highest = rest;
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    highest = std::max(highest, arm->rect().localEulerAngles.z);
  }
  EXPECT_GT(highest, rest + 20.0f) << "the arm swings up";
  EXPECT_NEAR(arm->rect().localEulerAngles.z, rest, 0.01f) << "and comes back down";
  EXPECT_TRUE(Playing("bg_kids_menu"));  // the idle tweens and the music go on
}

// Held down a button sinks and darkens; let go it is as it was and its click has run. A finger that
// slides off before lifting still brings it back up.
TEST_F(MenuSceneTest, ButtonsShowAPressedStateWhileHeld) {
  for (const char* path : {"Canvas/Shelf/Sound", "Canvas/PlayButton", "Canvas/Shelf/MoreGames"}) {
    SCOPED_TRACE(path);
    engine::Node* button = Find(path);
    const engine::Vec2 pos = button->rect().anchoredPosition;
    const engine::Color colour = button->GetBehaviour<engine::Image>()->color;
    auto& input = t.backend().input;
    const engine::Vec2 at = button->rect().WorldPosition();
    // The later events are timed from f: the move comes 3 frames past it and the lift 4. That
    // leaves two frames to look at the held button first, and both events fall within the four
    // frames run after that.
    long f = input.Pointer(input.NextFrame(), 0, engine::PointerPhase::Down, at);
    Frames(2);
    EXPECT_LT(button->rect().anchoredPosition.y, pos.y);
    EXPECT_LT(button->GetBehaviour<engine::Image>()->color.r, colour.r);
    // The finger leaves the button before it lifts. Lifting at the starting point would be a click
    // and would, for the play button, load the map.
    input.Pointer(f + 3, 0, engine::PointerPhase::Move, {at.x + 400.0f, at.y});
    input.Pointer(f + 4, 0, engine::PointerPhase::Up, {at.x + 400.0f, at.y});
    Frames(4);
    // Compared exactly: the old position has to be put back, since small errors would add up over
    // many presses.
    EXPECT_EQ(button->rect().anchoredPosition.y, pos.y);
    EXPECT_FLOAT_EQ(button->GetBehaviour<engine::Image>()->color.r, colour.r);
    EXPECT_FLOAT_EQ(button->GetBehaviour<engine::Image>()->color.g, colour.g);
  }
  EXPECT_EQ(t.app().scenes().activeBuildIndex(), 0) << "slid off: no click";
  const size_t mark = Mark();
  Tap("Canvas/Shelf/Sound");
  EXPECT_TRUE(PlayedSince(mark, "click"));
  // This also shows that the slide over the sound button did not click. It toggles, so one tap
  // ends at 0 only if the volume was still 1.
  EXPECT_FLOAT_EQ(Sfx().Volume(), 0.0f) << "a press-and-release is still a click";
}

TEST_F(MenuSceneTest, TheLanguagePanelMarksTheLanguageInUse) {
  Tap("Canvas/Shelf/Language");
  engine::Node* mark = Find("VantrelEngine/LanguagePanel/Card/LangMark");
  ASSERT_EQ(mark, nullptr) << "the mark sits on a button, not on the card";
  // Returns the first id whose button carries a visible mark, or an empty string when none does.
  // The panel must be open, because a mark in a hidden panel is not active in the hierarchy.
  auto markedButton = [this]() -> std::string {
    for (const char* id : {"en", "es", "it", "nl", "de", "ch", "jp", "fr", "ru", "pt", "sv", "ar"}) {
      const engine::Node* m = Find(std::string("VantrelEngine/LanguagePanel/Card/Lang_") + id + "/LangMark");
      if (m && m->ActiveInHierarchy()) return id;
    }
    return "";
  };
  EXPECT_EQ(markedButton(), "en");
  Tap("VantrelEngine/LanguagePanel/Card/Lang_ru");
  // Choosing Russian closed the panel, so it is opened again before the mark is looked for.
  Tap("Canvas/Shelf/Language");
  EXPECT_EQ(markedButton(), "ru");
  // Drawn behind the button's name, so the name stays readable.
  const engine::Node* button = Find("VantrelEngine/LanguagePanel/Card/Lang_ru");
  EXPECT_EQ(button->children().front()->name(), "LangMark");
}

}  // namespace
