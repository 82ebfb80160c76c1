// The game's own language tables and its localization system prefab.

#include <gtest/gtest.h>
#include <simdjson.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/cjson.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene_loader.h"
#include "locale/locale_code.h"
#include "locale/locale_constant.h"
#include "locale/localization_manager.h"
#include "locale/rtl_text_shaper.h"
#include "locale_test_app.h"

namespace {

using vantrel::LocaleCode;
using vantrel::LocaleCodeId;
using vantrel::LocaleConstant;
using vantrel::LocalizationManager;

void CollectTextIds(const simdjson::dom::element& element, std::set<std::string>& out) {
  simdjson::dom::object object;
  if (element.get_object().get(object) == simdjson::SUCCESS) {
    // A task row of the achievements shows the text whose id is its own.
    std::string_view rowId, title;
    if (object["Id"].get_string().get(rowId) == simdjson::SUCCESS &&
        object["Title"].get_string().get(title) == simdjson::SUCCESS && !rowId.empty())
      out.emplace(rowId);
    for (auto [key, value] : object) {
      std::string_view id;
      if (key == "m_textId" && value.get_string().get(id) == simdjson::SUCCESS && !id.empty())
        out.emplace(id);
      CollectTextIds(value, out);
    }
    return;
  }
  simdjson::dom::array array;
  if (element.get_array().get(array) == simdjson::SUCCESS)
    for (simdjson::dom::element item : array) CollectTextIds(item, out);
}

// Every text id the game's content shows: the id of every localized text in its scene and prefab
// files, read from the files themselves so that a new text needs no change here.
std::set<std::string> ContentTextIds() {
  namespace fs = std::filesystem;
  std::set<std::string> ids;
  for (const char* folder : {"scenes", "prefabs"}) {
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QUENFOLD_CONTENT_DIR) / folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      engine::JsonDocument doc;
      std::string error;
      const bool parsed = doc.Parse(text, engine::JsonLimits{}, error);
      EXPECT_TRUE(parsed) << entry.path() << ": " << error;
      if (parsed) CollectTextIds(doc.root(), ids);
    }
  }
  return ids;
}

bool HasArabicLetter(const std::string& utf8) {
  // U+0600..U+06FF is encoded as D8..DB followed by one continuation byte.
  for (unsigned char c : utf8)
    if (c >= 0xD8 && c <= 0xDB) return true;
  return false;
}

class LanguageTablesTest : public ::testing::Test {
 protected:
  std::unordered_map<std::string, std::string> Table(engine::App& app, LocaleCode code) {
    const std::string path = "locale/locale_" + std::string(LocaleCodeId(code));
    const std::optional<std::string> text = app.resources().LoadText(path);
    EXPECT_TRUE(text.has_value()) << path;
    vantrel::CJson reader;
    return reader.Deserialize(text.value_or(""), path);
  }

  localetest::LocaleTestApp m_t;
};

// Every table holds every text the content shows and no text it does not, and all tables hold the
// same ids as English, so no language falls back to "??" anywhere.
TEST_F(LanguageTablesTest, EveryLanguageHasATableWithEveryTextTheContentShows) {
  engine::LogCapture capture;
  engine::App& app = m_t.StartWithGameContent();
  const std::set<std::string> shown = ContentTextIds();
  ASSERT_TRUE(shown.count("txt_exit_question")) << "the scan finds the texts of scenes and prefabs";
  const auto english = Table(app, LocaleCode::en);
  std::set<std::string> englishIds;
  for (const auto& entry : english) englishIds.insert(entry.first);
  for (int i = 0; i < vantrel::kLocaleCodeCount; ++i) {
    const auto code = static_cast<LocaleCode>(i);
    const auto table = Table(app, code);
    std::set<std::string> ids;
    for (const auto& [id, text] : table) {
      ids.insert(id);
      EXPECT_FALSE(text.empty()) << LocaleCodeId(code) << " " << id;
      EXPECT_EQ(text.find("??"), std::string::npos) << LocaleCodeId(code) << " " << id;
    }
    for (const std::string& id : shown) EXPECT_TRUE(ids.count(id)) << LocaleCodeId(code) << " lacks " << id;
    for (const std::string& id : ids)
      EXPECT_TRUE(shown.count(id)) << LocaleCodeId(code) << ": no content shows " << id;
    EXPECT_EQ(ids, englishIds) << LocaleCodeId(code);
    if (code != LocaleCode::en) {
      // Translated, not copied: sentences never read the same as in English.
      for (const char* id : {"txt_exit_question", "txt_more_games", "txt_coming_soon", "txt_choose_language"})
        EXPECT_NE(table.at(id), english.at(id)) << LocaleCodeId(code) << " " << id;
    }
  }
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
}

// French puts a no-break space before "?", "!", ":" and ";" (and inside its quotes): an ordinary one
// would let the sign start a line of its own wherever the text wraps.
TEST_F(LanguageTablesTest, FrenchSignsAreHeldByNoBreakSpaces) {
  engine::App& app = m_t.StartWithGameContent();
  for (const auto& [id, text] : Table(app, LocaleCode::fr)) {
    for (const char* sign : {" ?", " !", " :", " ;", " \u00bb", "\u00ab "})
      EXPECT_EQ(text.find(sign), std::string::npos) << id << ": \"" << text << "\"";
  }
}

TEST_F(LanguageTablesTest, TheArabicTableIsWrittenInArabicExceptTheGameNameAndOtherLanguagesNames) {
  engine::App& app = m_t.StartWithGameContent();
  for (const auto& [id, text] : Table(app, LocaleCode::ar)) {
    const bool foreign = id == "txt_game_name" || (id.rfind("txt_lang_", 0) == 0 && id != "txt_lang_ar");
    EXPECT_EQ(HasArabicLetter(text), !foreign) << id << ": " << text;
  }
}

TEST_F(LanguageTablesTest, ThePrefabLoadsAllTwelveTablesWithEnglishAsTheDefault) {
  engine::LogCapture capture;
  engine::App& app = m_t.StartWithGameContent();
  engine::SceneLoader loader(app.world(), app.resources());
  engine::Node* node = loader.BuildPrefab("prefabs/systems/locale", nullptr);
  ASSERT_NE(node, nullptr);
  app.world().AwakeTree(node);
  auto* manager = node->GetBehaviour<LocalizationManager>();
  ASSERT_NE(manager, nullptr);
  manager->InitSystem();
  EXPECT_EQ(manager->DefaultLanguage(), "en");
  for (int i = 0; i < vantrel::kLocaleCodeCount; ++i) {
    const std::string id(LocaleCodeId(static_cast<LocaleCode>(i)));
    EXPECT_TRUE(manager->HasLanguage(id)) << id;
    manager->SetLang(id);
    EXPECT_NE(manager->GetLocalizedText("txt_yes"), "??") << id;
  }
  manager->SetLang("ar");
  EXPECT_EQ(manager->GetLocalizedText("txt_yes"), "نعم");
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0u);
  EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
}

TEST(LocaleConstant, NamesEveryLanguageAsThePanelShowsIt) {
  const auto& names = LocaleConstant::LocaleStrings();
  ASSERT_EQ(names.size(), static_cast<size_t>(vantrel::kLocaleCodeCount));
  EXPECT_EQ(LocaleConstant::NotFoundLocaleText, "??");
  EXPECT_EQ(names.at(LocaleCode::en), "English");
  EXPECT_EQ(names.at(LocaleCode::es), "español");
  EXPECT_EQ(names.at(LocaleCode::ch), "中文");
  EXPECT_EQ(names.at(LocaleCode::jp), "日本語");
  EXPECT_EQ(names.at(LocaleCode::fr), "français");
  // Russian: a combining acute accent (U+0301, bytes CC 81) right after the second letter.
  EXPECT_EQ(names.at(LocaleCode::ru).substr(0, 6), "\u0440\u0443\u0301");
  EXPECT_EQ(names.at(LocaleCode::ru), "ру́сский");
  // Arabic ends in alef maksura (U+0649).
  EXPECT_EQ(names.at(LocaleCode::ar), "\u0639\u0631\u0628\u0649");
}

TEST(LocaleCode, IdsRoundTripAndUnknownOnesAreRefused) {
  const char* ids[] = {"en", "es", "it", "nl", "de", "ch", "jp", "fr", "ru", "pt", "sv", "ar"};
  for (int i = 0; i < vantrel::kLocaleCodeCount; ++i) {
    EXPECT_EQ(LocaleCodeId(static_cast<LocaleCode>(i)), ids[i]);
    LocaleCode parsed = LocaleCode::en;
    EXPECT_TRUE(vantrel::TryParseLocaleCode(ids[i], parsed));
    EXPECT_EQ(static_cast<int>(parsed), i);
  }
  LocaleCode untouched = LocaleCode::sv;
  for (const char* bad : {"", "zh", "ja", "EN", "english"}) {
    EXPECT_FALSE(vantrel::TryParseLocaleCode(bad, untouched)) << bad;
    EXPECT_EQ(untouched, LocaleCode::sv);
  }
  EXPECT_EQ(LocaleCodeId(static_cast<LocaleCode>(12)), "");
}

}  // namespace
