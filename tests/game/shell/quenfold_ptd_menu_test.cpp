// The menu controller and the language system on scratch scenes: the switches and their off nodes,
// the play and more-games actions, and the language panel.

#include "game/shell/quenfold_ptd_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/ui_elements.h"
#include "game/shell/shell_test_app.h"
#include "support/link_gates.h"

namespace {

using quenfold::pretend::QuenfoldPtdMenu;
using shelltest::ShellConfig;
using shelltest::ShellTestApp;

// A language panel with one localized text of its own.
constexpr const char* kPanel = R"(
  { "name": "Title", "behaviours": [ { "type": "Text", "text": "authored" },
                                     { "type": "LocaleText", "m_textId": "txt_sound" } ] })";

// These tests write small scenes and a configuration of their own, run them headless, and call the
// menu controller and the language system directly instead of tapping. Run writes the files and
// boots the app, and the helpers look nodes up in whatever scene is loaded. Saved data has to be
// written before Run, because settings are restored at start-up.
class MenuTest : public ::testing::Test {
 protected:
  // withOffNodes decides whether the controller refers to the two off nodes; the nodes are in the
  // scene either way. The menu is listed first, so it is the scene the app starts in.
  engine::App& Run(bool withOffNodes = true, const ShellConfig& config = ShellConfig::Panel(kPanel)) {
    t.Engine(config);
    t.MenuScene("menu", withOffNodes);
    t.Scene("game1");
    return t.Run({"menu", "game1"});
  }
  // Works only while the menu scene is loaded; the other scene has no such controller to return.
  QuenfoldPtdMenu& Menu() { return *t.app().world().FindPath("Menu")->GetBehaviour<QuenfoldPtdMenu>(); }
  engine::Node& Node(const char* path) { return *t.app().world().FindPath(path); }
  const std::string& TextAt(const char* path) { return Node(path).GetBehaviour<engine::Text>()->text; }

  ShellTestApp t;
};

TEST_F(MenuTest, OffNodesShowTheStoredSwitches) {
  struct Case {
    const char* file;
    bool soundOff, musicOff;
  };
  // The third case sets the limit: a sound volume of 0.2 still counts as on, so only 0 shows the
  // off node.
  for (const Case& c : {Case{R"({ "m_soundVolume": 0, "m_bgmVolume": 1 })", true, false},
                        Case{R"({ "m_soundVolume": 1, "m_bgmVolume": 0 })", false, true},
                        Case{R"({ "m_soundVolume": 0.2, "m_bgmVolume": 0 })", false, true}}) {
    SCOPED_TRACE(c.file);
    // Every case needs an app of its own, since the saved file is read at start-up.
    ShellTestApp app;
    app.Engine();
    app.MenuScene();
    app.Data("ptddata.txt", c.file);
    app.Run({"menu"});
    EXPECT_EQ(app.app().world().FindPath("Canvas/SoundOff")->activeSelf(), c.soundOff);
    EXPECT_EQ(app.app().world().FindPath("Canvas/MusicOff")->activeSelf(), c.musicOff);
  }
}

TEST_F(MenuTest, OneTapOnTheSoundButtonTurnsAStoredSilenceOn) {
  t.Data("ptddata.txt", R"({ "m_soundVolume": 0 })");
  Run();
  ASSERT_TRUE(Node("Canvas/SoundOff").activeSelf());
  // The toggle has to start from the restored state. Had it assumed that sound was on, this first
  // call would have set 0 again and the child would have to tap twice.
  Menu().ToggleSound();
  EXPECT_FLOAT_EQ(t.Sfx()->Volume(), 1.0f);
  EXPECT_FALSE(Node("Canvas/SoundOff").activeSelf());
  Menu().ToggleSound();
  EXPECT_FLOAT_EQ(t.Sfx()->Volume(), 0.0f);
  EXPECT_TRUE(Node("Canvas/SoundOff").activeSelf());
}

TEST_F(MenuTest, MusicToggleTurnsTheMusicOffAndOn) {
  Run();
  t.Frames(1);
  Menu().ToggleBGM();
  EXPECT_FLOAT_EQ(t.Sfx()->BGMVolume(), 0.0f);
  // The track that is already playing must follow the switch, not just the stored setting.
  EXPECT_FLOAT_EQ(t.VolumeOf("bg_kids_menu"), 0.0f);
  EXPECT_TRUE(Node("Canvas/MusicOff").activeSelf());
  EXPECT_FALSE(Node("Canvas/SoundOff").activeSelf());
  Menu().ToggleBGM();
  EXPECT_FLOAT_EQ(t.VolumeOf("bg_kids_menu"), 1.0f);
  EXPECT_FALSE(Node("Canvas/MusicOff").activeSelf());
}

TEST_F(MenuTest, WithoutOffNodesTheSwitchesStillWork) {
  Run(false);
  Menu().ToggleSound();
  Menu().ToggleBGM();
  EXPECT_FLOAT_EQ(t.Sfx()->Volume(), 0.0f);
  EXPECT_FLOAT_EQ(t.Sfx()->BGMVolume(), 0.0f);
  // The unreferenced nodes are left as authored.
  EXPECT_TRUE(Node("Canvas/SoundOff").activeSelf());
  EXPECT_TRUE(Node("Canvas/MusicOff").activeSelf());
}

TEST_F(MenuTest, PlayLoadsTheConfiguredScene) {
  Run();
  Menu().ToGame();
  t.Frames(2);
  EXPECT_EQ(t.app().scenes().activeScene(), "game1");
  EXPECT_TRUE(t.Playing("bg_kids_gameplay"));
}

TEST_F(MenuTest, MoreGamesOpensTheLinkOfTheBuildsStore) {
  Run();
  testsupport::TestLinkGate gate;
  t.app().SetLinkGate(&gate);
  Menu().OnMoreGames1();
  // The gate holds the link back until Pass is called.
  EXPECT_EQ(t.backend().links.Count(), 0u);
  gate.Pass();
  // The store is looked at on each call, so switching it on a running app changes the next link.
  t.Shell()->IsAmazon = true;
  Menu().OnMoreGames1();
  gate.Pass();
  // The whole list is compared, so a link opened twice or in the wrong order fails too.
  const std::vector<std::string> expected{"https://example.org/android", "https://example.org/amazon"};
  EXPECT_EQ(t.backend().links.Opened(), expected);
}

TEST_F(MenuTest, MoreGamesWithoutALinkOpensNothing) {
  ShellConfig config;
  config.links = R"("MoreAndroid1": "")";
  Run(true, config);
  // Capturing starts after Run, so nothing logged during start-up can satisfy the check below.
  engine::LogCapture log;
  Menu().OnMoreGames1();
  EXPECT_EQ(t.backend().links.Count(), 0u);
  EXPECT_TRUE(log.Contains("no more-games link"));
}

// --- the language panel ---------------------------------------------------------------------

TEST_F(MenuTest, ThePanelIsHiddenAfterStartUp) {
  Run();
  EXPECT_FALSE(t.Locale()->IsShowing());
}

TEST_F(MenuTest, ChoosingALanguageRelabelsTheMenuAtOnceAndClosesThePanel) {
  Run();
  t.Locale()->Show(true);
  ASSERT_TRUE(t.Locale()->IsShowing());
  t.Locale()->SetLanguage("es");
  EXPECT_EQ(TextAt("Canvas/Play"), "Jugar");
  EXPECT_FALSE(t.Locale()->IsShowing());
  EXPECT_EQ(t.Locale()->Lang(), "es");
}

TEST_F(MenuTest, ArabicTextsAreShapedIntoVisualOrder) {
  Run();
  t.Locale()->SetLanguage("ar");
  // The pointer stays good across both switches because labels are changed in place, without
  // reloading the scene.
  engine::Text* play = Node("Canvas/Play").GetBehaviour<engine::Text>();
  EXPECT_TRUE(play->visualOrder);
  EXPECT_FALSE(play->text.empty());
  EXPECT_NE(play->text, "العب");  // joined presentation forms, not the logical letters
  t.Locale()->SetLanguage("en");
  EXPECT_EQ(play->text, "Play");
  // The flag must go back together with the text, or English would be treated as already laid out
  // in visual order.
  EXPECT_FALSE(play->visualOrder);
}

TEST_F(MenuTest, ThePanelLocalizesItsOwnTextsWhenItOpens) {
  Run();
  engine::Node* title = t.Locale()->node()->FindChild("Title");
  ASSERT_NE(title, nullptr);
  t.Locale()->SetLanguage("es");
  // The language was changed while the panel was hidden, so its own title is brought up to date on
  // opening. The second round shows that this happens on every opening, not just the first.
  t.Locale()->Show(true);
  EXPECT_EQ(title->GetBehaviour<engine::Text>()->text, "Sonido");
  t.Locale()->SetLanguage("en");
  t.Locale()->Show(true);
  EXPECT_EQ(title->GetBehaviour<engine::Text>()->text, "Sound");
}

TEST_F(MenuTest, AnOpenPanelIsDrawnOverTheScene) {
  Run();
  // A reference to the live list, so the move made by Show can be seen through it. At start the
  // engine's root is first, which puts it behind the scene; opening the panel moves it to the end.
  const auto& roots = t.app().world().roots();
  engine::Node* engineRoot = t.EngineObject()->node();
  ASSERT_EQ(roots.front().get(), engineRoot);
  t.Locale()->Show(true);
  EXPECT_EQ(roots.back().get(), engineRoot);
  // The engine keeps running from there: its systems update and hear the next scene.
  t.Locale()->Show(false);
  t.Change("game1");
  EXPECT_TRUE(t.Playing("bg_kids_gameplay"));
}

TEST_F(MenuTest, ALanguageWithoutTableIsRefusedAndThePanelCloses) {
  Run();
  t.Locale()->Show(true);
  engine::LogCapture log;
  // The test's tables have no "de". The call must keep the old language and still close the panel,
  // or the child would be left in front of it.
  t.Locale()->SetLanguage("de");
  EXPECT_EQ(t.Locale()->Lang(), "en");
  EXPECT_FALSE(t.Locale()->IsShowing());
  EXPECT_TRUE(log.Contains("no language table for \"de\""));
  // Nothing was stored.
  const auto file = t.DataFile("ptddata.txt");
  ASSERT_TRUE(file.has_value());
  // The file names the old language, so the refusal came before anything was saved.
  EXPECT_NE(file->find(R"("m_language":"en")"), std::string::npos);
}

}  // namespace
