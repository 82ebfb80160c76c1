#pragma once
// Fires events whose id ends in a random number. When the game starts it can send
// "ev_startrandom" + n (n between m_minNumber and m_maxNumber, both included) from its node's name;
// each request filter sends its own event with a number drawn from that event's own bounds appended
// to the event id, so content can branch on the number with ordinary filters ("ev_pick1", "ev_pick2").

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/random.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel::pretend {

class PtdRandomNumber : public PtdComponentActive {
  QF_BEHAVIOUR(PtdRandomNumber)

 public:
  static constexpr std::string_view kStartEventId = "ev_startrandom";

  // The event to send, with the bounds of its number (both included).
  class RandomNumberSenderEv : public BaseSenderEv {
   public:
    int32_t m_minNumber = 0;
    int32_t m_maxNumber = 0;

    void Reflect(engine::Fields& f) override;
  };

  // A request filter and the event it sends.
  class RandomNumberEvent : public BaseReceiverEv {
   public:
    RandomNumberSenderEv m_onRandomNumberEv;

    void Reflect(engine::Fields& f) override;
  };

  PtdRandomNumber();

  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  void OnStartGame() override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  // A uniform whole number from min to max, both included; min when max is below it.
  int GetRandom(int min, int max);
  // Broadcasts ev's sender id with ev's event id followed by `number` in decimal.
  void GenerateRandomEvent(const BaseSenderEv& ev, int number);

  // Authored.
  std::vector<RandomNumberEvent> m_randomNumberEvs;
  bool m_randomOnStart = false;
  int32_t m_minNumber = 0;
  int32_t m_maxNumber = 0;

 private:
  Random m_rand;
};

}  // namespace vantrel::pretend
