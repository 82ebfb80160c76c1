#pragma once
// Marks the current language on the language panel: the mark (a ring with a tick) is moved onto the
// button of the language in use whenever the language changes, so a grown-up sees at once which one
// is chosen. Each entry pairs a language id with its button; a language without a button hides the
// mark. The language is read from the panel's own localization system (on this node or above it).

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"

namespace quenfold::pretend {

class QuenfoldPtdLocale;

class QuenfoldPtdLanguageMark : public engine::Behaviour {
  QF_BEHAVIOUR(QuenfoldPtdLanguageMark)

 public:
  struct LanguageButton {
    std::string m_lang;
    engine::NodeRef m_button;
    void Reflect(engine::Fields& f);
  };

  void Reflect(engine::Fields& f) override;
  void Start() override;
  void Update(float dt) override;

  // The language the mark shows now (empty before the first update).
  const std::string& MarkedLanguage() const { return m_marked; }

  // Authored.
  engine::NodeRef m_mark;
  std::vector<LanguageButton> m_buttons;

 private:
  void MarkLanguage(const std::string& lang);

  engine::Ref<QuenfoldPtdLocale> m_locale;
  std::string m_marked;
};

}  // namespace quenfold::pretend
