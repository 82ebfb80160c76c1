/*
 * Runs a headless app over tables and scenes that each test writes, then checks which text a
 * lookup gives, what is logged while tables load, and when the listener is told. A test writes the
 * engine prefab, the tables and the scenes first, calls Run, and only then asks for the manager.
 * Nearly all checks go through SetLang followed by GetLocalizedText, so the text shown reveals
 * which table answered.
 */
#include "locale/localization_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "locale/locale_constant.h"
#include "locale_test_app.h"

namespace {

using localetest::LocaleTestApp;
using vantrel::LocalizationManager;

// Keeps the argument of each call in order, so an empty list proves that the listener was not
// told.
class RecordingListener : public vantrel::ILocaleListener {
 public:
  void OnChangeLanguage(const std::string& langId) override { calls.push_back(langId); }
  std::vector<std::string> calls;
};

// GoogleTest builds a new fixture for each test, so an app, its tables and its manager are not
// shared between tests.
class LocalizationManagerTest : public ::testing::Test {
 protected:
  // English and Spanish tables; "txt_en_only" exists only in English, "txt_es_only" only in Spanish.
  LocalizationManager& StartWithEnEs(const std::vector<std::string>& languages = {"en", "es"}) {
    m_t.Engine(languages);
    m_t.Table("en", R"({ "txt_play": "Play", "txt_en_only": "Only English", "txt_empty": "" })");
    m_t.Table("es", R"({ "txt_play": "Jugar", "txt_es_only": "Solo español" })");
    m_t.Scene("menu", {}, "");
    m_t.Run({"menu"});
    LocalizationManager* manager = m_t.Manager();
    // ASSERT_NE cannot stand here: it returns without a value, and this function returns a
    // reference.
    EXPECT_NE(manager, nullptr);
    return *manager;
  }

  LocaleTestApp m_t;
};

struct LookupCase {
  const char* lang;
  const char* textId;
  const char* expected;
};

TEST_F(LocalizationManagerTest, LooksUpTheCurrentLanguageThenTheDefaultThenShowsQuestionMarks) {
  LocalizationManager& m = StartWithEnEs();
  const LookupCase cases[] = {
      {"es", "txt_play", "Jugar"},            // present in the current language
      {"es", "txt_en_only", "Only English"},  // missing there: the default language's text
      {"es", "txt_es_only", "Solo español"},
      {"es", "txt_nowhere", "??"},  // in no table
      {"es", "", "??"},             // no id at all
      {"en", "txt_play", "Play"},
      {"en", "txt_es_only", "??"},  // no fallback from the default to other languages
      {"en", "txt_empty", ""},      // an empty text is a text, not a missing one
      {"en", "TXT_PLAY", "??"},     // text ids are table keys: exact
      {"fr", "txt_play", "??"},     // a language that was never configured
      {"fr", "txt_en_only", "??"},  // ... has no fallback either
      {"ES", "txt_play", "??"},     // language ids name tables exactly
  };
  for (const LookupCase& c : cases) {
    m.SetLang(c.lang);
    EXPECT_EQ(m.GetLocalizedText(c.textId), c.expected)
        << "language " << c.lang << ", id \"" << c.textId << "\"";
  }
}

TEST_F(LocalizationManagerTest, BeforeAnyLanguageIsSetEveryLookupShowsQuestionMarks) {
  LocalizationManager& m = StartWithEnEs();
  EXPECT_EQ(m.Lang(), "");
  // The default language's table does hold "txt_play", but with no current language it is not
  // consulted.
  EXPECT_EQ(m.GetLocalizedText("txt_play"), "??");
  // StartWithEnEs passes no default, so the prefab has no m_defaultLanguage field and "en" is the
  // manager's own choice.
  EXPECT_EQ(m.DefaultLanguage(), "en");
  EXPECT_TRUE(m.HasLanguage("en"));
  EXPECT_TRUE(m.HasLanguage("es"));
  EXPECT_FALSE(m.HasLanguage("fr"));
}

TEST_F(LocalizationManagerTest, AMissingTableIsLoggedAndItsLanguageShowsQuestionMarksWhileOthersWork) {
  // Declared before the app starts, because the message is logged during the run inside
  // StartWithEnEs.
  engine::LogCapture capture;
  LocalizationManager& m = StartWithEnEs({"en", "es", "de"});
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                               "language table locale/locale_de is missing: texts in \"de\" show \"??\""));
  EXPECT_FALSE(m.HasLanguage("de"));
  m.SetLang("de");
  // English has this text, yet it is not used: a configured language without a table gets no
  // fallback, unlike one whose table loaded but lacks the id.
  EXPECT_EQ(m.GetLocalizedText("txt_play"), "??");
  m.SetLang("es");
  EXPECT_EQ(m.GetLocalizedText("txt_play"), "Jugar");
}

TEST_F(LocalizationManagerTest, ADefaultLanguageWithoutATableIsLoggedAndFallsBackToNothing) {
  engine::LogCapture capture;
  m_t.Engine({"es"}, "en");
  m_t.Table("en", R"({ "txt_play": "Play" })");  // present, but not configured
  m_t.Table("es", R"({ "txt_es": "Hola" })");
  m_t.Scene("menu", {}, "");
  m_t.Run({"menu"});
  LocalizationManager& m = *m_t.Manager();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "the default language \"en\" has no table"));
  m.SetLang("es");
  EXPECT_EQ(m.GetLocalizedText("txt_es"), "Hola");
  // The "en" file holds "txt_play", but only languages listed in m_languages are loaded, so the
  // file's presence alone gives no fallback.
  EXPECT_EQ(m.GetLocalizedText("txt_play"), "??");
}

TEST_F(LocalizationManagerTest, ABrokenLineInATableLeavesEveryOtherTextReadable) {
  engine::LogCapture capture;
  m_t.Engine({"en", "es"});
  // Holds a to e but not f, with values unlike the Spanish ones, so each result tells whether the
  // Spanish table, the fallback or no table answered.
  m_t.Table("en", R"({ "txt_a": "A", "txt_b": "B", "txt_c": "C", "txt_d": "D", "txt_e": "E" })");
  // Broken lines of the kinds hand editing produces: a key without quotes, '=' for ':', a line of
  // stray words, a missing comma, and a last value that is never closed.
  m_t.Table("es",
            "{\n"
            "  \"txt_a\": \"Uno\",\n"
            "  txt_b: \"Dos\",\n"
            "  \"txt_c\" = \"Tres\",\n"
            "  oops this line has no quotes at all,\n"
            "  \"txt_d\": \"Cuatro\"\n"
            "  \"txt_e\": \"Cinco\",\n"
            "  \"txt_f\": \"Seis\n"
            "}\n");
  m_t.Scene("menu", {}, "");
  m_t.Run({"menu"});
  LocalizationManager& m = *m_t.Manager();
  m.SetLang("es");
  EXPECT_EQ(m.GetLocalizedText("txt_a"), "Uno");
  EXPECT_EQ(m.GetLocalizedText("txt_b"), "B");  // its broken line is skipped: the default's text
  EXPECT_EQ(m.GetLocalizedText("txt_c"), "C");
  // The comma missing after this value costs neither neighbour: both "Cuatro" and "Cinco" are
  // read.
  EXPECT_EQ(m.GetLocalizedText("txt_d"), "Cuatro");
  EXPECT_EQ(m.GetLocalizedText("txt_e"), "Cinco");
  EXPECT_EQ(m.GetLocalizedText("txt_f"), "??");  // cut off: in no table
  // The unclosed quote of "txt_f" runs on through the closing brace to the end of the table, which
  // is what this warning reports.
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "locale/locale_es ends inside a key or a value"));
}

TEST_F(LocalizationManagerTest, AnEmptyTableIsLoggedAndTheDefaultLanguageAnswersForIt) {
  engine::LogCapture capture;
  m_t.Engine({"en", "es"});
  m_t.Table("en", R"({ "txt_play": "Play" })");
  // Text without a single key and value pair counts as an empty table, not as a missing one.
  m_t.Table("es", "not a table");
  m_t.Scene("menu", {}, "");
  m_t.Run({"menu"});
  LocalizationManager& m = *m_t.Manager();
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "language table locale/locale_es holds no texts"));
  EXPECT_TRUE(m.HasLanguage("es"));  // loaded, empty: lookups fall back
  m.SetLang("es");
  EXPECT_EQ(m.GetLocalizedText("txt_play"), "Play");
}

TEST_F(LocalizationManagerTest, SettingTheLanguageTellsTheListenerAfterStoringIt) {
  LocalizationManager& m = StartWithEnEs();
  m.SetLang("en");  // no listener yet: nothing to tell, nothing breaks

  struct CheckingListener : vantrel::ILocaleListener {
    LocalizationManager* manager = nullptr;
    std::vector<std::string> seen;  // "argument/stored language/lookup" at each call
    void OnChangeLanguage(const std::string& langId) override {
      // Reads the manager back during the call. If the listener were told before the language was
      // stored, the first entry would be "es/en/Play" instead of "es/es/Jugar".
      seen.push_back(langId + "/" + manager->Lang() + "/" + manager->GetLocalizedText("txt_play"));
    }
  } listener;
  // Must be set before the next SetLang, since the callback dereferences it.
  listener.manager = &m;
  m.SetListener(&listener);
  EXPECT_EQ(m.Listener(), &listener);
  m.SetLang("es");
  m.SetLang("es");  // setting the same language again still tells
  m.SetLang("en");
  EXPECT_EQ(listener.seen, (std::vector<std::string>{"es/es/Jugar", "es/es/Jugar", "en/en/Play"}));
  // Null empties the slot, so the SetLang below adds no fourth entry.
  m.SetListener(nullptr);
  m.SetLang("es");
  EXPECT_EQ(listener.seen.size(), 3u);
}

TEST_F(LocalizationManagerTest, ASceneChangeDropsTheListener) {
  m_t.Engine({"en"});
  m_t.Table("en", R"({ "txt_play": "Play" })");
  m_t.Scene("menu", {}, "");
  m_t.Scene("game", {}, "");
  engine::App& app = m_t.Run({"menu", "game"});
  LocalizationManager& m = *m_t.Manager();
  RecordingListener listener;
  m.SetListener(&listener);
  app.scenes().LoadScene("game");
  app.RunFrame();
  // The listener itself is still alive on the stack; it is the scene change that empties the slot,
  // so a listener must register again in the new scene.
  EXPECT_EQ(m.Listener(), nullptr);
  m.SetLang("en");
  EXPECT_TRUE(listener.calls.empty());
}

TEST_F(LocalizationManagerTest, AConfiguredLanguageListedTwiceIsLoadedOnce) {
  engine::LogCapture capture;
  LocalizationManager& m = StartWithEnEs({"en", "es", "en"});
  // The repeated "en" only causes a warning, and the table stays usable.
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "language \"en\" is configured twice"));
  m.SetLang("en");
  EXPECT_EQ(m.GetLocalizedText("txt_play"), "Play");
}

TEST_F(LocalizationManagerTest, LanguageIdsFollowTheRenamedChineseAndJapaneseCodes) {
  m_t.Engine({"ch", "jp"}, "ch");
  m_t.Table("ch", R"({ "txt_play": "开始" })");
  m_t.Table("jp", R"({ "txt_play": "あそぶ" })");
  // A decoy that is not configured: "wrong table" would appear if "ch" were mapped to the "zh"
  // file.
  m_t.Table("zh", R"({ "txt_play": "wrong table" })");
  m_t.Scene("menu", {}, "");
  m_t.Run({"menu"});
  LocalizationManager& m = *m_t.Manager();
  m.SetLang("ch");
  EXPECT_EQ(m.GetLocalizedText("txt_play"), "开始");
  m.SetLang("jp");
  // Both tables define this id, so the Japanese text proves that "jp" read its own table and not
  // the default "ch".
  EXPECT_EQ(m.GetLocalizedText("txt_play"), "あそぶ");
  m.SetLang("zh");
  EXPECT_EQ(m.GetLocalizedText("txt_play"), "??");
}

}  // namespace
