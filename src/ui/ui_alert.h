#pragma once
// UIAlert: a panel with a title, a description and up to two buttons (yes and no). Code shows it,
// then fills it and binds a callback to each button it wants shown; the buttons call OnYes / OnNo
// through authored calls in the scene. Showing clears everything first, so the texts and bindings are
// set after Show(true).

#include <functional>
#include <string>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/ui_elements.h"

namespace vantrel {

class UIAlert : public engine::Behaviour {
  QF_BEHAVIOUR(UIAlert)

 public:
  using Callback = std::function<void()>;

  void Reflect(engine::Fields& f) override;

  // Hides the alert.
  void InitAlert();
  // Clears the alert, then shows or hides its node.
  UIAlert& Show(bool flag);
  // Empties both texts, drops both callbacks and hides both buttons.
  UIAlert& Clear();
  UIAlert& SetTitle(const std::string& txt);
  UIAlert& SetDescription(const std::string& txt);
  // Shows that button and keeps the callback for it.
  UIAlert& BindYes(Callback callback);
  UIAlert& BindNo(Callback callback);
  // Run the button's callback once, if any, drop it, then hide the alert.
  void OnYes();
  void OnNo();

  // Authored.
  engine::Ref<engine::Text> m_title;
  engine::Ref<engine::Text> m_desc;
  engine::NodeRef m_buttonYes;
  engine::NodeRef m_buttonNo;

 private:
  void Answer(Callback& callback);

  Callback m_callbackYes;
  Callback m_callbackNo;
};

}  // namespace vantrel
