#pragma once
// The localization system: loads one language table per configured language when it is initialised,
// answers text lookups in the current language with a fallback to the default language, and tells
// its one listener (the running scene's locale scene manager) when the language changes.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/system.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "locale/locale_code.h"
#include "locale/locale_listener.h"

namespace vantrel {

class LocalizationManager : public engine::Behaviour, public ISystem {
  QF_BEHAVIOUR(LocalizationManager)

 public:
  void Reflect(engine::Fields& f) override;

  // Loads the tables of m_languages, in order.
  void InitSystem() override;
  void StartSystem(VantrelEngine&) override {}
  void UpdateSystem(float) override {}
  // Drops the listener: it belonged to the scene that has just gone. The new scene's locale scene
  // manager registers itself when it starts.
  void OnChangeScene(int index) override;

  // Shows or hides a language menu; the base manager has none.
  virtual void Show(bool flag);

  const std::string& Lang() const { return m_lang; }
  // Stores the language, then tells the listener, if there is one.
  void SetLang(const std::string& value);

  ILocaleListener* Listener() const { return m_listener; }
  void SetListener(ILocaleListener* listener) { m_listener = listener; }

  // The text of `textId` in the current language, else in the default language, else "??". A
  // language that was never loaded has no fallback: everything shows "??" then. The reference stays
  // valid for the manager's life (tables are loaded once).
  const std::string& GetLocalizedText(std::string_view textId) const;

  // Whether a table was loaded under `langId`.
  bool HasLanguage(std::string_view langId) const;
  const std::string& DefaultLanguage() const { return m_defaultLanguage; }

 protected:
  // Lets derived systems (and tests) load a table from text without a resource.
  void LoadTable(const std::string& langId, std::string_view tableText, std::string_view source);

 private:
  // Heterogeneous lookup, so a lookup by string_view builds no string.
  struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using TextTable = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

  const TextTable* TableOf(std::string_view langId) const;

  std::vector<LocaleLangData> m_languages;  // authored: languages to load, in order
  std::string m_path = "locale";            // authored: resource folder of the tables
  std::string m_prefix = "locale_";         // authored: table name prefix
  std::string m_defaultLanguage = "en";     // authored: the fallback language
  // language id -> (text id -> text); filled once in InitSystem.
  std::unordered_map<std::string, TextTable, StringHash, std::equal_to<>> m_localizedTexts;
  std::string m_lang;  // empty until a language is set: every lookup shows "??"
  ILocaleListener* m_listener = nullptr;
};

}  // namespace vantrel
