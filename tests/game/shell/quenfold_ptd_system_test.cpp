// The shell system through real systems on the headless backend: settings restored at start, the
// music of every scene, the two switches, the rate prompt's counting and the open-scene answer.

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "game/shell/shell_test_app.h"
#include "pretend/components/i_bgm_player.h"

namespace {

using shelltest::ShellConfig;
using shelltest::ShellTestApp;

// The shell is run with real audio, language and rate systems on scratch scenes, and each test
// watches what it makes them do. Run writes the configuration and three scenes and starts on the
// menu. Change then moves between scenes, which is what drives the choice of music and the rate
// counter. Starts tells a track that kept playing from one that was started again, while Playing
// only tells whether it sounds now.
class ShellSystemTest : public ::testing::Test {
 protected:
  // menu (index 0), then two gameplay scenes.
  engine::App& Run(const ShellConfig& config = {}) {
    t.Engine(config);
    t.MenuScene();
    t.Scene("game1");
    t.Scene("game2");
    // The order sets the build indexes: menu 0, game1 1, game2 2. The shell's CurrentScene reports
    // these numbers.
    return t.Run({"menu", "game1", "game2"});
  }
  ShellTestApp t;
};

// --- start-up -------------------------------------------------------------------------------

TEST_F(ShellSystemTest, RestoresLanguageAndVolumesFromTheScenePersister) {
  // The values differ from the defaults and from each other, so a setting that was ignored or
  // swapped with the other would show.
  t.Data("ptddata.txt", R"({ "m_language": "es", "m_soundVolume": 0, "m_bgmVolume": 0.5 })");
  Run();
  ASSERT_NE(t.Shell(), nullptr);
  EXPECT_EQ(t.Locale()->Lang(), "es");
  EXPECT_FLOAT_EQ(t.Sfx()->Volume(), 0.0f);
  EXPECT_FLOAT_EQ(t.Sfx()->BGMVolume(), 0.5f);
  // The menu scene started after the language was set: its texts are Spanish from the start.
  EXPECT_EQ(t.app().world().FindPath("Canvas/Play")->GetBehaviour<engine::Text>()->text, "Jugar");
  // The music follows the music volume.
  EXPECT_FLOAT_EQ(t.VolumeOf("bg_kids_menu"), 0.5f);
}

TEST_F(ShellSystemTest, WithoutSavedSettingsEnglishAndFullVolume) {
  Run();
  EXPECT_EQ(t.Locale()->Lang(), "en");
  EXPECT_FLOAT_EQ(t.Sfx()->Volume(), 1.0f);
  EXPECT_FLOAT_EQ(t.Sfx()->BGMVolume(), 1.0f);
  EXPECT_TRUE(t.Shell()->IsSoundOn());
  EXPECT_TRUE(t.Shell()->IsBGMOn());
}

TEST_F(ShellSystemTest, RegistersMenuGameAndCustomNamesAsMusic) {
  Run(ShellConfig::Shell(R"("m_customBGM": ["bg_custom", "bg_other"])"));
  // The order counts: the menu's track, the gameplay track, then the custom names as they were
  // authored.
  const std::vector<std::string> expected{"bg_kids_menu", "bg_kids_gameplay", "bg_custom", "bg_other"};
  EXPECT_EQ(t.Sfx()->BGMNames(), expected);
}

TEST_F(ShellSystemTest, ASavedLanguageWithoutTableFallsBackToTheDefault) {
  t.Data("ptddata.txt", R"({ "m_language": "xx" })");
  // Capturing has to begin before Run, because the saved language is checked during start-up.
  engine::LogCapture log;
  Run();
  EXPECT_EQ(t.Locale()->Lang(), "en");
  EXPECT_TRUE(log.Contains("the saved language \"xx\" has no table"));
  EXPECT_EQ(t.app().world().FindPath("Canvas/Play")->GetBehaviour<engine::Text>()->text, "Play");
}

TEST_F(ShellSystemTest, SavedVolumesOutsideTheRangeAreClamped) {
  struct Case {
    const char* file;
    float sound, music;
  };
  // Between them the two cases push each volume past both ends: 5 becomes 1 and -0.5 becomes 0 for
  // sound, -2 becomes 0 and 1.5 becomes 1 for music.
  for (const Case& c : {Case{R"({ "m_soundVolume": 5, "m_bgmVolume": -2 })", 1.0f, 0.0f},
                        Case{R"({ "m_soundVolume": -0.5, "m_bgmVolume": 1.5 })", 0.0f, 1.0f}}) {
    SCOPED_TRACE(c.file);
    ShellTestApp app;
    app.Engine();
    app.MenuScene();
    app.Data("ptddata.txt", c.file);
    engine::LogCapture log;
    app.Run({"menu"});
    EXPECT_FLOAT_EQ(app.Sfx()->Volume(), c.sound);
    EXPECT_FLOAT_EQ(app.Sfx()->BGMVolume(), c.music);
    EXPECT_TRUE(log.Contains("is outside [0, 1]"));
  }
}

// --- music ----------------------------------------------------------------------------------

TEST_F(ShellSystemTest, MenuMusicStartsLoopingOnTheMenu) {
  Run();
  t.Frames(1);
  EXPECT_TRUE(t.Playing("bg_kids_menu"));
  EXPECT_FALSE(t.Playing("bg_kids_gameplay"));
  EXPECT_EQ(t.Shell()->GetCurrentBGM(), "bg_kids_menu");
  EXPECT_EQ(t.Shell()->CurrentScene(), 0);
  EXPECT_TRUE(t.Shell()->IsInSceneMenu());
  // Still sounding long after the clip's own length (7.6 s): it loops.
  t.Frames(60 * 10);
  // Six hundred frames make ten seconds at 60 frames a second, so a clip of 7.6 s played once
  // would have ended.
  EXPECT_TRUE(t.Playing("bg_kids_menu"));
}

// Each change checks that the old track has stopped as well as that the new one plays, since two
// tracks at once would pass a check of the new one alone.
TEST_F(ShellSystemTest, GameplayMusicReplacesMenuMusicAndBackAgain) {
  Run();
  t.Change("game1");
  EXPECT_FALSE(t.Playing("bg_kids_menu"));
  EXPECT_TRUE(t.Playing("bg_kids_gameplay"));
  EXPECT_FALSE(t.Shell()->IsInSceneMenu());
  EXPECT_EQ(t.Shell()->CurrentScene(), 1);

  t.Change("menu");
  EXPECT_FALSE(t.Playing("bg_kids_gameplay"));
  EXPECT_TRUE(t.Playing("bg_kids_menu"));
  EXPECT_EQ(t.Shell()->GetCurrentBGM(), "bg_kids_menu");
}

TEST_F(ShellSystemTest, TwoGameplayScenesInARowKeepTheMusicWithoutRestart) {
  Run();
  t.Change("game1");
  ASSERT_EQ(t.Starts("bg_kids_gameplay"), 1u);
  t.Change("game2");
  t.Frames(30);
  EXPECT_TRUE(t.Playing("bg_kids_gameplay"));
  // Playing would also be true after a restart, so the number of starts is what proves that the
  // music ran on.
  EXPECT_EQ(t.Starts("bg_kids_gameplay"), 1u);
}

TEST_F(ShellSystemTest, OneMusicForEverythingKeepsTheMenuTrackAndBringsItBack) {
  Run(ShellConfig::Shell(R"("m_isUsingOneBGM": true)"));
  t.Change("game1");
  t.Change("game2");
  EXPECT_TRUE(t.Playing("bg_kids_menu"));
  // Two scene changes and still one start: the rule must leave the track alone when it is already
  // the right one.
  EXPECT_EQ(t.Starts("bg_kids_menu"), 1u);
  EXPECT_EQ(t.Starts("bg_kids_gameplay"), 0u);

  // A scene component switches to another track; the next scene change brings the menu music back.
  t.Shell()->PlayBGM("bg_custom");
  t.Frames(2);
  EXPECT_TRUE(t.Playing("bg_custom"));
  EXPECT_FALSE(t.Playing("bg_kids_menu"));
  // With one music for everything, a scene change picks the menu track whatever was playing
  // before, so a scene's own choice lasts only until the next change.
  t.Change("game1");
  EXPECT_FALSE(t.Playing("bg_custom"));
  EXPECT_TRUE(t.Playing("bg_kids_menu"));
}

TEST_F(ShellSystemTest, CustomMusicLeavesTheChoiceToTheScenes) {
  Run(ShellConfig::Shell(R"("m_customBGM": ["bg_custom"])"));
  t.Frames(1);
  // The menu starts the first custom track; the shell's own rule chose nothing.
  EXPECT_TRUE(t.Playing("bg_custom"));
  EXPECT_EQ(t.Starts("bg_kids_menu"), 0u);
  t.Change("game1");
  t.Change("game2");
  EXPECT_TRUE(t.Playing("bg_custom"));
  EXPECT_EQ(t.Starts("bg_kids_gameplay"), 0u);
  // The custom track was started once and ran through both changes. The shell neither stopped it
  // nor put its own choice in its place.
  EXPECT_EQ(t.Starts("bg_custom"), 1u);
}

TEST_F(ShellSystemTest, PlayBGMLeavesAPlayingTrackAloneAndReplacesTheCurrentOne) {
  Run();
  t.Frames(1);
  t.Shell()->PlayBGM("bg_kids_menu");
  t.Frames(1);
  // Asking for the track that is already playing must not start it again, or the music would jump
  // back to its beginning.
  EXPECT_EQ(t.Starts("bg_kids_menu"), 1u);

  t.Shell()->PlayBGM("bg_custom");
  t.Frames(1);
  EXPECT_FALSE(t.Playing("bg_kids_menu"));
  EXPECT_TRUE(t.Playing("bg_custom"));
  EXPECT_EQ(t.Shell()->GetCurrentBGM(), "bg_custom");
}

TEST_F(ShellSystemTest, SceneComponentsFindTheShellAsTheGamesMusicPlayer) {
  Run();
  t.Frames(1);
  auto* player = t.EngineObject()->GetSystem<vantrel::pretend::IBgmPlayer>();
  // The lookup goes by the interface, so a scene component can ask for a music player without
  // knowing the shell's type. It must be the same object as the shell, compared here as an
  // interface pointer.
  ASSERT_EQ(player, static_cast<vantrel::pretend::IBgmPlayer*>(t.Shell()));
  player->PlayBGM("bg_custom");
  t.Frames(1);
  EXPECT_EQ(t.Shell()->GetCurrentBGM(), "bg_custom");
  EXPECT_FALSE(t.Playing("bg_kids_menu"));
  EXPECT_TRUE(t.Playing("bg_custom"));
}

TEST_F(ShellSystemTest, AnUnknownTrackIsStillTakenAsCurrent) {
  Run();
  t.Frames(1);
  t.Shell()->PlayBGM("no_such_clip");
  t.Frames(1);
  // The name is recorded even though no clip has it, and the old track is stopped all the same.
  // The result is silence, not the previous music going on.
  EXPECT_EQ(t.Shell()->GetCurrentBGM(), "no_such_clip");
  EXPECT_FALSE(t.Playing("bg_kids_menu"));
  // The next track has nothing to stop and starts normally.
  t.Shell()->PlayBGM("bg_custom");
  t.Frames(1);
  EXPECT_TRUE(t.Playing("bg_custom"));
}

TEST_F(ShellSystemTest, PlayBGMByCustomBGMIndexWithoutCustomMusicDoesNothing) {
  Run();
  t.Frames(1);
  // No custom names are configured here, so even index 0 is out of range. The call must leave the
  // current track playing and not stop it first.
  t.Shell()->PlayBGMByCustomBGMIndex(0);
  t.Frames(1);
  EXPECT_EQ(t.Shell()->GetCurrentBGM(), "bg_kids_menu");
  EXPECT_EQ(t.Starts("bg_kids_menu"), 1u);
}

// --- switches -------------------------------------------------------------------------------

TEST_F(ShellSystemTest, SoundSwitchIsAllOrNothing) {
  // Half volume counts as on, since anything above 0 does. The switch does not remember it: off
  // gives 0, and on again gives 1 rather than 0.5.
  t.Data("ptddata.txt", R"({ "m_soundVolume": 0.5 })");
  Run();
  EXPECT_TRUE(t.Shell()->IsSoundOn());
  t.Shell()->SetIsSoundOn(false);
  EXPECT_FLOAT_EQ(t.Sfx()->Volume(), 0.0f);
  EXPECT_FALSE(t.Shell()->IsSoundOn());
  t.Shell()->SetIsSoundOn(true);
  EXPECT_FLOAT_EQ(t.Sfx()->Volume(), 1.0f);
}

TEST_F(ShellSystemTest, MusicSwitchSilencesThePlayingTrackOnly) {
  Run();
  t.Frames(1);
  t.Shell()->SetIsBGMOn(false);
  EXPECT_FALSE(t.Shell()->IsBGMOn());
  EXPECT_FLOAT_EQ(t.Sfx()->BGMVolume(), 0.0f);
  // The voice already sounding is turned down at once; the setting is not kept for the next track.
  EXPECT_FLOAT_EQ(t.VolumeOf("bg_kids_menu"), 0.0f);
  EXPECT_FLOAT_EQ(t.Sfx()->Volume(), 1.0f);
  // An effect started while the music is off must still come out at full volume, which shows that
  // the two volumes are separate.
  t.Sfx()->PlaySound("pop");
  t.Frames(1);
  EXPECT_FLOAT_EQ(t.VolumeOf("pop"), 1.0f);
  t.Shell()->SetIsBGMOn(true);
  EXPECT_FLOAT_EQ(t.VolumeOf("bg_kids_menu"), 1.0f);
}

TEST_F(ShellSystemTest, SwitchesAndLanguageAreWrittenToTheSaveFileAtOnce) {
  Run();
  t.Shell()->SetIsSoundOn(false);
  t.Shell()->SetIsBGMOn(false);
  t.Locale()->SetLanguage("ar");
  // No frame has run and the app has not stopped since the calls above, so each setter must have
  // written the file itself.
  const auto file = t.DataFile("ptddata.txt");
  ASSERT_TRUE(file.has_value());
  EXPECT_NE(file->find(R"("m_language":"ar")"), std::string::npos) << *file;
  EXPECT_NE(file->find(R"("m_soundVolume":0)"), std::string::npos) << *file;
  EXPECT_NE(file->find(R"("m_bgmVolume":0)"), std::string::npos) << *file;
}

TEST_F(ShellSystemTest, SwitchesAndLanguageSurviveARestart) {
  {
    t.Engine();
    t.MenuScene();
    t.Run({"menu"});
    t.Shell()->SetIsSoundOn(false);
    t.Locale()->SetLanguage("es");
    t.Frames(2);
    t.Stop();
  }
  // Stopping takes the engine down with its systems, so pointers fetched before it are dead. The
  // helpers look them up again after the next Run.
  EXPECT_EQ(vantrel::VantrelEngine::Instance(), nullptr);
  // The configuration and the scene are not written again: they are still there from the first
  // run, along with the save file.
  t.Run({"menu"});
  EXPECT_EQ(t.Locale()->Lang(), "es");
  EXPECT_FALSE(t.Shell()->IsSoundOn());
  // The music was never switched, so it must come back on. This catches a restore that applies one
  // switch to both.
  EXPECT_TRUE(t.Shell()->IsBGMOn());
  EXPECT_TRUE(t.app().world().FindPath("Canvas/SoundOff")->activeSelf());
  EXPECT_FALSE(t.app().world().FindPath("Canvas/MusicOff")->activeSelf());
  EXPECT_EQ(t.app().world().FindPath("Canvas/Play")->GetBehaviour<engine::Text>()->text, "Jugar");

  // And back on again, across a second restart.
  t.Shell()->SetIsSoundOn(true);
  // No frame runs between the switch and the stop, so the new value must already have been saved.
  t.Stop();
  t.Run({"menu"});
  EXPECT_TRUE(t.Shell()->IsSoundOn());
  EXPECT_FLOAT_EQ(t.Sfx()->Volume(), 1.0f);
}

TEST_F(ShellSystemTest, MoreGameLinkFollowsTheStore) {
  Run();
  EXPECT_EQ(t.Shell()->MoreGameLink(), "https://example.org/android");
  // The flag is read when the link is asked for, so it can be changed after start-up.
  t.Shell()->IsAmazon = true;
  EXPECT_EQ(t.Shell()->MoreGameLink(), "https://example.org/amazon");
  EXPECT_FALSE(t.Shell()->ShouldShowAds());
}

// The answer depends only on the build's list of scenes: yes for the three names given to Run, no
// for an unknown name or an empty one.
TEST_F(ShellSystemTest, EverySceneOfTheBuildMayBeOpenedAndOnlyThose) {
  Run();
  // Even an authored condition that refuses everything is not consulted.
  t.Shell()->OpenSceneConditions.Add([](const std::string&) { return false; });
  for (const char* id : {"menu", "game1", "game2"}) EXPECT_TRUE(t.Shell()->CanOpenScene(id)) << id;
  // A place not built yet: its door stays shut.
  for (const char* id : {"no_such_scene", ""}) EXPECT_FALSE(t.Shell()->CanOpenScene(id)) << id;
}

// --- rate prompt counting -------------------------------------------------------------------

TEST_F(ShellSystemTest, WithTheCountingFlagOffNothingIsCounted) {
  // With a threshold of 1 the prompt would appear almost at once if changes were counted, so five
  // changes without it show that the flag is respected.
  Run(ShellConfig::Rate(R"("m_checkCounterOnChangeScene": false, "m_showCounter": 1)"));
  for (const char* scene : {"game1", "game2", "menu", "game1", "game2"}) t.Change(scene);
  EXPECT_EQ(t.Rate()->m_counter, 0);
  EXPECT_EQ(t.Rate()->m_showCalls, 0);
}

TEST_F(ShellSystemTest, SceneChangesCountUpToTheThresholdThenShowThePrompt) {
  // The first scene's load counts too: the engine hears about it like every later one.
  Run(ShellConfig::Rate(R"("m_checkCounterOnChangeScene": true, "m_showCounter": 3)"));
  EXPECT_EQ(t.Rate()->m_counter, 1);
  t.Change("game1");
  t.Change("game2");
  EXPECT_EQ(t.Rate()->m_counter, 3);
  EXPECT_EQ(t.Rate()->m_showCalls, 0);
  // Reaching the threshold does not show the prompt by itself. The start and two changes brought
  // the counter to 3; this change finds it there, shows the prompt and sets it back to 0 instead
  // of counting to 4.
  t.Change("menu");
  EXPECT_EQ(t.Rate()->m_showCalls, 1);
  EXPECT_TRUE(t.Rate()->m_showing);
  EXPECT_EQ(t.Rate()->m_counter, 0);
  // Showing the prompt does not end the counting: without an answer from the player, the next
  // round begins at 1.
  t.Change("game1");
  EXPECT_EQ(t.Rate()->m_counter, 1);
}

TEST_F(ShellSystemTest, NoCountingOnceThePlayerHasAnswered) {
  // Counting is switched on and the threshold of 10 is out of reach. A counter of 0 therefore
  // means that nothing was counted, not that a prompt had reset it.
  Run(ShellConfig::Rate(
      R"("m_checkCounterOnChangeScene": true, "m_showCounter": 10, "m_stopRateGame": true)"));
  t.Change("game1");
  t.Change("game2");
  EXPECT_EQ(t.Rate()->m_counter, 0);
  EXPECT_EQ(t.Rate()->m_showCalls, 0);
}

}  // namespace
