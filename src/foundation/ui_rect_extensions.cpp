/*
 * Reads and changes the position, scale, size and rotation of canvas rectangles, and answers
 * overlap, screen and bounds questions about them. Helpers that measure against the root walk up
 * the node parents and add anchored positions, leaving the root itself out; ancestor scale and
 * rotation play no part in those sums. Conversions from screen pixels divide by the screen size or
 * the root's scale, where a zero divisor gives 0. No state is kept between calls, so results
 * follow the transforms as they are at that moment.
 */
#include "foundation/ui_rect_extensions.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "foundation/math_extensions.h"

namespace vantrel {

using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

namespace {
const RectTransform& RootOf(const RectTransform& rt) {
  const engine::Node* n = rt.node();
  // A transform without a node acts as its own root, so callers still get a usable reference.
  if (!n) return rt;
  while (n->parent()) n = n->parent();
  return n->rect();
}

// The canvas's position measured from the screen's lower-left corner, in pixels. A canvas anchored at that
// corner reports exactly this as its anchored position; taking the local position instead keeps the
// helpers right however the scaler anchors the canvas.
Vec2 RootPosition(const RectTransform& root) {
  return root.LocalPosition();
}

Vec2 RootScale(const RectTransform& root) {
  return {root.localScale.x, root.localScale.y};
}

// Division that leaves a component at 0 instead of producing an infinity for a zero scale.
Vec2 DivideBy(Vec2 v, Vec2 d) {
  return {d.x != 0.0f ? v.x / d.x : 0.0f, d.y != 0.0f ? v.y / d.y : 0.0f};
}

// Sum of the anchored positions of rt's ancestors strictly between rt and the root.
Vec2 AncestorsBelowRoot(const RectTransform& rt) {
  Vec2 sum;
  const engine::Node* n = rt.node() ? rt.node()->parent() : nullptr;
  // Stops at the node that has no parent, so the root's position is not added. Ancestors at x 10
  // and 5 below the root give 15; directly under the root the sum is 0.
  for (; n && n->parent(); n = n->parent()) sum += n->rect().anchoredPosition;
  return sum;
}

float WorldRotationOf(const RectTransform* rt) {
  return rt ? rt->WorldRotation() : 0.0f;
}
bool IsMirrored(const RectTransform* rt) {
  // The determinant turns negative when one scale axis is flipped; flips on both axes cancel out.
  // No parent counts as not mirrored.
  return rt && rt->WorldMatrix().Determinant() < 0.0f;
}
}  // namespace

// --- position --------------------------------------------------------------------------------------

Vec2 UiRectExtensions::Pos(const RectTransform& rt) {
  return rt.anchoredPosition;
}
float UiRectExtensions::X(const RectTransform& rt) {
  return rt.anchoredPosition.x;
}
float UiRectExtensions::Y(const RectTransform& rt) {
  return rt.anchoredPosition.y;
}
void UiRectExtensions::SetPos(RectTransform& rt, Vec2 pos) {
  rt.anchoredPosition = pos;
}

void UiRectExtensions::SetPos(RectTransform& rt, std::span<const float> pos) {
  // A short span changes nothing, not even x; values past the second are ignored.
  if (pos.size() < 2) {
    engine::Log::Warning("UiRectExtensions.SetPos: a position needs two values, got " +
                         std::to_string(pos.size()));
    return;
  }
  rt.anchoredPosition = {pos[0], pos[1]};
}

void UiRectExtensions::SetX(RectTransform& rt, float x) {
  rt.anchoredPosition.x = x;
}
void UiRectExtensions::SetY(RectTransform& rt, float y) {
  rt.anchoredPosition.y = y;
}
void UiRectExtensions::AddPos(RectTransform& rt, Vec2 offset) {
  rt.anchoredPosition += offset;
}
void UiRectExtensions::AddPosX(RectTransform& rt, float delta) {
  rt.anchoredPosition.x += delta;
}
void UiRectExtensions::AddPosY(RectTransform& rt, float delta) {
  rt.anchoredPosition.y += delta;
}

void UiRectExtensions::Clamp(RectTransform& rt, Vec2 min, Vec2 max) {
  // Each axis is limited on its own, so a position held at one bound can still move along the
  // other axis.
  rt.anchoredPosition = {MathExtensions::Clamp(rt.anchoredPosition.x, min.x, max.x),
                         MathExtensions::Clamp(rt.anchoredPosition.y, min.y, max.y)};
}

// --- scale -----------------------------------------------------------------------------------------

Vec2 UiRectExtensions::Scale(const RectTransform& rt) {
  return {rt.localScale.x, rt.localScale.y};
}
void UiRectExtensions::SetScale(RectTransform& rt, Vec2 scale) {
  // The z scale is overwritten with 0, so an earlier z value is not kept.
  rt.localScale = {scale.x, scale.y, 0.0f};
}

void UiRectExtensions::SetScale(RectTransform& rt, std::span<const float> scale) {
  if (scale.size() < 2) {
    engine::Log::Warning("UiRectExtensions.SetScale: a scale needs two values, got " +
                         std::to_string(scale.size()));
    return;
  }
  SetScale(rt, Vec2{scale[0], scale[1]});
}

void UiRectExtensions::SetDefaultScale(RectTransform& rt) {
  rt.localScale = {1.0f, 1.0f, 0.0f};
}

// --- size ------------------------------------------------------------------------------------------

float UiRectExtensions::Width(const RectTransform& rt) {
  return rt.Width();
}
float UiRectExtensions::Height(const RectTransform& rt) {
  return rt.Height();
}

Vec2 UiRectExtensions::Size(const RectTransform& rt, bool shouldRound) {
  const Vec2 s = rt.RectSize();
  if (!shouldRound) return s;
  return {MathExtensions::Round(s.x), MathExtensions::Round(s.y)};
}

void UiRectExtensions::SetSize(RectTransform& rt, Vec2 newSize) {
  rt.SetSize(newSize);
}
void UiRectExtensions::SetWidth(RectTransform& rt, float width) {
  // SetSize takes both sides at once, so the current height is read and passed back.
  rt.SetSize({width, rt.Height()});
}
void UiRectExtensions::SetHeight(RectTransform& rt, float height) {
  rt.SetSize({rt.Width(), height});
}

void UiRectExtensions::SetSize(RectTransform& rt, const vantrel::Rect& rect, bool ignorePos) {
  // The Rect's x and y already mean the centre, so they are copied without a corner offset.
  if (!ignorePos) rt.anchoredPosition = rect.center();
  rt.SetSize(rect.size());
}

void UiRectExtensions::DivideSize(RectTransform& rt, float divider) {
  // Only an exact zero is refused; negative and very small dividers go through.
  if (divider == 0.0f) {
    engine::Log::Warning("UiRectExtensions.DivideSize: division by zero ignored");
    return;
  }
  rt.SetSize(rt.RectSize() / divider);
}

void UiRectExtensions::MultiplySize(RectTransform& rt, float multiplier) {
  rt.SetSize(rt.RectSize() * multiplier);
}

void UiRectExtensions::SetMaxSize(RectTransform& rt, float maxSize) {
  const Vec2 s = rt.RectSize();
  const float larger = std::fmax(s.x, s.y);
  // One factor for both sides keeps the aspect ratio. A 400 by 200 rectangle with maxSize 100 gets
  // 0.25 and becomes 100 by 50; one already within the limit is left alone, not enlarged.
  if (larger > maxSize) rt.SetSize(s * (maxSize / larger));
}

// --- rotation --------------------------------------------------------------------------------------

float UiRectExtensions::Rotation(const RectTransform& rt) {
  float z = rt.WorldRotation();  // (-180, 180]
  // Moves negative angles up by a full turn, so -90 becomes 270. Rounding comes afterwards, so
  // 359.7 is reported as 360.
  if (z < 0.0f) z += 360.0f;
  return static_cast<float>(MathExtensions::RoundHalfEven(z)) + 0.0f;  // + 0 turns -0 into 0
}

void UiRectExtensions::SetRotation(RectTransform& rt, float angle) {
  // world = parent * local; under a mirrored parent (negative determinant) a local turn shows reversed.
  const RectTransform* parent = rt.ParentRect();
  const float parentAngle = WorldRotationOf(parent);
  // The angle asked for is a world angle, the one stored is local. With the parent at 30 and 90
  // wanted, the local angle is 60, or -60 under a mirrored parent.
  rt.localEulerAngles.z = IsMirrored(parent) ? parentAngle - angle : angle - parentAngle;
}

// Only z is converted from a world angle; x and y are stored as local angles.
void UiRectExtensions::SetRotation(RectTransform& rt, Vec3 eulerAngles) {
  rt.localEulerAngles.x = eulerAngles.x;
  rt.localEulerAngles.y = eulerAngles.y;
  SetRotation(rt, eulerAngles.z);
}

void UiRectExtensions::SetRotation(RectTransform& rt, std::span<const float> vals) {
  if (vals.empty()) {
    engine::Log::Warning("UiRectExtensions.SetRotation: no angle given");
    return;
  }
  SetRotation(rt, vals[0]);
}

// --- rectangles ------------------------------------------------------------------------------------

vantrel::Rect UiRectExtensions::Rect(const RectTransform& rt) {
  const Vec2 s = rt.RectSize();
  return {rt.anchoredPosition.x, rt.anchoredPosition.y, s.x, s.y};
}

// Same size as Rect gives, with the world position in place of the anchored one.
vantrel::Rect UiRectExtensions::RectWorldPos(const RectTransform& rt) {
  const Vec2 w = rt.WorldPosition();
  const Vec2 s = rt.RectSize();
  return {w.x, w.y, s.x, s.y};
}

vantrel::Rect UiRectExtensions::RectAgainstRoot(const RectTransform& rt) {
  // An element at x 20 inside a panel at x 100 under the root gives 120.
  const Vec2 p = rt.anchoredPosition + AncestorsBelowRoot(rt);
  const Vec2 s = rt.RectSize();
  return {p.x, p.y, s.x, s.y};
}

vantrel::Rect UiRectExtensions::RectAgainstOther(const RectTransform& rt, const RectTransform& other) {
  const engine::Node* stop = other.node();
  // Checked before the walk below, which would otherwise run past the top without meeting stop and
  // add the root's position too.
  if (!rt.node() || !stop || !rt.node()->IsDescendantOf(stop)) {
    engine::Log::Error("UiRectExtensions.RectAgainstOther: " + (stop ? stop->Path() : std::string("(none)")) +
                       " is not an ancestor of " + (rt.node() ? rt.node()->Path() : std::string("(none)")));
    return RectAgainstRoot(rt);
  }
  Vec2 p = rt.anchoredPosition;
  // Stops before adding other's own position, so a direct child of other yields just its anchored
  // position.
  for (const engine::Node* n = rt.node()->parent(); n && n != stop; n = n->parent())
    p += n->rect().anchoredPosition;
  const Vec2 s = rt.RectSize();
  return {p.x, p.y, s.x, s.y};
}

vantrel::Rect UiRectExtensions::RectWithOffset(const RectTransform& rt, const RectTransform& offset) {
  // Compared by address: a rectangle given as its own offset would have its position counted
  // twice.
  if (&offset == &rt) return Rect(rt);
  const Vec2 s = rt.RectSize();
  return {offset.anchoredPosition.x + rt.anchoredPosition.x,
          offset.anchoredPosition.y + rt.anchoredPosition.y, s.x, s.y};
}

Vec2 UiRectExtensions::OffsetToRoot(const RectTransform& rt) {
  return AncestorsBelowRoot(rt);
}

// --- overlap ---------------------------------------------------------------------------------------

bool UiRectExtensions::Intersects(const RectTransform& rt, const RectTransform& other) {
  // Anchored positions are compared as they stand, so both must be measured in the same space, as
  // siblings with equal anchors are.
  return RectExt::Intersects(Rect(rt), Rect(other));
}

bool UiRectExtensions::Intersects(const RectTransform& rt, const RectTransform& other, Vec2 offset) {
  const Vec2 s = rt.RectSize();
  // The offset stands in for rt's position and is not added to it; only rt's size is used.
  return RectExt::Intersects({offset.x, offset.y, s.x, s.y}, Rect(other));
}

// --- screen and canvas -----------------------------------------------------------------------------

Vec2 UiRectExtensions::ScreenToAnchoredPos(const RectTransform& canvasRt, Vec2 screenPos) {
  // There is no camera: the viewport is the whole screen.
  const engine::World* world = canvasRt.node() ? canvasRt.node()->world() : nullptr;
  // Without a world the screen size is zero, DivideBy then yields 0, and the result is minus half
  // the canvas size.
  const Vec2 screen = world ? world->screenSize() : Vec2{};
  const Vec2 viewport = DivideBy(screenPos, screen);
  const Vec2 size = canvasRt.RectSize();
  // Moves the origin from the lower-left corner to the centre. Screen x 1920 of 1920 is viewport
  // 1, which on a canvas 800 wide gives 800 - 400 = 400; x 960 gives 0.
  return Vec2::Scale(viewport, size) - size * 0.5f;
}

void UiRectExtensions::SetFromScreenPos(RectTransform& rt, const RectTransform& canvasRt, Vec2 screenPos) {
  // The value is measured from the canvas centre, so it suits an element anchored there directly
  // under the canvas.
  rt.anchoredPosition = ScreenToAnchoredPos(canvasRt, screenPos);
}

Vec2 UiRectExtensions::GetScaledPos(const RectTransform& rt, Vec2 screenDelta) {
  // Turns pixels into canvas units: a 30 pixel drag at root scale 1.5 is 20 units. An axis with
  // zero scale yields no movement.
  return DivideBy(screenDelta, RootScale(RootOf(rt)));
}

void UiRectExtensions::SetScaledPos(RectTransform& rt, Vec2 screenDelta) {
  // Adds to the current position, so repeated calls accumulate.
  AddPos(rt, GetScaledPos(rt, screenDelta));
}

Vec2 UiRectExtensions::CenterRootPoint(const RectTransform& rt) {
  const RectTransform& root = RootOf(rt);
  // Converts the root's pixel position to canvas units: x 960 at scale 2 gives 480, which is half
  // the canvas width when the canvas fills the screen and is centred on it.
  return DivideBy(RootPosition(root), RootScale(root));
}

Vec2 UiRectExtensions::AnchoredPosFromRoot(const RectTransform& rt, Vec2 anchorMultiplier, Vec2 offset) {
  // Taking half of rt's size from the half canvas leaves the furthest position at which rt still
  // fits, edge on edge. With half width 480, rt width 100 and multiplier -1, x is -430 plus the
  // offset.
  return offset + Vec2::Scale(anchorMultiplier, CenterRootPoint(rt) - rt.RectSize() * 0.5f);
}

Vec2 UiRectExtensions::AnchorFromSize(const RectTransform& rt, Vec2 anchor) {
  return Vec2::Scale(anchor, rt.RectSize());
}

Vec2 UiRectExtensions::PivotAgainstOther(const RectTransform& rt, const RectTransform& other) {
  // Tells on which side of other rt lies, per axis; equal coordinates give -1.
  return {rt.anchoredPosition.x > other.anchoredPosition.x ? 1.0f : -1.0f,
          rt.anchoredPosition.y > other.anchoredPosition.y ? 1.0f : -1.0f};
}

// --- canvas lookup ---------------------------------------------------------------------------------

engine::CanvasScaler* UiRectExtensions::GetRootScaler(const RectTransform& rt, bool shouldFindInChildren) {
  const engine::Node* root = RootOf(rt).node();
  if (!root) return nullptr;
  // A scaler on the root itself wins; the children are searched only on request.
  if (auto* scaler = root->GetBehaviour<engine::CanvasScaler>()) return scaler;
  return shouldFindInChildren ? root->GetBehaviourInChildren<engine::CanvasScaler>() : nullptr;
}

RectTransform* UiRectExtensions::GetRootScalerRect(const RectTransform& rt, bool shouldFindInChildren) {
  engine::CanvasScaler* scaler = GetRootScaler(rt, shouldFindInChildren);
  // With the child search on, this may be the rectangle of a node below the root.
  return scaler && scaler->node() ? &scaler->node()->rect() : nullptr;
}

// --- screen bounds ---------------------------------------------------------------------------------

bool UiRectExtensions::IsOutOfScreen(const RectTransform& rt, int axis, float ofst, float& diff) {
  // Set before the axis is checked, so an invalid axis leaves diff at 0.
  diff = 0.0f;
  const Vec2 o = AncestorsBelowRoot(rt);
  const Vec2 a = rt.anchoredPosition;
  const Vec2 rootSize = RootOf(rt).RectSize();
  float v = 0.0f;
  float limit = 0.0f;
  if (axis == 1) {
    // Distance from the root's centre to rt's outer edge. At y -500 with height 100 it is 550; a
    // root 1080 high has limit 540, so diff is 10.
    v = std::fabs(o.y + a.y + ofst) + rt.Height() / 2;
    limit = rootSize.y / 2;
  } else if (axis == 0) {
    v = std::fabs(o.x + a.x + ofst) + rt.Width();
    limit = rootSize.x / 2;
  } else {
    engine::Log::Error("UiRectExtensions.IsOutOfScreen: invalid axis index " + std::to_string(axis));
    return false;
  }
  diff = v - limit;
  return v > limit;
}

bool UiRectExtensions::IsOutOfHeight(const RectTransform& rt, Vec2 offsetPos) {
  const float h = rt.Height();
  // Rearranged, this asks whether |y| + h / 2 exceeds half the canvas height. Ancestor positions
  // are not added here, so for a nested rt the caller passes them in offsetPos, as OffsetToRoot
  // returns them.
  return CenterRootPoint(rt).y + h / 2 < h + std::fabs(offsetPos.y + rt.anchoredPosition.y);
}

bool UiRectExtensions::IsOutOfWidth(const RectTransform& rt) {
  const float w = rt.Width();
  // Same inequality as for the height, with ancestor positions included. For half width 480 and w
  // 100, x 430 compares 530 with 530 and is still inside; 431 is out.
  return CenterRootPoint(rt).x + w / 2 < w + std::fabs(AncestorsBelowRoot(rt).x + rt.anchoredPosition.x);
}

}  // namespace vantrel
