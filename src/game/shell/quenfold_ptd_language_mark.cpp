/*
 * Compares the current language with the last one handled on each update and, when they differ,
 * reparents a single mark node to the matching button. The localization system it asks is looked
 * up once, in Start; without it Update does nothing.
 */
#include "game/shell/quenfold_ptd_language_mark.h"

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/string_ext.h"
#include "game/shell/quenfold_ptd_locale.h"

namespace quenfold::pretend {

void QuenfoldPtdLanguageMark::LanguageButton::Reflect(engine::Fields& f) {
  f.Field("m_lang", m_lang);
  f.Field("m_button", m_button);
}

void QuenfoldPtdLanguageMark::Reflect(engine::Fields& f) {
  f.Field("m_mark", m_mark);
  f.Field("m_buttons", m_buttons);
}

void QuenfoldPtdLanguageMark::Start() {
  // The search begins at this node, and the nearest localization system wins.
  for (engine::Node* n = node(); n; n = n->parent()) {
    if (auto* locale = n->GetBehaviour<QuenfoldPtdLocale>()) {
      m_locale = engine::Ref<QuenfoldPtdLocale>(locale);
      break;
    }
  }
}

void QuenfoldPtdLanguageMark::Update(float) {
  const QuenfoldPtdLocale* locale = m_locale.get();
  // An empty m_marked means no language has been handled yet and forces a pass.
  if (!locale || (!m_marked.empty() && m_marked == locale->Lang())) return;
  MarkLanguage(locale->Lang());
}

void QuenfoldPtdLanguageMark::MarkLanguage(const std::string& lang) {
  // Recorded before the search, so a language without a button is looked for once and not again on
  // every frame.
  m_marked = lang;
  engine::Node* mark = m_mark.get();
  if (!mark) return;
  for (const LanguageButton& entry : m_buttons) {
    engine::Node* button = entry.m_button.get();
    if (!button || !vantrel::StringExt::IsEqual(entry.m_lang, lang)) continue;
    // Under the button, behind its label, centred on it.
    mark->SetParent(button, false);
    mark->SetAsFirstSibling();
    mark->rect().anchoredPosition = {0.0f, 0.0f};
    mark->SetActive(true);
    return;
  }
  mark->SetActive(false);
}

}  // namespace quenfold::pretend
