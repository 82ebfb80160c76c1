#include "engine/rect_transform.h"

#include <cmath>

#include "engine/node.h"
#include "engine/world.h"

namespace engine {

namespace {
struct ParentFrame {
  Vec2 min;   // lower-left corner in the parent's frame
  Vec2 size;  // parent rect size
};

ParentFrame ParentFrameOf(const RectTransform& rt) {
  if (const RectTransform* p = rt.ParentRect()) return {p->LocalMin(), p->RectSize()};
  const World* w = rt.node() ? rt.node()->world() : nullptr;
  return {{0.0f, 0.0f}, w ? w->screenSize() : Vec2{0.0f, 0.0f}};
}
}  // namespace

void RectTransform::CopyValuesFrom(const RectTransform& o) {
  anchoredPosition = o.anchoredPosition;
  sizeDelta = o.sizeDelta;
  anchorMin = o.anchorMin;
  anchorMax = o.anchorMax;
  pivot = o.pivot;
  localScale = o.localScale;
  localEulerAngles = o.localEulerAngles;
}

RectTransform* RectTransform::ParentRect() const {
  Node* p = node_ ? node_->parent() : nullptr;
  return p ? &p->rect() : nullptr;
}

Vec2 RectTransform::RectSize() const {
  const ParentFrame pf = ParentFrameOf(*this);
  return {pf.size.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
          pf.size.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Vec2 RectTransform::LocalMin() const {
  const Vec2 s = RectSize();
  return {-pivot.x * s.x, -pivot.y * s.y};
}

Vec2 RectTransform::LocalMax() const {
  const Vec2 s = RectSize();
  return {(1.0f - pivot.x) * s.x, (1.0f - pivot.y) * s.y};
}

Vec2 RectTransform::LocalPosition() const {
  const ParentFrame pf = ParentFrameOf(*this);
  const Vec2 aMin{pf.min.x + anchorMin.x * pf.size.x, pf.min.y + anchorMin.y * pf.size.y};
  const Vec2 aMax{pf.min.x + anchorMax.x * pf.size.x, pf.min.y + anchorMax.y * pf.size.y};
  const Vec2 ref{aMin.x + pivot.x * (aMax.x - aMin.x), aMin.y + pivot.y * (aMax.y - aMin.y)};
  return ref + anchoredPosition;
}

Affine2 RectTransform::LocalMatrix() const {
  return Affine2::TRS(LocalPosition(), localEulerAngles.z, {localScale.x, localScale.y});
}

Affine2 RectTransform::WorldMatrix() const {
  const Affine2 local = LocalMatrix();
  if (const RectTransform* p = ParentRect()) return p->WorldMatrix() * local;
  return local;
}

Vec2 RectTransform::WorldPosition() const { return WorldMatrix().Apply({0.0f, 0.0f}); }

void RectTransform::SetWorldPosition(Vec2 screenPos) {
  const RectTransform* p = ParentRect();
  const Vec2 wanted = p ? p->WorldMatrix().Inverse().Apply(screenPos) : screenPos;
  anchoredPosition += wanted - LocalPosition();
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
  const Affine2 m = WorldMatrix();
  const Vec2 lo = LocalMin(), hi = LocalMax();
  return {m.Apply({lo.x, lo.y}), m.Apply({lo.x, hi.y}), m.Apply({hi.x, hi.y}), m.Apply({hi.x, lo.y})};
}

float RectTransform::WorldRotation() const { return WorldMatrix().RotationDegrees(); }

Vec2 RectTransform::WorldScale() const {
  const Affine2 m = WorldMatrix();
  const float sx = std::sqrt(m.a * m.a + m.b * m.b);
  return {sx, sx != 0.0f ? m.Determinant() / sx : 0.0f};
}

bool RectTransform::ScreenPointToLocal(Vec2 screenPos, Vec2& local) const {
  const Affine2 m = WorldMatrix();
  const float det = m.Determinant();
  if (det == 0.0f || !std::isfinite(det)) return false;
  local = m.Inverse().Apply(screenPos);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPos) const {
  Vec2 p;
  if (!ScreenPointToLocal(screenPos, p)) return false;
  const Vec2 lo = LocalMin(), hi = LocalMax();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

void RectTransform::SetWorldPlacement(const Affine2& world) {
  const RectTransform* p = ParentRect();
  const Affine2 local = p ? p->WorldMatrix().Inverse() * world : world;
  const float sx = std::sqrt(local.a * local.a + local.b * local.b);
  const float sy = sx != 0.0f ? local.Determinant() / sx : std::sqrt(local.c * local.c + local.d * local.d);
  float degrees = sx != 0.0f ? std::atan2(local.b, local.a) * 57.29577951308232f : localEulerAngles.z;
  if (std::fabs(degrees) < 1e-4f) degrees = 0.0f;
  localEulerAngles.z = degrees;
  localScale.x = sx;
  localScale.y = sy;
  anchoredPosition += Vec2{local.tx, local.ty} - LocalPosition();
}

void RectTransform::SetSize(Vec2 size) { sizeDelta += size - RectSize(); }

}  // namespace engine
