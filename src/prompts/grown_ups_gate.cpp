/*
 * Holds back a link's callback until three shapes have been pressed and held in the displayed
 * order. AskGrownUp stores the callback, deals new shapes and shows the panel; the pointer
 * listeners then start or stop a hold, and UpdateSystem times it and advances the step. Passing, a
 * wrong press, Close and the back key all end in Finish, which hides the panel and runs the
 * callback only on a pass. InitSystem must run first, since it records the authored positions and
 * scales that the rest relies on.
 */
#include "prompts/grown_ups_gate.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "engine/app.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/pointer_trigger.h"
#include "engine/rect_transform.h"
#include "foundation/math_extensions.h"
#include "prompts/front_panel.h"

namespace quenfold {

namespace {
// The shapes a grown-up holds, in order.
constexpr size_t kOrderLength = 3;
}  // namespace

GrownUpsGate::GrownUpsGate() : m_random(vantrel::MathExtensions::GetRandom()) {}
GrownUpsGate::~GrownUpsGate() = default;

void GrownUpsGate::Reflect(engine::Fields& f) {
  f.Field("m_shapeSprites", m_shapeSprites);
  f.Field("m_orderSlots", m_orderSlots);
  f.Field("m_doneMarks", m_doneMarks);
  f.Field("m_buttons", m_buttons);
  f.Field("m_orderArrow", m_orderArrow);
  f.Field("m_holdSeconds", m_holdSeconds);
  f.Field("m_holdSwell", m_holdSwell);
  f.Method("Close", this, &GrownUpsGate::Close);
}

void GrownUpsGate::InitSystem() {
  node()->SetActive(false);
  if (m_orderSlots.size() != kOrderLength || m_buttons.size() < kOrderLength ||
      m_shapeSprites.size() < m_buttons.size())
    engine::Log::Error("GrownUpsGate on " + node()->Path() + ": needs " + std::to_string(kOrderLength) +
                       " order slots, at least as many buttons and a shape sprite per button; every "
                       "link stays closed");
  // The authored x is recorded once because LayOutForReadingDirection overwrites it on the slots;
  // mirroring from the current value would flip them back at the next opening.
  for (const auto& slot : m_orderSlots) m_slotX.push_back(slot ? slot->rect().anchoredPosition.x : 0.0f);
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    engine::Image* image = m_buttons[i].get();
    // A scale is stored even for a missing image, and before the continue below, so that
    // m_buttonScale keeps the same indices as m_buttons.
    m_buttonScale.push_back(image ? image->rect().localScale : engine::Vec3{1.0f, 1.0f, 1.0f});
    engine::PointerTrigger* trigger = image ? image->node()->GetBehaviour<engine::PointerTrigger>() : nullptr;
    if (!trigger) {
      engine::Log::Error("GrownUpsGate on " + node()->Path() + ": button " + std::to_string(i) +
                         " has no PointerTrigger");
      continue;
    }
    m_connections.push_back(
        trigger->AddListener(engine::PointerEventKind::Down,
                             [this, i](const engine::PointerEventData& d) { OnButtonDown(i, d); }));
    m_connections.push_back(trigger->AddListener(
        engine::PointerEventKind::Up, [this, i](const engine::PointerEventData& d) { OnButtonUp(i, d); }));
  }
  if (engine::App* application = app()) {
    application->SetLinkGate(this);
    m_installed = true;
  }
}

void GrownUpsGate::OnDestroy() {
  if (m_installed)
    if (engine::App* application = app()) application->ClearLinkGate(this);
}

bool GrownUpsGate::IsShowing() const {
  return node()->ActiveInHierarchy();
}

// True means only that the gate has opened, not that it was passed. On false the callback is
// dropped and never runs.
bool GrownUpsGate::AskGrownUp(std::function<void()> onPassed) {
  if (IsShowing()) {
    engine::Log::Info("grown-ups' gate: already open; the new link request is dropped");
    return false;
  }
  // InitSystem only logs a bad setup, so it is tested again here: Shuffle would otherwise copy or
  // index beyond the ends of its lists.
  if (m_orderSlots.size() != kOrderLength || m_buttons.size() < kOrderLength ||
      m_shapeSprites.size() < m_buttons.size())
    return false;
  m_onPassed = std::move(onPassed);
  // The shapes and layout are set while the panel is still hidden, so it never appears with those
  // of the previous request.
  Shuffle();
  LayOutForReadingDirection();
  node()->SetActive(true);
  panels::BringToFront(*node());
  engine::Log::Info("grown-ups' gate: open");
  return true;
}

void GrownUpsGate::Shuffle() {
  // Each button shows a different shape; the order is three of the shapes on the buttons.
  std::vector<int> shapes(m_shapeSprites.size());
  std::iota(shapes.begin(), shapes.end(), 0);
  std::shuffle(shapes.begin(), shapes.end(), m_random);
  // With 5 sprites and 4 buttons, a shuffle to 4,0,3,1,2 puts 4,0,3,1 on the buttons. Shuffling
  // those to 3,4,1,0 makes the order 3,4,1. No shape repeats, so each step has exactly one right
  // button.
  m_buttonShapes.assign(shapes.begin(), shapes.begin() + static_cast<std::ptrdiff_t>(m_buttons.size()));
  std::vector<int> onButtons = m_buttonShapes;
  std::shuffle(onButtons.begin(), onButtons.end(), m_random);
  m_order.assign(onButtons.begin(), onButtons.begin() + static_cast<std::ptrdiff_t>(kOrderLength));

  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (engine::Image* image = m_buttons[i].get()) {
      image->sprite = m_shapeSprites[static_cast<size_t>(m_buttonShapes[i])];
      image->rect().localScale = m_buttonScale[i];
    }
  for (size_t i = 0; i < m_orderSlots.size(); ++i)
    if (engine::Image* image = m_orderSlots[i].get())
      image->sprite = m_shapeSprites[static_cast<size_t>(m_order[i])];
  for (const engine::NodeRef& mark : m_doneMarks)
    if (mark) mark->SetActive(false);
  m_step = 0;
  m_heldButton = -1;
  m_heldTime = 0.0f;
}

void GrownUpsGate::LayOutForReadingDirection() {
  // Right to left mirrors the x positions around 0: slots at -100, 0, 100 move to 100, 0, -100, so
  // the first shape stands on the right.
  const float direction = panels::IsRightToLeft() ? -1.0f : 1.0f;
  for (size_t i = 0; i < m_orderSlots.size(); ++i) {
    if (engine::Image* image = m_orderSlots[i].get())
      image->rect().anchoredPosition.x = direction * m_slotX[i];
    if (i < m_doneMarks.size() && m_doneMarks[i])
      m_doneMarks[i]->rect().anchoredPosition.x = direction * m_slotX[i];
  }
  if (m_orderArrow) {
    engine::Vec3& scale = m_orderArrow->rect().localScale;
    // Taking the absolute value first makes this repeatable: an arrow already at -1 stays at -1
    // instead of flipping back.
    scale.x = direction * std::abs(scale.x);
  }
}

void GrownUpsGate::OnButtonDown(size_t button, const engine::PointerEventData& data) {
  if (!IsShowing() || m_step >= static_cast<int>(kOrderLength)) return;
  // -1 means that nothing is held. Another finger on the same button is ignored, and the hold
  // stays with the first pointer.
  if (m_heldButton >= 0) {
    // A second finger while one shape is held: a grown-up holds one shape at a time.
    if (static_cast<size_t>(m_heldButton) != button) Finish(false);
    return;
  }
  if (m_buttonShapes[button] != m_order[static_cast<size_t>(m_step)]) {
    engine::Log::Info("grown-ups' gate: a wrong shape was pressed");
    Finish(false);
    return;
  }
  m_heldButton = static_cast<int>(button);
  m_heldPointer = data.pointerId;
  m_heldTime = 0.0f;
}

void GrownUpsGate::OnButtonUp(size_t button, const engine::PointerEventData& data) {
  // Only the pointer that started the hold can end it. After a completed hold m_heldButton is -1,
  // so the later release does nothing.
  if (m_heldButton == static_cast<int>(button) && m_heldPointer == data.pointerId) StopHold();
}

// Leaves m_step alone: letting go early loses the time of this hold, but not the steps already
// done, and the same shape can be tried again.
void GrownUpsGate::StopHold() {
  if (m_heldButton >= 0)
    if (engine::Image* image = m_buttons[static_cast<size_t>(m_heldButton)].get())
      image->rect().localScale = m_buttonScale[static_cast<size_t>(m_heldButton)];
  m_heldButton = -1;
  m_heldTime = 0.0f;
}

void GrownUpsGate::UpdateSystem(float dt) {
  if (!IsShowing()) return;
  // Another panel opened meanwhile (the rate prompt at a scene change) came to the front; the gate
  // goes back over it.
  if (const engine::Node* parent = node()->parent(); parent && parent->children().back().get() != node())
    panels::BringToFront(*node());
  if (engine::App* application = app(); application && application->input().KeyDown(engine::Key::Back)) {
    // Taken for the gate, so the scene behind (its home button, the exit panel) does not act on it.
    application->input().ConsumeKeyDown(engine::Key::Back);
    Finish(false);
    return;
  }
  if (m_heldButton < 0) return;
  m_heldTime += dt;
  const size_t held = static_cast<size_t>(m_heldButton);
  // The lower bound of 0.01 avoids dividing by zero. With m_holdSeconds 2 and m_holdSwell 0.2, one
  // second gives progress 0.5 and a scale factor of 1.1.
  const float progress = std::min(1.0f, m_heldTime / std::max(m_holdSeconds, 0.01f));
  if (engine::Image* image = m_buttons[held].get()) {
    const float swell = 1.0f + m_holdSwell * progress;
    image->rect().localScale = {m_buttonScale[held].x * swell, m_buttonScale[held].y * swell,
                                m_buttonScale[held].z};
  }
  if (progress < 1.0f) return;
  // Clearing the hold before the step advances means that the next shape needs a new press, even
  // if the finger is still down.
  StopHold();
  if (static_cast<size_t>(m_step) < m_doneMarks.size() && m_doneMarks[static_cast<size_t>(m_step)])
    m_doneMarks[static_cast<size_t>(m_step)]->SetActive(true);
  if (++m_step >= static_cast<int>(kOrderLength)) Finish(true);
}

void GrownUpsGate::Close() {
  if (IsShowing()) Finish(false);
}

// A hidden gate returns false, leaving the key to whoever is asked next.
bool GrownUpsGate::HandleBackKey() {
  if (!IsShowing()) return false;
  Finish(false);
  return true;
}

void GrownUpsGate::Finish(bool passed) {
  StopHold();
  node()->SetActive(false);
  // The callback is moved out and the member cleared before the call, so a callback that asks the
  // gate again finds it closed and its new request is not wiped afterwards. A moved-from
  // std::function has an unspecified state, hence the explicit null.
  std::function<void()> onPassed = std::move(m_onPassed);
  m_onPassed = nullptr;
  engine::Log::Info(passed ? "grown-ups' gate: passed, the link opens"
                           : "grown-ups' gate: closed, the link stays closed");
  if (passed && onPassed) onPassed();
}

}  // namespace quenfold
