#pragma once
// The placement of a node on the UI canvas. Each rect has a local frame whose origin is its pivot;
// its parent's frame is the parent's, and a root's parent is the screen (pixels, origin bottom left,
// y up). A root canvas's local scale is the factor from canvas units to screen pixels.
//
// The authored values are plain members that any code may write, so the derived geometry is cached
// with the inputs it was computed from: a query first brings the parent chain up to date (one step per
// level, up to the root), then reuses this rect's placement when its own values and the parent's
// frame are bit for bit the ones it was computed from, and recomputes it otherwise. A write, a new
// parent, a canvas scale or a screen resize is therefore seen by the very next query, and a query on
// an unchanged chain costs a few comparisons per level.

#include <array>
#include <cstdint>

#include "engine/math.h"

namespace engine {

class Node;

class RectTransform {
 public:
  // Authored values (canvas units, y up). The placement uses x and y of the scale and z of the angles.
  Vec2 anchoredPosition{0.0f, 0.0f};  // pivot offset from the anchor reference point
  Vec2 sizeDelta{0.0f, 0.0f};         // size minus the parent size spanned by the anchors
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec3 localScale{1.0f, 1.0f, 1.0f};
  Vec3 localEulerAngles{0.0f, 0.0f, 0.0f};  // degrees; z turns the rect on screen

  explicit RectTransform(Node* node) : m_node(node) {}
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;
  // Copies the authored values only.
  void CopyValuesFrom(const RectTransform& other);

  Node* node() const { return m_node; }
  // The parent's rect, or null for a root (whose parent is the screen).
  RectTransform* ParentRect() const;

  // --- derived geometry ---
  // Width and height: the parent size spanned by the anchors plus sizeDelta.
  Vec2 RectSize() const;
  float Width() const { return RectSize().x; }
  float Height() const { return RectSize().y; }
  // Lower-left and upper-right corners in the local frame (origin at the pivot).
  Vec2 LocalMin() const;
  Vec2 LocalMax() const;
  // Where the pivot sits in the parent's frame.
  Vec2 LocalPosition() const;
  // Local frame to parent frame, and local frame to screen pixels.
  Affine2 LocalMatrix() const;
  // LocalMatrix for a walk down the tree that has just brought the parent's rect up to date (with
  // LocalMatrix or this): only this rect's own values and the parent's fresh frame are checked,
  // instead of the whole chain above it. `parent` must be the rect of this rect's parent node.
  Affine2 LocalMatrixUnderFreshParent(const RectTransform& parent) const;
  Affine2 WorldMatrix() const;
  // The pivot in screen pixels.
  Vec2 WorldPosition() const;
  // Moves the rect so its pivot lands on `screenPos` (changes anchoredPosition only).
  void SetWorldPosition(Vec2 screenPos);
  // Corners in screen pixels: bottom left, top left, top right, bottom right.
  std::array<Vec2, 4> WorldCorners() const;
  // World rotation about the screen axis, in degrees, and the world scale of each axis.
  float WorldRotation() const;
  Vec2 WorldScale() const;
  // Screen point to the local frame; false when the transform is degenerate (zero scale).
  bool ScreenPointToLocal(Vec2 screenPos, Vec2& local) const;
  bool ContainsScreenPoint(Vec2 screenPos) const;

  // Sets local position, rotation and scale so that the rect's local-to-screen transform becomes
  // `world` (as far as a rotation and a scale per axis can express it).
  void SetWorldPlacement(const Affine2& world);

  // Sets the size, keeping the anchors: the point at the pivot stays where it is.
  void SetSize(Vec2 size);

 private:
  // The values of this rect that its placement is computed from.
  struct Inputs {
    Vec2 anchoredPosition, sizeDelta, anchorMin, anchorMax, pivot, scale;
    float degrees;
  };
  // What a child's placement reads from its parent: the parent's lower-left corner and size in its
  // own frame, and its local-to-screen matrix. A root reads the screen's.
  struct Frame {
    Vec2 min, size;
    Affine2 world;
  };
  // What the placement was computed in: nothing yet, a parent rect, or the screen (a root, whose world
  // matrix is its local one).
  enum class Basis : uint8_t { kNone, kParent, kScreen };
  // The derived geometry, with the inputs and parent frame it was computed from.
  struct Placement {
    Inputs inputs;
    Frame parent;
    Basis basis = Basis::kNone;
    Frame own;
    Vec2 max;  // upper-right corner in the local frame
    Vec2 localPosition;
    Affine2 local;
  };

  Inputs CurrentInputs() const;
  bool InputsUnchanged() const;  // the authored values are the ones the placement was computed from
  static bool SameFrame(const Frame& x, const Frame& y);
  // The placement for the current values of this rect and its parent chain.
  const Placement& Resolved() const;
  const Placement& ResolvedOnScreen() const;
  void Recompute(const Frame& parent, Basis basis) const;

  Node* m_node;
  mutable Placement m_placement;
};

}  // namespace engine
