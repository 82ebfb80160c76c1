#include "ui/ui_alert.h"

#include <utility>

#include "engine/node.h"

namespace vantrel {

void UIAlert::Reflect(engine::Fields& f) {
  f.Field("m_title", m_title);
  f.Field("m_desc", m_desc);
  f.Field("m_buttonYes", m_buttonYes);
  f.Field("m_buttonNo", m_buttonNo);
  f.Method("InitAlert", this, &UIAlert::InitAlert);
  f.Method("OnYes", this, &UIAlert::OnYes);
  f.Method("OnNo", this, &UIAlert::OnNo);
}

void UIAlert::InitAlert() {
  Show(false);
}

UIAlert& UIAlert::Show(bool flag) {
  Clear();
  node()->SetActive(flag);
  return *this;
}

UIAlert& UIAlert::Clear() {
  if (m_title) m_title->text.clear();
  if (m_desc) m_desc->text.clear();
  m_callbackYes = nullptr;
  m_callbackNo = nullptr;
  if (m_buttonYes) m_buttonYes->SetActive(false);
  if (m_buttonNo) m_buttonNo->SetActive(false);
  return *this;
}

UIAlert& UIAlert::SetTitle(const std::string& txt) {
  if (m_title) m_title->text = txt;
  return *this;
}

UIAlert& UIAlert::SetDescription(const std::string& txt) {
  if (m_desc) m_desc->text = txt;
  return *this;
}

UIAlert& UIAlert::BindYes(Callback callback) {
  if (m_buttonYes) m_buttonYes->SetActive(true);
  m_callbackYes = std::move(callback);
  return *this;
}

UIAlert& UIAlert::BindNo(Callback callback) {
  if (m_buttonNo) m_buttonNo->SetActive(true);
  m_callbackNo = std::move(callback);
  return *this;
}

void UIAlert::OnYes() {
  Answer(m_callbackYes);
}
void UIAlert::OnNo() {
  Answer(m_callbackNo);
}

void UIAlert::Answer(Callback& callback) {
  // Taken out before it runs: the callback may clear or rebind the alert, which would otherwise
  // destroy the closure while it is running; and a second tap finds nothing to run.
  Callback run = std::move(callback);
  callback = nullptr;
  if (run) run();
  Show(false);
}

}  // namespace vantrel
