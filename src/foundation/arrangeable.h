#pragma once
// A horizontal row of elements that makes room for a dragged one: neighbours the dragged element passes
// swap slots with it and glide to their new places.

#include <span>
#include <vector>

#include "engine/math.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace vantrel {

class IArrangeable {
 public:
  virtual ~IArrangeable() = default;
  virtual int ArrangeIndex() const = 0;
  virtual void SetArrangeIndex(int index) = 0;
  virtual bool IsArranging() const = 0;
  virtual void SetIsArranging(bool arranging) = 0;
  virtual engine::RectTransform* ArrangeTransform() const = 0;
  virtual float DeltaArrange() const = 0;
  virtual void SetDeltaArrange(float delta) = 0;
};

class CArrangeable {
 public:
  std::vector<IArrangeable*> m_arrangeUnits;  // sorted by ArrangeIndex after every arrange start
  engine::Vec2 m_anchorPos;                   // the row's left edge, at its vertical position

  // The anchor is the first unit's anchored position moved left by half its width.
  explicit CArrangeable(std::span<IArrangeable* const> units);

  // The slot of index idx: the anchor moved right by the widths of the units before position idx plus
  // half the width of the unit at idx.
  engine::Vec2 GetToPos(int idx) const;
  // `unit` is being dragged: each neighbour by index it has passed (it lies right of a neighbour with a
  // higher index, or left of one with a lower index) swaps indices with it and starts gliding.
  void OnArrangeStart(IArrangeable* unit);
  // The drag ended: the unit glides into its slot.
  void OnArrangeEnd(IArrangeable* unit);
  // Moves every gliding unit towards its slot by the growing fraction DeltaArrange (2 per second), so it
  // closes in fast and slows down; at 1 the glide ends without a final snap.
  void UpdateArrangeable(float dt);

 private:
  IArrangeable* FindByIndex(int index) const;
};

}  // namespace vantrel
