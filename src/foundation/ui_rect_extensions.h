#pragma once
// Reading and writing UI rects in canvas units. Positions are anchored positions (the scenes anchor
// elements so that this is the offset from the parent's centre), y up. "The root" of a rect is the rect of
// the top node of its hierarchy: the canvas, whose local scale is the factor from canvas units to screen
// pixels, so screen deltas become canvas units by dividing by it.

#include <span>

#include "engine/math.h"
#include "foundation/rect_ext.h"

namespace engine {
class CanvasScaler;
class RectTransform;
}  // namespace engine

namespace vantrel {

class UiRectExtensions {
 public:
  using RectTransform = engine::RectTransform;
  using Vec2 = engine::Vec2;
  using Vec3 = engine::Vec3;

  // --- position ---
  static Vec2 Pos(const RectTransform& rt);
  static float X(const RectTransform& rt);
  static float Y(const RectTransform& rt);
  static void SetPos(RectTransform& rt, Vec2 pos);
  // From the first two values of a float array or list (fewer than two: logged, nothing changes).
  static void SetPos(RectTransform& rt, std::span<const float> pos);
  static void SetX(RectTransform& rt, float x);
  static void SetY(RectTransform& rt, float y);
  static void AddPos(RectTransform& rt, Vec2 offset);
  static void AddPosX(RectTransform& rt, float delta);
  static void AddPosY(RectTransform& rt, float delta);
  // Each coordinate of the anchored position into [min, max] of its axis.
  static void Clamp(RectTransform& rt, Vec2 min, Vec2 max);

  // --- scale ---
  static Vec2 Scale(const RectTransform& rt);
  // Local scale (x, y, 0): z is always 0.
  static void SetScale(RectTransform& rt, Vec2 scale);
  static void SetScale(RectTransform& rt, std::span<const float> scale);
  static void SetDefaultScale(RectTransform& rt);

  // --- size ---
  static float Width(const RectTransform& rt);
  static float Height(const RectTransform& rt);
  // (width, height), each rounded to two decimals when asked.
  static Vec2 Size(const RectTransform& rt, bool shouldRound = false);
  // Resizes around the pivot: the point at the pivot stays where it is.
  static void SetSize(RectTransform& rt, Vec2 newSize);
  static void SetWidth(RectTransform& rt, float width);
  static void SetHeight(RectTransform& rt, float height);
  // Unless ignorePos, first moves the rect to the rectangle's centre; then takes its size.
  static void SetSize(RectTransform& rt, const vantrel::Rect& rect, bool ignorePos);
  static void DivideSize(RectTransform& rt, float divider);
  static void MultiplySize(RectTransform& rt, float multiplier);
  // Scales both sides down so the larger one is maxSize; a rect that fits is left alone.
  static void SetMaxSize(RectTransform& rt, float maxSize);

  // --- rotation ---
  // The world rotation about the screen axis in whole degrees (halves to even), in [0, 360].
  static float Rotation(const RectTransform& rt);
  // Sets the world rotation about the screen axis to `angle` degrees, whatever the parents' rotations.
  static void SetRotation(RectTransform& rt, float angle);
  // All three angles; only z turns the rect on screen, and it is a world angle as above.
  static void SetRotation(RectTransform& rt, Vec3 eulerAngles);
  // The first value of the array (an empty array is logged and ignored).
  static void SetRotation(RectTransform& rt, std::span<const float> vals);

  // --- rectangles (centre x, centre y, width, height) ---
  static vantrel::Rect Rect(const RectTransform& rt);
  // Centre in screen pixels (the pivot's world position) with the size in canvas units.
  static vantrel::Rect RectWorldPos(const RectTransform& rt);
  // The anchored position summed with the anchored positions of every ancestor below the root.
  static vantrel::Rect RectAgainstRoot(const RectTransform& rt);
  // The same, summing ancestors up to but not including `other`. When `other` is not an ancestor this is
  // logged and the sum stops below the root, as RectAgainstRoot.
  static vantrel::Rect RectAgainstOther(const RectTransform& rt, const RectTransform& other);
  // Rect(rt) when `offset` is rt itself, else rt's size centred at offset's + rt's anchored positions.
  static vantrel::Rect RectWithOffset(const RectTransform& rt, const RectTransform& offset);
  // The sum of the ancestors' anchored positions below the root, without rt's own.
  static Vec2 OffsetToRoot(const RectTransform& rt);

  // --- overlap ---
  static bool Intersects(const RectTransform& rt, const RectTransform& other);
  // As if rt were centred at `offset`.
  static bool Intersects(const RectTransform& rt, const RectTransform& other, Vec2 offset);

  // --- screen and canvas ---
  // A screen position (pixels) as a position relative to the canvas rect's centre, in its units: the
  // viewport coordinate (screen position / screen size) times the canvas size, minus half the size.
  static Vec2 ScreenToAnchoredPos(const RectTransform& canvasRt, Vec2 screenPos);
  static void SetFromScreenPos(RectTransform& rt, const RectTransform& canvasRt, Vec2 screenPos);
  // A screen delta in canvas units: divided per component by the root's scale.
  static Vec2 GetScaledPos(const RectTransform& rt, Vec2 screenDelta);
  static void SetScaledPos(RectTransform& rt, Vec2 screenDelta);
  // The root's position over its scale: the canvas centre measured from its lower-left corner, in canvas
  // units (half the canvas size for a canvas that fills the screen).
  static Vec2 CenterRootPoint(const RectTransform& rt);
  // offset + anchorMultiplier * (CenterRootPoint - half of rt's size), per component: (1, 0) puts rt
  // against the right edge of the canvas, (-1, -1) into the lower-left corner.
  static Vec2 AnchoredPosFromRoot(const RectTransform& rt, Vec2 anchorMultiplier, Vec2 offset);
  static Vec2 AnchorFromSize(const RectTransform& rt, Vec2 anchor);
  // Per axis +1 when rt's anchored coordinate is greater than other's, else -1.
  static Vec2 PivotAgainstOther(const RectTransform& rt, const RectTransform& other);

  // --- canvas lookup ---
  // The canvas scaler on the root node, or, when there is none and shouldFindInChildren, the first one
  // among the root's active descendants; null when none.
  static engine::CanvasScaler* GetRootScaler(const RectTransform& rt, bool shouldFindInChildren);
  static RectTransform* GetRootScalerRect(const RectTransform& rt, bool shouldFindInChildren = true);

  // --- screen bounds ---
  // Axis 1: v = |o.y + a.y + ofst| + height / 2 against H / 2; axis 0: v = |o.x + a.x + ofst| + width
  // (the full width) against W / 2; o is OffsetToRoot, a the anchored position, W and H the root's size.
  // diff = v - limit; true when v > limit. Another axis is logged as an error (false, diff 0).
  static bool IsOutOfScreen(const RectTransform& rt, int axis, float ofst, float& diff);
  static bool IsOutOfHeight(const RectTransform& rt, Vec2 offsetPos);
  static bool IsOutOfWidth(const RectTransform& rt);
};

}  // namespace vantrel
