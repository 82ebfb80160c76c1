#pragma once
// Keeps a wide, left-anchored layout (the shop's aisle) right on screens of any width. The layout is
// authored for the reference width, starting m_reference's x to the left of the screen's left edge;
// on a wider (or narrower) screen it is moved by half the difference, so what was in the middle of
// the reference screen stays in the middle. It is placed on the first frame and again whenever the
// screen width changes. The horizontal limits (e - p, e + p) are kept for whoever scrolls the layout.

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math.h"

namespace quenfold {

class ShopScreenAutoScroll : public engine::Behaviour {
  QF_BEHAVIOUR(ShopScreenAutoScroll)

 public:
  void Reflect(engine::Fields& f) override;
  void Start() override;
  void Update(float dt) override;

  engine::Vec2 Limits() const { return m_limits; }

  // Authored.
  engine::NodeRef m_reference;

 private:
  engine::RectTransform* m_uiRect = nullptr;
  engine::RectTransform* m_rootUiRect = nullptr;
  engine::Vec2 m_rootSize;
  engine::Vec2 m_limits;
};

}  // namespace quenfold
