#include "pretend/components/textable.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/text.h"

namespace vantrel::pretend {

void TextEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_text", m_text);
  f.Field("m_typeDuration", m_typeDuration);
}

void PtdTextable::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_textEvs", m_textEvs);
  f.Field("m_text", m_text);
}

void PtdTextable::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_writer.reset();
  if (!m_text)
    engine::Log::Warning("PtdTextable on " + node()->Path() + " has no text element; it shows nothing");
}

void PtdTextable::SetText(const std::string& txt) {
  engine::Text* text = m_text.get();
  if (!text) return;
  // Only a changed text is written: the draw list lays a text out again whenever it changes.
  if (text->text != txt) text->text = txt;
  // Logical order: the draw list shapes and orders it (a localized text set before may have been
  // shaped already, and drawing this one as it is would show isolated letters).
  text->visualOrder = false;
}

bool PtdTextable::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const TextEv& filter : m_textEvs) {
    if (!filter.Matches(ev, scope)) continue;
    if (filter.m_typeDuration > 0.0f) {
      // A new typed text replaces the one being typed.
      m_writer.emplace(filter.m_typeDuration);
      m_writer->AddText(filter.m_text);
      m_typedText = filter.m_text;
    } else {
      SetText(filter.m_text);
    }
    return true;
  }
  return false;
}

void PtdTextable::UpdateComponent(float dt) {
  if (!m_writer) return;
  if (m_writer->Write(dt, m_shown)) {
    SetText(m_shown);
    return;
  }
  m_writer.reset();
  SetText(m_typedText);
}

}  // namespace vantrel::pretend
