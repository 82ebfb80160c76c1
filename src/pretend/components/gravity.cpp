/*
 * Moves a falling object down frame by frame, then bounces it, pushes it up or slides it sideways
 * until it rests. A caller drives the sequence: SetShouldFall starts it, OnFalling moves the
 * object, SetBeganLanded picks the reaction to the first touch, and HasGrounded runs that reaction
 * until it returns true. m_speed, m_posY and m_shouldBounce carry the state between these calls.
 * The surface side only compares boxes.
 */
#include "pretend/components/gravity.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/ui_rect_extensions.h"
#include "pretend/core/i_game_controller.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/save_object_data.h"

namespace vantrel::pretend {

namespace {

constexpr int kVerticalAxis = 1;
constexpr int kHorizontalAxis = 0;

}  // namespace

// --- PtdGravityable ---------------------------------------------------------------------------------

void PtdGravityable::Reflect(engine::Fields& f) {
  PtdComponentBase::Reflect(f);
  f.Field("m_useOtherArea", m_useOtherArea);
  f.Field("m_otherArea", m_otherArea);
}

void PtdGravityable::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  m_groundArea.Clear();
  // The choice is strict: when the other area yields nothing, the owner's rect is not used
  // instead, and the warning below is logged.
  if (m_useOtherArea)
    m_groundArea = m_otherArea.Generate().m_area;
  else if (Owner() && Owner()->RootUiRect())
    m_groundArea = engine::NodeRef(Owner()->RootUiRect()->node());
  if (!m_groundArea)
    engine::Log::Warning("PtdGravityable on " + node()->Path() + " has no ground area; it never lands");
  m_speed = m_initialSpeed;
  m_gameController = &gameController;
  // An id of "7" gives "falling7". A saved mark is found again only if the component has the same
  // id on the next visit.
  m_fallingKey = "falling" + ComponentId();
}

void PtdGravityable::OnStartGame() {
  int falling = 0;
  if (!Owner() || !m_gameController || !Owner()->ObjectData().TryGetInt(m_fallingKey, falling) ||
      falling != 1)
    return;
  // Handed to the controllers as a drop, as when it was let go.
  m_gameController->ProcessComponentInteraction(Owner());
}

void PtdGravityable::MarkFalling(bool falling) {
  if (!Owner()) return;
  // The mark is removed rather than set to 0, so the record of a resting object carries no key,
  // which OnStartGame reads as not falling.
  if (falling)
    Owner()->ObjectData().InsertPair(KVData(m_fallingKey, 1));
  else
    Owner()->ObjectData().RemovePair(m_fallingKey);
}

engine::RectTransform* PtdGravityable::Root() const {
  return Owner() ? Owner()->RootUiRect() : nullptr;
}

engine::RectTransform* PtdGravityable::GroundArea() const {
  engine::Node* area = m_groundArea.get();
  return area ? &area->rect() : nullptr;
}

// The whole object's rect, even when m_useOtherArea narrows the part that GroundBound tests for
// touching.
engine::RectTransform* PtdGravityable::GroundedArea() const {
  return Root();
}

Rect PtdGravityable::GroundBound() const {
  // An area that is gone cannot touch anything: a box no surface reaches.
  if (!m_groundArea) return Rect{0.0f, -1e30f, 0.0f, 0.0f};
  return UiRectExtensions::RectAgainstRoot(m_groundArea->rect());
}

void PtdGravityable::SetShouldFall(bool shouldFall) {
  m_shouldFall = shouldFall;
  MarkFalling(shouldFall);
  // A start leaves m_speed alone, because InitComponent or the end of the last fall has already
  // set it to m_initialSpeed.
  if (shouldFall) return;
  m_speed = m_initialSpeed;
  m_beganLanded = false;
  // A bounce cut short by another controller must not resume on the next fall.
  m_shouldBounce = false;
}

void PtdGravityable::SetBeganLanded(bool beganLanded) {
  m_beganLanded = beganLanded;
  engine::RectTransform* root = Root();
  if (!beganLanded || !root) return;
  const float y = UiRectExtensions::Y(*root);
  float overshoot = 0.0f;
  // Only an object sticking out at the bottom is pushed up; one sticking out at the top (landed on a
  // high shelf) is left where it is rather than pushed further out.
  const bool belowCentre = UiRectExtensions::OffsetToRoot(*root).y + y < 0.0f;
  if (belowCentre && UiRectExtensions::IsOutOfScreen(*root, kVerticalAxis, 0.0f, overshoot)) {
    m_posY = y + overshoot + m_minDistanceFromBottom;
    // Upward speeds are negative, so min picks the faster push. At y = -300 with an overshoot of
    // 40 the target is -250, and 50 * -6 = -300 is raised to -500; an overshoot of 90 gives -600,
    // which stands.
    m_speed = std::min((m_posY - y) * -6.0f, -m_minSpeedToPushUp);
    m_shouldBounce = true;
  } else if (m_speed >= m_minSpeedToBounce) {
    // A landing at 900 leaves at -300, and the bounce ends back at the height of the touch.
    m_speed = m_speed / -3.0f;
    m_posY = y;
    m_shouldBounce = true;
  }
}

void PtdGravityable::OnFalling(float dt) {
  engine::RectTransform* root = Root();
  if (!root) return;
  // Speed grows before the move, so the first frame already falls at 180. The thirteenth reaches
  // 900, enough to bounce.
  m_speed += m_gravitySpeed;
  UiRectExtensions::AddPosY(*root, -m_speed * dt);
}

bool PtdGravityable::HasGrounded(float dt) {
  engine::RectTransform* root = Root();
  if (!root) return true;
  // Read before the bounce advances, so the frame that ends it still returns false and rest is
  // reported on a later call at the earliest.
  const bool wasBouncing = m_shouldBounce;
  if (m_shouldBounce) {
    m_speed += m_gravitySpeed;
    float y = UiRectExtensions::Y(*root) - m_speed * dt;
    // A push-up starts below m_posY, so height alone would end it at once; it may end only when
    // the speed has turned downwards. The height is then set to m_posY exactly.
    if (m_speed > 0.0f && y <= m_posY) {
      m_speed = 0.0f;
      m_shouldBounce = false;
      y = m_posY;
    }
    UiRectExtensions::SetY(*root, y);
  }
  float overshoot = 0.0f;
  if (UiRectExtensions::IsOutOfScreen(*root, kHorizontalAxis, 0.0f, overshoot)) {
    const float step = m_backSpeed * dt;
    // Slides towards the centre, 7 units for a dt of 0.02. This also runs during a bounce, so both
    // movements can happen in one call.
    UiRectExtensions::AddPosX(*root, UiRectExtensions::X(*root) <= 0.0f ? step : -step);
    return false;
  }
  return !wasBouncing;
}

// --- PtdGroundable ----------------------------------------------------------------------------------

void PtdGroundable::Reflect(engine::Fields& f) {
  PtdComponentBase::Reflect(f);
  f.Field("m_groundArea", m_groundArea);
}

void PtdGroundable::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  if (!m_groundArea)
    engine::Log::Warning("PtdGroundable on " + node()->Path() + " has no ground area; nothing lands on it");
}

// Both boxes are measured against the root, which makes them comparable although the two nodes may
// have different parents.
bool PtdGroundable::IsGrounded(IGravityable& gravityable) {
  if (!m_groundArea) return false;
  return RectExt::Intersects(UiRectExtensions::RectAgainstRoot(m_groundArea->rect()),
                             gravityable.GroundBound());
}

}  // namespace vantrel::pretend
