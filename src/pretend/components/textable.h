#pragma once
// PtdTextable: fills a text element on events, at once or typed out letter by letter. The text is
// handed over in logical order and shaped by the draw list at every step, so a right-to-left text
// typed out shows each prefix in its joined forms (an Arabic letter changes shape as the next one
// arrives), never as raw isolated letters.

#include <optional>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/text.h"
#include "foundation/type_writer.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel::pretend {

// A filter and the text it shows; m_typeDuration is the time per letter (0 or less: all at once).
class TextEv : public BaseReceiverEv {
 public:
  std::string m_text;
  float m_typeDuration = 0.0f;

  void Reflect(engine::Fields& f) override;
};

class PtdTextable : public PtdComponentActive, public IUpdateableComponent {
  QF_BEHAVIOUR(PtdTextable)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  void UpdateComponent(float dt) override;

  // Shows `txt` at once (a running type writer keeps running).
  void SetText(const std::string& txt);
  bool IsTyping() const { return m_writer.has_value(); }

  // Authored.
  std::vector<TextEv> m_textEvs;
  engine::Ref<engine::Text> m_text;

 protected:
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

 private:
  std::optional<CTypeWriter> m_writer;
  std::string m_typedText;  // the writer's whole text, left in place when it is done
  std::string m_shown;      // scratch for the prefix typed so far, reused every frame
};

}  // namespace vantrel::pretend
