#pragma once
// The shop's till. The number pad's buttons call OnTapNumber(digit) and OnTapSubmit(): the child
// types an amount of at most two digits (a leading 0 is replaced by the first digit typed) and each
// submitted amount is added to the running total, which the total and payment texts show. Amounts are
// never checked against prices: every amount a child types is a good one.
//
// It also counts the items put into the cart and those then put into the bag; when the bag has as
// many as the cart, every item is bagged and m_onAllItemDone goes out.

#include <cstdint>

#include "engine/fields.h"
#include "engine/ui_elements.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel {
class SfxManager;
}

namespace quenfold {

class ShopCashRegisterController : public vantrel::pretend::PtdComponentActive {
  QF_BEHAVIOUR(ShopCashRegisterController)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  // The display holds this many digits; further digits are ignored.
  static constexpr size_t kMaxInputDigits = 2;

  void Reflect(engine::Fields& f) override;
  void InitComponent(vantrel::ISceneStarter& sceneStarter,
                     vantrel::pretend::IGameController& gameController) override;
  void OnStartGame() override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  // A digit from 0 to 9 (anything else is ignored).
  void OnTapNumber(int number);
  void OnTapSubmit();

  int32_t Total() const { return m_total; }
  int32_t ItemInCart() const { return m_itemInCart; }
  int32_t ItemInBag() const { return m_itemInBag; }

  // Authored.
  BaseReceiverEv m_onCountItemInCartEv;
  BaseReceiverEv m_onItemInBag;
  BaseSenderEv m_onSubmitPriceEv;
  BaseSenderEv m_onAllItemDone;
  engine::Ref<engine::Text> m_textInput;
  engine::Ref<engine::Text> m_textTotal;
  engine::Ref<engine::Text> m_paymentText;

 private:
  void ShowTotal();

  vantrel::SfxManager* m_sfxManager = nullptr;
  int32_t m_total = 0;
  int32_t m_itemInCart = 0;
  int32_t m_itemInBag = 0;
};

}  // namespace quenfold
