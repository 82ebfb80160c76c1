/*
 * Loads a table of text ids and texts for each configured language, then answers lookups from
 * memory. SetLang changes the current language and notifies a single listener, which fetches its
 * texts back through GetLocalizedText. InitSystem has to run before the lookups, as it is what
 * fills the tables.
 */
#include "locale/localization_manager.h"

#include <optional>

#include "core/cjson.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "locale/locale_constant.h"

namespace vantrel {

namespace {
// The text shown for anything unresolvable, kept as a string so lookups can return a reference.
const std::string& NotFound() {
  // Static, so the returned reference stays valid after the call.
  static const std::string text(LocaleConstant::NotFoundLocaleText);
  return text;
}
}  // namespace

void LocalizationManager::Reflect(engine::Fields& f) {
  f.Field("m_languages", m_languages);
  f.Field("m_path", m_path);
  f.Field("m_prefix", m_prefix);
  f.Field("m_defaultLanguage", m_defaultLanguage);
  f.Method("Show", this, &LocalizationManager::Show);
  f.Method("SetLang", this, &LocalizationManager::SetLang);
}

void LocalizationManager::InitSystem() {
  engine::App* app = this->app();
  if (!app) {
    engine::Log::Error("LocalizationManager on " + node()->Path() +
                       " runs without an application: no language tables, every text shows \"??\"");
    return;
  }
  for (const LocaleLangData& language : m_languages) {
    const std::string_view id = LocaleCodeId(language.m_code);
    if (id.empty()) {
      engine::Log::Error("LocalizationManager on " + node()->Path() + ": language number " +
                         std::to_string(static_cast<int>(language.m_code)) +
                         " is not a known language: skipped");
      continue;
    }
    const std::string langId(id);
    // Only loaded tables count as duplicates: a language listed twice whose table is missing is
    // tried, and reported, twice.
    if (m_localizedTexts.contains(langId)) {
      engine::Log::Warning("LocalizationManager on " + node()->Path() + ": language \"" + langId +
                           "\" is configured twice: its table is loaded once");
      continue;
    }
    // A path of "lang", a prefix of "t_" and the id "ar" give "lang/t_ar"; no file extension is
    // added here.
    const std::string path = m_path + "/" + m_prefix + langId;
    const std::optional<std::string> text = app->resources().LoadText(path);
    if (!text) {
      engine::Log::Error("language table " + path + " is missing: texts in \"" + langId + "\" show \"??\"");
      continue;
    }
    LoadTable(langId, *text, path);
  }
  // Only a warning, because lookups in the current language work without the default table.
  if (!m_localizedTexts.contains(m_defaultLanguage))
    engine::Log::Warning("LocalizationManager on " + node()->Path() + ": the default language \"" +
                         m_defaultLanguage + "\" has no table: texts missing from a language show \"??\"");
}

void LocalizationManager::LoadTable(const std::string& langId, std::string_view tableText,
                                    std::string_view source) {
  CJson reader;
  std::unordered_map<std::string, std::string> pairs = reader.Deserialize(tableText, source);
  // An empty table is still stored, so HasLanguage answers true for it and its lookups go on to
  // the default language.
  if (pairs.empty()) engine::Log::Warning("language table " + std::string(source) + " holds no texts");
  TextTable table;
  table.reserve(pairs.size());
  // The value can be moved out, but the key is copied because map keys are const.
  for (auto& [key, value] : pairs) table.emplace(key, std::move(value));
  m_localizedTexts.insert_or_assign(langId, std::move(table));
}

// Drops the listener so that a later SetLang does not call into the scene being left. This must
// happen before the next scene's LocaleSceneManager registers itself, or the new listener would be
// lost.
void LocalizationManager::OnChangeScene(int) {
  m_listener = nullptr;
}

void LocalizationManager::Show(bool) {}

void LocalizationManager::SetLang(const std::string& value) {
  // Stored before the listener is called, since its refresh looks texts up by m_lang.
  m_lang = value;
  if (m_listener) m_listener->OnChangeLanguage(m_lang);
}

const LocalizationManager::TextTable* LocalizationManager::TableOf(std::string_view langId) const {
  auto it = m_localizedTexts.find(langId);
  return it == m_localizedTexts.end() ? nullptr : &it->second;
}

bool LocalizationManager::HasLanguage(std::string_view langId) const {
  return TableOf(langId) != nullptr;
}

const std::string& LocalizationManager::GetLocalizedText(std::string_view textId) const {
  if (textId.empty()) return NotFound();
  const TextTable* current = TableOf(m_lang);
  if (!current) return NotFound();
  if (auto it = current->find(textId); it != current->end()) return it->second;
  if (const TextTable* fallback = TableOf(m_defaultLanguage)) {
    if (auto it = fallback->find(textId); it != fallback->end()) return it->second;
  }
  return NotFound();
}

}  // namespace vantrel
