#include "game/care/idle_blink.h"

#include <algorithm>

#include "engine/node.h"
#include "foundation/math_extensions.h"

namespace quenfold {

// A placeholder seed: the generator is seeded afresh at Start.
IdleBlink::IdleBlink() : m_rand(0) {}

void IdleBlink::Reflect(engine::Fields& f) {
  f.Field("m_eyes", m_eyes);
  f.Field("m_closedSeconds", m_closedSeconds);
  f.Field("m_minWait", m_minWait);
  f.Field("m_maxWait", m_maxWait);
}

void IdleBlink::Start() {
  m_rand = vantrel::MathExtensions::GetRandom();
  SetClosed(false);
  m_left = DrawWait();
}

float IdleBlink::DrawWait() {
  // Whole hundredths of a second between the two bounds.
  const int lo = static_cast<int>(std::max(m_minWait, 0.0f) * 100.0f);
  const int hi = std::max(lo + 1, static_cast<int>(m_maxWait * 100.0f));
  return static_cast<float>(m_rand.Next(lo, hi)) / 100.0f;
}

void IdleBlink::Update(float dt) {
  m_left -= dt;
  if (m_left > 0.0f) return;
  SetClosed(!m_closed);
  m_left = m_closed ? m_closedSeconds : DrawWait();
}

void IdleBlink::SetClosed(bool closed) {
  m_closed = closed;
  if (engine::Node* eyes = m_eyes.get()) eyes->SetActive(closed);
}

}  // namespace quenfold
