#include "pretend/components/tap_lift.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/app.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/physical_screen.h"
#include "engine/rect_transform.h"

namespace vantrel::pretend {

namespace {

// Eases the lifted look in and out: quick at first, gentle at the end.
float EaseOut(float t) {
  const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
  return 1.0f - u * u;
}

}  // namespace

TapLift* TapLift::ForScene(engine::RectTransform& objectRoot) {
  engine::Node* rootNode = objectRoot.node();
  engine::Node* holderParent = rootNode->parent() ? rootNode->parent() : rootNode;
  if (engine::Node* existing = holderParent->FindChild(kNodeName))
    if (TapLift* lift = existing->GetBehaviour<TapLift>()) return lift;
  engine::Node* node = holderParent->AddChild(kNodeName);
  node->rect().anchorMin = {0.0f, 0.0f};
  node->rect().anchorMax = {1.0f, 1.0f};
  // The catcher: an invisible picture over the whole screen that takes every touch while lifted.
  auto* catcher = node->AddBehaviour<engine::Image>();
  catcher->color = {1.0f, 1.0f, 1.0f, 0.0f};
  node->AddBehaviour<engine::PointerTrigger>();
  engine::Node* glow = node->AddChild("Glow");
  auto* glowImage = glow->AddBehaviour<engine::Image>();
  glowImage->sprite = "sprites/common/lift_glow";
  glowImage->catchesTouches = false;
  TapLift* lift = node->AddBehaviour<TapLift>();
  node->SetActive(false);
  return lift;
}

void TapLift::Awake() {
  engine::Node* n = node();
  m_rect = &n->rect();
  m_catcher = n->GetBehaviour<engine::Image>();
  m_glow = n->FindChild("Glow");
  if (auto* trigger = n->GetBehaviour<engine::PointerTrigger>()) {
    m_click = trigger->AddListener(engine::PointerEventKind::Click,
                                   [this](const engine::PointerEventData& d) { OnClick(d); });
    m_down = trigger->AddListener(engine::PointerEventKind::Down,
                                  [this](const engine::PointerEventData& d) { OnDown(d); });
    m_beginDrag = trigger->AddListener(engine::PointerEventKind::BeginDrag,
                                       [this](const engine::PointerEventData& d) { OnBeginDrag(d); });
  }
}

void TapLift::OnDestroy() {
  // The scene is going: the object goes with it, and its record already holds the lift's origin.
  m_lifted.Clear();
}

bool TapLift::IsLifted(const ITapPlaceable& drag) const {
  return m_lifted.get() == &drag;
}

bool TapLift::Lift(ITapPlaceable& drag) {
  if (IsLifting()) return false;
  if (m_lifted) Settle();
  engine::RectTransform* target = drag.LiftTarget();
  if (!target) return false;
  m_lifted = engine::Ref<ITapPlaceable>(&drag);
  m_origin = target->anchoredPosition;
  m_originScale = target->localScale;
  m_originAngle = target->localEulerAngles.z;
  m_time = 0.0f;
  m_idle = 0.0f;
  m_amount = 0.0f;
  m_puttingBack = false;
  // The tap that lifted is still going up: its release must not count as the next tap.
  m_ignoreGesture = false;
  engine::App* a = app();
  m_presses = a ? a->input().PressCount() : 0;
  drag.OnLiftChanged(true);
  if (!drag.KeepsSiblingOrder()) target->node()->SetAsLastSibling();
  node()->SetActive(true);
  node()->SetAsLastSibling();
  CatchTouches(true);
  Pose(0.0f, 0.0f);
  return true;
}

void TapLift::CatchTouches(bool catches) {
  if (m_catcher) m_catcher->catchesTouches = catches;
  if (m_glow) m_glow->SetActive(catches);
}

void TapLift::Pose(float amount, float time) {
  ITapPlaceable* drag = m_lifted.get();
  engine::RectTransform* target = drag ? drag->LiftTarget() : nullptr;
  if (!target) return;
  m_amount = amount;
  const float wobble = std::sin(time * 2.0f * std::numbers::pi_v<float> / kWobblePeriod);
  target->anchoredPosition = m_origin + engine::Vec2{0.0f, kRise * amount};
  const float grow = 1.0f + kGrow * amount;
  target->localScale = {m_originScale.x * grow, m_originScale.y * grow, m_originScale.z};
  target->localEulerAngles.z = m_originAngle + kWobbleDegrees * wobble * amount;
  FollowWithGlow();
}

void TapLift::FollowWithGlow() {
  ITapPlaceable* drag = m_lifted.get();
  engine::RectTransform* target = drag ? drag->LiftTarget() : nullptr;
  if (!m_glow || !target || !m_glow->activeSelf()) return;
  // A ring a little larger than the object, on its pivot, in this node's canvas units.
  const engine::Vec2 size = target->RectSize();
  const engine::Vec2 scale = {target->WorldScale().x / std::max(m_rect->WorldScale().x, 1e-6f),
                              target->WorldScale().y / std::max(m_rect->WorldScale().y, 1e-6f)};
  const float side = std::max(size.x * scale.x, size.y * scale.y) * 1.5f;
  m_glow->rect().sizeDelta = {side, side};
  m_glow->rect().SetWorldPosition(target->WorldPosition());
}

void TapLift::Update(float dt) {
  if (!m_lifted) {
    node()->SetActive(false);
    return;
  }
  m_time += dt;
  if (m_puttingBack) {
    m_backLeft -= dt / kPutBackTime;
    if (m_backLeft <= 0.0f) {
      Settle();
      return;
    }
    // Quick at first, landing gently.
    Pose(m_backFrom * m_backLeft * m_backLeft, m_time);
    return;
  }
  engine::App* a = app();
  if (a) {
    // Any press anywhere counts as a touch, also one that went down and up within a frame.
    const unsigned long long presses = a->input().PressCount();
    if (presses != m_presses) m_idle = 0.0f;
    m_presses = presses;
    if (a->input().KeyDown(engine::Key::Back)) {
      PutBack();
      return;
    }
  }
  m_idle += dt;
  if (m_idle >= kIdleTimeout) {
    PutBack();
    return;
  }
  Pose(EaseOut(std::min(m_time / kLiftTime, 1.0f)), m_time);
}

void TapLift::PutBack() {
  if (!m_lifted || m_puttingBack) return;
  m_puttingBack = true;
  // The glide back starts from how lifted it looks now.
  m_backFrom = m_amount;
  m_backLeft = 1.0f;
  CatchTouches(false);
}

void TapLift::Release() {
  if (m_lifted) Settle();
}

void TapLift::Settle() {
  ITapPlaceable* drag = m_lifted.get();
  if (drag) {
    Pose(0.0f, 0.0f);
    if (engine::RectTransform* target = drag->LiftTarget()) target->localEulerAngles.z = m_originAngle;
    drag->OnLiftChanged(false);
  }
  m_lifted.Clear();
  m_puttingBack = false;
  CatchTouches(false);
  node()->SetActive(false);
}

bool TapLift::PressedInWristBand(engine::Vec2 screenPos) const {
  const engine::App* a = app();
  if (!a) return false;
  // Screen positions grow upwards from the bottom edge.
  return screenPos.y < engine::kRestingWristBandMm * a->pixelsPerMillimetre();
}

bool TapLift::IsRestingWrist(const engine::PointerEventData& data) const {
  return std::find(m_wristPointers.begin(), m_wristPointers.end(), data.pointerId) != m_wristPointers.end();
}

void TapLift::OnDown(const engine::PointerEventData& data) {
  engine::App* a = app();
  if (!a) return;
  const engine::Input& input = a->input();
  std::erase_if(m_wristPointers, [&](int id) { return id == data.pointerId || !input.IsPointerDown(id); });
  if (PressedInWristBand(data.position)) {
    m_wristPointers.push_back(data.pointerId);
    return;
  }
  // A second finger while lifted: the child is not placing one thing, so it goes back safely.
  if (input.ActivePointers() - m_wristPointers.size() > 1) {
    m_ignoreGesture = true;
    PutBack();
    return;
  }
  m_ignoreGesture = false;
}

void TapLift::OnBeginDrag(const engine::PointerEventData& data) {
  if (IsRestingWrist(data)) return;
  // A swipe is not a tap on a place.
  m_ignoreGesture = true;
  PutBack();
}

void TapLift::OnClick(const engine::PointerEventData& data) {
  if (IsRestingWrist(data) || m_ignoreGesture || !IsLifting()) return;
  ITapPlaceable* drag = m_lifted.get();
  engine::RectTransform* target = drag ? drag->LiftTarget() : nullptr;
  if (!target) return;
  // Back in its pose and free for the drag the placing runs; lifted again if it does not land.
  const float amount = m_amount;
  Pose(0.0f, 0.0f);
  target->localEulerAngles.z = m_originAngle;
  drag->OnLiftChanged(false);
  if (drag->PlaceByTap(data.position)) {
    m_lifted.Clear();
    CatchTouches(false);
    node()->SetActive(false);
    return;
  }
  drag->OnLiftChanged(true);
  Pose(amount, m_time);
  PutBack();
}

}  // namespace vantrel::pretend
