/*
 * Writes looked-up text into an engine Text element. SetLocLanguage stores the language and order
 * flag, and SetLocText applies them with the text, so the language has to be given first.
 */
#include "locale/locale_text.h"

#include "engine/log.h"
#include "engine/node.h"

namespace vantrel {

void LocaleText::Reflect(engine::Fields& f) {
  f.Field("m_text", m_text);
  f.Field("m_textId", m_textId);
}

engine::Text* LocaleText::DrivenText() const {
  if (engine::Text* text = m_text.get()) return text;
  return node() ? node()->GetBehaviour<engine::Text>() : nullptr;
}

engine::Text* LocaleText::Target() {
  if (engine::Text* text = DrivenText()) return text;
  // Target runs again on every refresh, so the flag limits the warning to one per component.
  if (!m_reportedMissingText) {
    m_reportedMissingText = true;
    engine::Log::Warning("LocaleText on " + (node() ? node()->Path() : std::string("?")) +
                         " has no text element (m_text is not set and its node has no Text): \"" + m_textId +
                         "\" is not shown");
  }
  return nullptr;
}

void LocaleText::SetLocText(const std::string& text) {
  engine::Text* target = Target();
  if (!target) return;
  target->text = text;
  target->visualOrder = m_isVisualOrder;
  if (m_decidedLanguage && m_followsLanguage) target->language = m_langId;
}

void LocaleText::SetLocLanguage(const std::string& langId, bool isVisualOrder) {
  m_langId = langId;
  m_isVisualOrder = isVisualOrder;
  if (!m_decidedLanguage) {
    if (engine::Text* target = Target()) {
      m_decidedLanguage = true;
      // Judged only once, before SetLocText writes a language into the element; a later check
      // would find that written language and mistake it for an authored one.
      m_followsLanguage = target->language.empty();
    }
  }
}

}  // namespace vantrel
