/*
 * Counts the time without touches and, when it is long enough, shows the hint node over one of the
 * targets for a while. UpdateComponent drives it as two alternating phases, waiting and showing,
 * and a touch returns either one to the start of the wait. Events only mark targets as tried,
 * which steers the choice of the next hint.
 */
#include "game/care/bath_idle_hint.h"

#include <cmath>
#include <numbers>

#include "engine/app.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/world.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

namespace {
// The hand taps at its target: a short dip and lift, this many times a second, this deep.
constexpr float kTapsPerSecond = 1.25f;
constexpr float kTapDepth = 18.0f;
}  // namespace

void BathIdleHint::HintTargetEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_target", m_target);
}

void BathIdleHint::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_hint", m_hint);
  f.Field("m_targets", m_targets);
  f.Field("m_idleSeconds", m_idleSeconds);
  f.Field("m_showSeconds", m_showSeconds);
  f.Field("m_offset", m_offset);
}

void BathIdleHint::InitComponent(vantrel::ISceneStarter& sceneStarter,
                                 vantrel::pretend::IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  // Runs parallel to m_targets; ReactToEvent and NextTarget index it without a range check, so it
  // must be sized before either runs.
  m_tried.assign(m_targets.size(), false);
  // Starts from the current count, so presses made before set-up don't look like a touch in the
  // first update.
  m_presses = Presses();
  m_idle = 0.0f;
  Hide();
}

uint64_t BathIdleHint::Presses() const {
  engine::App* app = world() ? world()->app() : nullptr;
  return app ? app->input().PressCount() : 0;
}

bool BathIdleHint::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  bool matched = false;
  for (size_t i = 0; i < m_targets.size(); ++i) {
    // One event may mark several targets. A target already tried is passed over, so a repeat of
    // its event alone returns false.
    if (!m_tried[i] && m_targets[i].Matches(ev, scope)) {
      m_tried[i] = true;
      matched = true;
    }
  }
  return matched;
}

int BathIdleHint::NextTarget() const {
  const int n = static_cast<int>(m_targets.size());
  // Untried ones first, going on from the last hint so that each gets its turn.
  for (int pass = 0; pass < 2; ++pass) {
    // With three targets, m_last 1 and only target 2 tried, the first pass skips 2 and returns 0.
    // Initially m_last is -1, so the search begins at 0. The second pass accepts tried targets
    // too.
    for (int step = 1; step <= n; ++step) {
      const int i = (m_last + step) % n;
      if (!m_targets[static_cast<size_t>(i)].m_target) continue;
      if (pass == 0 && m_tried[static_cast<size_t>(i)]) continue;
      return i;
    }
  }
  return -1;
}

void BathIdleHint::Show(int index) {
  engine::Node* hint = m_hint.get();
  engine::Node* target = m_targets[static_cast<size_t>(index)].m_target.get();
  if (!hint || !target) return;
  m_showing = index;
  m_last = index;
  m_shownFor = 0.0f;
  engine::RectTransform& r = hint->rect();
  // Placed in world space first, then read back as an anchored position, so that m_offset is added
  // in the hint's own units.
  r.SetWorldPosition(target->rect().WorldPosition());
  m_hintHome = {r.anchoredPosition.x + m_offset.x, r.anchoredPosition.y + m_offset.y};
  r.anchoredPosition = m_hintHome;
  hint->SetAsLastSibling();  // over everything the child might have moved in front of it
  hint->SetActive(true);
}

void BathIdleHint::Hide() {
  m_showing = -1;
  if (engine::Node* hint = m_hint.get()) hint->SetActive(false);
}

void BathIdleHint::UpdateComponent(float dt) {
  if (!IsActive()) return;
  const uint64_t presses = Presses();
  engine::App* app = world() ? world()->app() : nullptr;
  // The changed count catches a tap that began and ended between two updates; the active pointers
  // catch a finger held still.
  const bool touching = presses != m_presses || (app && app->input().ActivePointers() > 0);
  m_presses = presses;
  if (touching) {
    m_idle = 0.0f;
    if (IsShowing()) Hide();
    return;
  }
  if (IsShowing()) {
    m_shownFor += dt;
    if (m_shownFor >= m_showSeconds) {
      Hide();
      m_idle = 0.0f;
      return;
    }
    // The absolute sine gives one dip every 0.8 seconds: 0 at the start, full depth at 0.4 s (18
    // units down), back at 0.8 s.
    const float dip = std::fabs(std::sin(std::numbers::pi_v<float> * kTapsPerSecond * m_shownFor));
    if (engine::Node* hint = m_hint.get())
      hint->rect().anchoredPosition = {m_hintHome.x, m_hintHome.y - kTapDepth * dip};
    return;
  }
  m_idle += dt;
  if (m_idle < m_idleSeconds) return;
  const int next = NextTarget();
  if (next >= 0) Show(next);
  // Also reset when nothing could be shown, so the next attempt comes after another full wait.
  m_idle = 0.0f;
}

}  // namespace quenfold
