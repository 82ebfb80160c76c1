/*
 * Builds an amount as text from digit taps, turns it into a number on submit and adds it to
 * m_total. The input text is itself the store of the amount being typed; no separate number is
 * kept. Independently of that, ReactToEvent keeps two item counters and compares them after each
 * bagged item.
 */
#include "game/shop/shop_cash_register_controller.h"

#include <charconv>
#include <string>

#include "audio/sfx_manager.h"
#include "pretend/components/sfx_manager_ext.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

namespace {
constexpr const char* kDigitSound = "cashier_button";
constexpr const char* kSubmitSound = "submit_button";
}  // namespace

void ShopCashRegisterController::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_onCountItemInCartEv", m_onCountItemInCartEv);
  f.Field("m_onItemInBag", m_onItemInBag);
  f.Field("m_onSubmitPriceEv", m_onSubmitPriceEv);
  f.Field("m_onAllItemDone", m_onAllItemDone);
  f.Field("m_textInput", m_textInput);
  f.Field("m_textTotal", m_textTotal);
  f.Field("m_paymentText", m_paymentText);
  // The tap handlers are bound by these strings, so content that calls them depends on the exact
  // spelling.
  f.Method("OnTapNumber", this, &ShopCashRegisterController::OnTapNumber);
  f.Method("OnTapSubmit", this, &ShopCashRegisterController::OnTapSubmit);
}

void ShopCashRegisterController::InitComponent(vantrel::ISceneStarter& sceneStarter,
                                               vantrel::pretend::IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sfxManager = vantrel::pretend::SfxManagerExt::FromEngine();
}

void ShopCashRegisterController::OnStartGame() {
  if (m_textInput) m_textInput->text = "0";
  if (m_textTotal) m_textTotal->text = "0";
  m_itemInCart = 0;
}

void ShopCashRegisterController::OnTapNumber(int number) {
  if (number < 0 || number > 9 || !m_textInput) return;
  std::string& input = m_textInput->text;
  // A full display returns before the sound is played, so an ignored tap is silent.
  if (input.size() >= kMaxInputDigits) return;
  const char digit = static_cast<char>('0' + number);
  // From "0", tapping 5 and then 3 gives "5" and then "53". Tapping 0 on "0" leaves it as it is,
  // so a leading zero takes up no digit.
  if (input == "0" || input.empty())
    input.assign(1, digit);
  else
    input.push_back(digit);
  if (m_sfxManager) m_sfxManager->PlaySound(kDigitSound);
}

void ShopCashRegisterController::OnTapSubmit() {
  int amount = 0;
  if (m_textInput) {
    const std::string& input = m_textInput->text;
    // The input only ever holds one or two digits; anything else (an authored text) counts as 0.
    const auto [end, ec] = std::from_chars(input.data(), input.data() + input.size(), amount);
    // from_chars stops at the first character that is not a digit without reporting an error: "5a"
    // would give 5. Comparing the end pointer catches that.
    if (ec != std::errc() || end != input.data() + input.size()) amount = 0;
    // Must follow the parsing, because input refers to this same string.
    m_textInput->text = "0";
  }
  m_total += amount;
  // The texts are refreshed before the broadcast, so a receiver finds the new total on show.
  ShowTotal();
  if (m_sfxManager) m_sfxManager->PlaySound(kSubmitSound);
  BroadcastEvent(m_onSubmitPriceEv);
}

void ShopCashRegisterController::ShowTotal() {
  const std::string total = std::to_string(m_total);
  if (m_textTotal) m_textTotal->text = total;
  if (m_paymentText) m_paymentText->text = total;
}

bool ShopCashRegisterController::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  if (m_onCountItemInCartEv.Matches(ev, scope)) {
    ++m_itemInCart;
    return true;
  }
  if (m_onItemInBag.Matches(ev, scope)) {
    ++m_itemInBag;
    // With three items in the cart, the first two bagged send nothing and the third sends the
    // event.
    if (m_itemInBag == m_itemInCart) BroadcastEvent(m_onAllItemDone);
    return true;
  }
  return false;
}

}  // namespace quenfold
