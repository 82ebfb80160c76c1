#pragma once
// A gift shown in a scene without pretend objects (the main menu): the node carrying this behaviour
// is there only once the gift `m_giftId` has been obtained. Gifts are earned in gameplay scenes, so
// the node decides once, when the scene starts; the gameplay scenes' own gift objects
// (PtdAchievable) also appear the moment their gift arrives.

#include <string>

#include "engine/behaviour.h"
#include "engine/fields.h"

namespace quenfold::pretend {

class QuenfoldPtdGiftDisplay : public engine::Behaviour {
  QF_BEHAVIOUR(QuenfoldPtdGiftDisplay)

 public:
  void Reflect(engine::Fields& f) override;

  // Authored.
  std::string m_giftId;

 protected:
  void Start() override;
};

}  // namespace quenfold::pretend
