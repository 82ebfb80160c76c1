#include "locale/locale_scene_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/authored_call.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "locale/rtl_text_shaper.h"
#include "locale_test_app.h"

namespace {

using localetest::LocaleTestApp;
using localetest::TextNode;
using vantrel::LocaleSceneManager;
using vantrel::RtlTextShaper;

constexpr const char* kEnglish =
    R"({ "txt_play": "Play", "txt_exit": "Leave the game?", "txt_only_en": "Only here" })";
constexpr const char* kArabic = R"({ "txt_play": "العب", "txt_exit": "هل تريد مغادرة اللعبة؟" })";

class LocaleSceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_t.Engine({"en", "ar"});
    m_t.Table("en", kEnglish);
    m_t.Table("ar", kArabic);
  }

  // The menu scene: four localized texts under Canvas (one on an inactive node, one with no id).
  engine::App& RunMenu(const std::vector<std::string>& managerRoots = {"Canvas"}) {
    m_t.Scene("menu", managerRoots,
              TextNode("Play", "txt_play") + ", " + TextNode("Exit", "txt_exit", R"("active": false, )") +
                  ", " + TextNode("OnlyEn", "txt_only_en") + ", " + TextNode("NoId", ""));
    m_t.Scene("game", {}, "");
    engine::App& app = m_t.Run({"menu", "game"});
    return app;
  }

  LocaleSceneManager* SceneManager(engine::App& app, size_t index = 0) {
    engine::Node* node = app.world().FindRoot("Locale" + std::to_string(index));
    return node ? node->GetBehaviour<LocaleSceneManager>() : nullptr;
  }

  std::string Shown(const char* name) { return m_t.TextAt(std::string("Canvas/") + name)->text; }

  LocaleTestApp m_t;
};

TEST_F(LocaleSceneManagerTest, AtStartItRegistersAndFillsEveryTextBelowItsRootInactiveOnesIncluded) {
  engine::App& app = RunMenu();
  LocaleSceneManager* sm = SceneManager(app);
  ASSERT_NE(sm, nullptr);
  EXPECT_EQ(m_t.Manager()->Listener(), sm);
  EXPECT_EQ(sm->LocaleManager(), m_t.Manager());
  EXPECT_EQ(sm->LocaleTexts().size(), 4u);
  // No language yet: every text shows the unresolved marker, including the one with no id.
  for (const char* name : {"Play", "Exit", "OnlyEn", "NoId"}) EXPECT_EQ(Shown(name), "??") << name;

  m_t.Manager()->SetLang("en");
  EXPECT_EQ(Shown("Play"), "Play");
  EXPECT_EQ(Shown("Exit"), "Leave the game?");  // inactive node, refreshed all the same
  EXPECT_EQ(Shown("OnlyEn"), "Only here");
  EXPECT_EQ(Shown("NoId"), "??");
}

TEST_F(LocaleSceneManagerTest, SwitchingToArabicReshapesEveryTextAtOnceAndBackToEnglishShowsPlainTexts) {
  engine::App& app = RunMenu();
  (void)app;
  m_t.Manager()->SetLang("en");
  m_t.Manager()->SetLang("ar");
  EXPECT_EQ(Shown("Play"), RtlTextShaper::Shape("العب"));
  EXPECT_NE(Shown("Play"), "العب");  // shaped, not the logical text
  EXPECT_EQ(Shown("Exit"), RtlTextShaper::Shape("هل تريد مغادرة اللعبة؟"));
  // Missing from the Arabic table: the English fallback goes through the same helper, which leaves
  // Latin text as it is.
  EXPECT_EQ(Shown("OnlyEn"), "Only here");
  EXPECT_EQ(Shown("NoId"), "??");
  for (const char* name : {"Play", "Exit", "OnlyEn", "NoId"}) {
    EXPECT_TRUE(m_t.TextAt(std::string("Canvas/") + name)->visualOrder) << name;
    EXPECT_EQ(m_t.TextAt(std::string("Canvas/") + name)->language, "ar") << name;
  }

  m_t.Manager()->SetLang("en");
  EXPECT_EQ(Shown("Play"), "Play");
  EXPECT_EQ(Shown("Exit"), "Leave the game?");
  for (const char* name : {"Play", "Exit", "OnlyEn", "NoId"}) {
    EXPECT_FALSE(m_t.TextAt(std::string("Canvas/") + name)->visualOrder) << name;
    EXPECT_EQ(m_t.TextAt(std::string("Canvas/") + name)->language, "en") << name;
  }
}

TEST_F(LocaleSceneManagerTest, TheLanguageNameRuleIgnoresCaseForArabic) {
  RunMenu();
  m_t.Manager()->SetLang("AR");
  EXPECT_EQ(Shown("Play"), "??");                       // no table is named "AR": table names are exact
  EXPECT_TRUE(m_t.TextAt("Canvas/Play")->visualOrder);  // but the text is treated as Arabic
}

TEST_F(LocaleSceneManagerTest, ATextAuthoredWithALanguageKeepsItWhileOthersFollowTheCurrentOne) {
  m_t.Scene("menu", {"Canvas"},
            TextNode("Play", "txt_play") + ", " +
                R"({ "name": "Japanese", "behaviours": [ { "type": "Text", "text": "x", "language": "jp" },
                    { "type": "LocaleText", "m_text": "@Canvas/Japanese", "m_textId": "txt_play" } ] })");
  m_t.Run({"menu"});
  m_t.Manager()->SetLang("ar");
  m_t.Manager()->SetLang("en");
  EXPECT_EQ(m_t.TextAt("Canvas/Play")->language, "en");
  EXPECT_EQ(m_t.TextAt("Canvas/Japanese")->language, "jp");
  EXPECT_EQ(m_t.TextAt("Canvas/Japanese")->text, "Play");
}

TEST_F(LocaleSceneManagerTest, ASecondSceneManagerTakesOverTheListenerSlotAndOnlyItsTextsFollow) {
  // The first manager localizes Canvas/Play only, the second Canvas/Exit only.
  m_t.Scene("menu", {"Canvas/Play", "Canvas/Exit"},
            TextNode("Play", "txt_play") + ", " + TextNode("Exit", "txt_exit"));
  engine::App& app = m_t.Run({"menu"});
  LocaleSceneManager* first = SceneManager(app, 0);
  LocaleSceneManager* second = SceneManager(app, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(m_t.Manager()->Listener(), second);

  m_t.Manager()->SetLang("en");
  EXPECT_EQ(Shown("Play"), "??");  // the first manager is no longer told
  EXPECT_EQ(Shown("Exit"), "Leave the game?");
  first->SetLocaleTexts();  // asked directly, it still refreshes its own texts
  EXPECT_EQ(Shown("Play"), "Play");
}

TEST_F(LocaleSceneManagerTest, LeavingTheSceneClearsTheListenerAndTheNextSceneReadsTheCurrentLanguage) {
  m_t.Scene("menu", {"Canvas"}, TextNode("Play", "txt_play"));
  m_t.Scene("game", {"Canvas"}, TextNode("Exit", "txt_exit"));
  engine::App& app = m_t.Run({"menu", "game"});
  m_t.Manager()->SetLang("ar");
  app.scenes().LoadScene("game");
  app.RunFrame();
  LocaleSceneManager* sm = SceneManager(app);
  EXPECT_EQ(m_t.Manager()->Listener(), sm);
  EXPECT_EQ(Shown("Exit"), RtlTextShaper::Shape("هل تريد مغادرة اللعبة؟"));
}

TEST_F(LocaleSceneManagerTest, ATextDestroyedWhileTheSceneRunsIsForgotten) {
  engine::App& app = RunMenu();
  LocaleSceneManager* sm = SceneManager(app);
  app.world().FindPath("Canvas/OnlyEn")->Destroy();
  app.RunFrame();
  EXPECT_EQ(sm->LocaleTexts().size(), 3u);
  m_t.Manager()->SetLang("en");  // refreshes the three that are left
  EXPECT_EQ(Shown("Play"), "Play");
}

// A language system with a panel, as the game derives one: it records what it is asked to show.
class PanelLocale : public vantrel::LocalizationManager {
  QF_BEHAVIOUR(PanelLocale)

 public:
  void Show(bool flag) override { shown.push_back(flag); }
  std::vector<bool> shown;
};

TEST_F(LocaleSceneManagerTest, ShowIsForwardedToTheLocalizationSystem) {
  engine::TypeRegistry::Global().Register<PanelLocale>();
  m_t.Content("prefabs/systems/locale.json",
              R"({ "root": { "name": "Locale", "behaviours": [ { "type": "PanelLocale",
                  "m_languages": [ { "m_code": "en" } ] } ] } })");
  engine::App& app = RunMenu();
  auto* panel = dynamic_cast<PanelLocale*>(m_t.Manager());
  ASSERT_NE(panel, nullptr);
  LocaleSceneManager* sm = SceneManager(app);
  sm->Show(true);
  sm->Show(false);
  // The language button reaches it through an authored call.
  engine::MethodInvoker show = engine::FindMethod(*sm, "Show", engine::CallArgKind::Bool);
  ASSERT_TRUE(show);
  engine::CallArg arg;
  arg.kind = engine::CallArgKind::Bool;
  arg.boolValue = true;
  show(arg);
  EXPECT_EQ(panel->shown, (std::vector<bool>{true, false, true}));
  // The derived system is still the manager the scene talks to.
  panel->SetLang("en");
  EXPECT_EQ(Shown("Play"), "Play");
}

TEST_F(LocaleSceneManagerTest, WithoutALocalizationSystemTheTextsStayAsAuthoredAndAWarningIsLogged) {
  engine::LogCapture capture;
  m_t.Content("prefabs/engine.json",
              R"({ "root": { "name": "VantrelEngine", "behaviours": [ { "type": "VantrelEngine" } ] } })");
  m_t.Scene("menu", {"Canvas"}, TextNode("Play", "txt_play"));
  m_t.Run({"menu"});
  EXPECT_EQ(Shown("Play"), "authored");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "finds no LocalizationManager on the engine"));
}

TEST_F(LocaleSceneManagerTest, ALocaleTextWithoutAnAuthoredElementDrivesTheTextOnItsOwnNode) {
  engine::LogCapture capture;
  m_t.Scene(
      "menu", {"Canvas"},
      R"({ "name": "Own", "behaviours": [ { "type": "Text" }, { "type": "LocaleText", "m_textId": "txt_play" } ] },
              { "name": "Bare", "behaviours": [ { "type": "LocaleText", "m_textId": "txt_exit" } ] })");
  m_t.Run({"menu"});
  m_t.Manager()->SetLang("en");
  m_t.Manager()->SetLang("ar");
  EXPECT_EQ(Shown("Own"), vantrel::RtlTextShaper::Shape("العب"));
  // Nothing to show the text on: one warning naming the node and the id, however often it refreshes.
  size_t warnings = 0;
  for (const engine::LogLine& line : capture.Lines())
    if (line.text.find("LocaleText on Canvas/Bare has no text element") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1u);
  EXPECT_TRUE(capture.Contains("\"txt_exit\" is not shown"));
}

}  // namespace
