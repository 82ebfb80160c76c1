#pragma once
// A character's blink: every few seconds (a random wait between m_minWait and m_maxWait) the
// closed-eyes picture m_eyes is shown for m_closedSeconds. Decoration only; nothing is saved.

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "foundation/random.h"

namespace quenfold {

class IdleBlink : public engine::Behaviour {
  QF_BEHAVIOUR(IdleBlink)

 public:
  IdleBlink();
  void Reflect(engine::Fields& f) override;
  void Start() override;
  void Update(float dt) override;

  bool IsClosed() const { return m_closed; }

  // Authored.
  engine::NodeRef m_eyes;
  float m_closedSeconds = 0.15f;
  float m_minWait = 2.5f;
  float m_maxWait = 5.0f;

 private:
  void SetClosed(bool closed);
  float DrawWait();

  vantrel::Random m_rand;
  float m_left = 0.0f;  // seconds until the eyes open or close next
  bool m_closed = false;
};

}  // namespace quenfold
