#pragma once
// The placement of a node on the UI canvas. Each rect has a local frame whose origin is its pivot;
// its parent's frame is the parent's, and a root's parent is the screen (pixels, origin bottom left,
// y up). A root canvas's local scale is the factor from canvas units to screen pixels.

#include <array>

#include "engine/math.h"

namespace engine {

class Node;

class RectTransform {
 public:
  // Authored values (canvas units, y up).
  Vec2 anchoredPosition{0.0f, 0.0f};  // pivot offset from the anchor reference point
  Vec2 sizeDelta{0.0f, 0.0f};          // size minus the parent size spanned by the anchors
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec3 localScale{1.0f, 1.0f, 1.0f};
  Vec3 localEulerAngles{0.0f, 0.0f, 0.0f};  // degrees; z turns the rect on screen

  explicit RectTransform(Node* node) : node_(node) {}
  RectTransform(const RectTransform&) = delete;
  RectTransform& operator=(const RectTransform&) = delete;
  // Copies the authored values only.
  void CopyValuesFrom(const RectTransform& other);

  Node* node() const { return node_; }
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
  Node* node_;
};

}  // namespace engine
