#pragma once
// A localized text element: it names the text id it shows and takes the looked-up text. LocaleText
// is the behaviour that drives one of the engine's Text elements this way.

#include <string>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/ui_elements.h"

namespace vantrel {

class ILocaleText {
 public:
  virtual ~ILocaleText() = default;
  // The text id to look up.
  virtual const std::string& LocId() const = 0;
  // The text to show.
  virtual void SetLocText(const std::string& text) = 0;
  // The language of the texts set from now on, and whether they are already shaped into visual
  // order (Arabic). An element whose renderer orders right-to-left text itself must pass the flag
  // on, or the text is reversed twice; the language lets it pick fonts (Japanese or Chinese forms
  // of the same ideographs). Elements that need neither may ignore it.
  virtual void SetLocLanguage(const std::string& /*langId*/, bool /*isVisualOrder*/) {}
};

class LocaleText : public engine::Behaviour, public ILocaleText {
  QF_BEHAVIOUR(LocaleText)

 public:
  void Reflect(engine::Fields& f) override;

  const std::string& LocId() const override { return m_textId; }
  void SetLocText(const std::string& text) override;
  // The element's language follows the current language unless the element was authored with a
  // language of its own (a label that always shows, say, Japanese).
  void SetLocLanguage(const std::string& langId, bool isVisualOrder) override;
  // The element this drives (m_text, else the Text on its own node), or null.
  engine::Text* DrivenText() const;

 private:
  // The element to drive; when it is not authored, the Text on this behaviour's own node.
  engine::Text* Target();

  engine::Ref<engine::Text> m_text;  // authored
  std::string m_textId;              // authored
  std::string m_langId;
  bool m_isVisualOrder = false;
  // Decided the first time a language is given: true when the element had no language then.
  bool m_decidedLanguage = false;
  bool m_followsLanguage = false;
  bool m_reportedMissingText = false;
};

}  // namespace vantrel
