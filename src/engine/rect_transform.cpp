#include "engine/rect_transform.h"

#include <bit>
#include <cmath>

#include "engine/node.h"
#include "engine/world.h"

namespace engine {

namespace {
// Cached values are compared bit for bit: any change, however small, is seen, and a NaN matches
// itself, so it does not force a recomputation on every query. The differences are combined without
// a branch per field: a query on an unchanged chain makes these comparisons once per level.
uint64_t Diff(Vec2 x, Vec2 y) {
  return std::bit_cast<uint64_t>(x) ^ std::bit_cast<uint64_t>(y);
}
uint64_t Diff(float x, float y) {
  return std::bit_cast<uint32_t>(x) ^ std::bit_cast<uint32_t>(y);
}
uint64_t Diff(const Affine2& x, const Affine2& y) {
  return Diff(Vec2{x.a, x.b}, Vec2{y.a, y.b}) | Diff(Vec2{x.c, x.d}, Vec2{y.c, y.d}) |
         Diff(Vec2{x.tx, x.ty}, Vec2{y.tx, y.ty});
}
}  // namespace

inline bool RectTransform::SameFrame(const Frame& x, const Frame& y) {
  return (Diff(x.min, y.min) | Diff(x.size, y.size) | Diff(x.world, y.world)) == 0;
}

inline bool RectTransform::InputsUnchanged() const {
  const Inputs& c = m_placement.inputs;
  return (Diff(anchoredPosition, c.anchoredPosition) | Diff(sizeDelta, c.sizeDelta) |
          Diff(anchorMin, c.anchorMin) | Diff(anchorMax, c.anchorMax) | Diff(pivot, c.pivot) |
          Diff(localScale.xy(), c.scale) | Diff(localEulerAngles.z, c.degrees)) == 0;
}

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
  Node* p = m_node ? m_node->parent() : nullptr;
  return p ? &p->rect() : nullptr;
}

RectTransform::Inputs RectTransform::CurrentInputs() const {
  return {anchoredPosition, sizeDelta, anchorMin, anchorMax, pivot, localScale.xy(), localEulerAngles.z};
}

const RectTransform::Placement& RectTransform::Resolved() const {
  // The chain is walked up once to find the root, comparing each rect's own values on the way (work
  // that overlaps with following the parent pointers), then brought up to date from the top down,
  // each level checked against its parent's fresh frame. A chain deeper than one walk resolves the
  // rest first.
  constexpr size_t kWalk = 32;
  const RectTransform* chain[kWalk];
  bool unchanged[kWalk];
  size_t n = 0;
  const RectTransform* above = this;
  do {
    chain[n] = above;
    unchanged[n++] = above->InputsUnchanged();
    above = above->ParentRect();
  } while (above && n < kWalk);
  size_t i = n;
  const Frame* frame = above ? &above->Resolved().own : &chain[--i]->ResolvedOnScreen().own;
  while (i-- > 0) {
    const RectTransform& r = *chain[i];
    if (!unchanged[i] || r.m_placement.basis != Basis::kParent || !SameFrame(r.m_placement.parent, *frame))
      r.Recompute(*frame, Basis::kParent);
    frame = &r.m_placement.own;
  }
  return m_placement;
}

const RectTransform::Placement& RectTransform::ResolvedOnScreen() const {
  const World* w = m_node ? m_node->world() : nullptr;
  const Frame screen{{0.0f, 0.0f}, w ? w->screenSize() : Vec2{0.0f, 0.0f}, {}};
  if (m_placement.basis != Basis::kScreen || !SameFrame(m_placement.parent, screen) || !InputsUnchanged())
    Recompute(screen, Basis::kScreen);
  return m_placement;
}

void RectTransform::Recompute(const Frame& parent, Basis basis) const {
  static_assert(sizeof(Inputs) == 13 * sizeof(float) && sizeof(Frame) == 10 * sizeof(float),
                "compared bit for bit, so no padding");
  Placement& pl = m_placement;
  const Inputs in = CurrentInputs();
  const Vec2 size{parent.size.x * (in.anchorMax.x - in.anchorMin.x) + in.sizeDelta.x,
                  parent.size.y * (in.anchorMax.y - in.anchorMin.y) + in.sizeDelta.y};
  const Vec2 aMin{parent.min.x + in.anchorMin.x * parent.size.x,
                  parent.min.y + in.anchorMin.y * parent.size.y};
  const Vec2 aMax{parent.min.x + in.anchorMax.x * parent.size.x,
                  parent.min.y + in.anchorMax.y * parent.size.y};
  const Vec2 ref{aMin.x + in.pivot.x * (aMax.x - aMin.x), aMin.y + in.pivot.y * (aMax.y - aMin.y)};
  pl.localPosition = ref + in.anchoredPosition;
  // The rotation and scale part needs a sine and a cosine; it is kept when only the position moved
  // (a drag, or a parent that moved or changed size).
  const bool sameTurn = pl.basis != Basis::kNone &&
                        (Diff(pl.inputs.scale, in.scale) | Diff(pl.inputs.degrees, in.degrees)) == 0;
  if (sameTurn) {
    pl.local.tx = pl.localPosition.x;
    pl.local.ty = pl.localPosition.y;
  } else {
    pl.local = Affine2::TRS(pl.localPosition, in.degrees, in.scale);
  }
  pl.own.size = size;
  pl.own.min = {-in.pivot.x * size.x, -in.pivot.y * size.y};
  pl.max = {(1.0f - in.pivot.x) * size.x, (1.0f - in.pivot.y) * size.y};
  pl.own.world = basis == Basis::kScreen ? pl.local : parent.world * pl.local;
  pl.inputs = in;
  pl.parent = parent;
  pl.basis = basis;
}

Vec2 RectTransform::RectSize() const {
  return Resolved().own.size;
}

Vec2 RectTransform::LocalMin() const {
  return Resolved().own.min;
}

Vec2 RectTransform::LocalMax() const {
  return Resolved().max;
}

Vec2 RectTransform::LocalPosition() const {
  return Resolved().localPosition;
}

Affine2 RectTransform::LocalMatrix() const {
  return Resolved().local;
}

Affine2 RectTransform::LocalMatrixUnderFreshParent(const RectTransform& parent) const {
  // The last step of Resolved, for a chain whose upper part is known to be fresh.
  const Frame& frame = parent.m_placement.own;
  if (!InputsUnchanged() || m_placement.basis != Basis::kParent || !SameFrame(m_placement.parent, frame))
    Recompute(frame, Basis::kParent);
  return m_placement.local;
}

Affine2 RectTransform::WorldMatrix() const {
  return Resolved().own.world;
}

Vec2 RectTransform::WorldPosition() const {
  return WorldMatrix().Apply({0.0f, 0.0f});
}

void RectTransform::SetWorldPosition(Vec2 screenPos) {
  const RectTransform* p = ParentRect();
  const Vec2 wanted = p ? p->WorldMatrix().Inverse().Apply(screenPos) : screenPos;
  anchoredPosition += wanted - LocalPosition();
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
  const Placement& pl = Resolved();
  const Affine2& m = pl.own.world;
  const Vec2 lo = pl.own.min, hi = pl.max;
  return {m.Apply({lo.x, lo.y}), m.Apply({lo.x, hi.y}), m.Apply({hi.x, hi.y}), m.Apply({hi.x, lo.y})};
}

float RectTransform::WorldRotation() const {
  return WorldMatrix().RotationDegrees();
}

Vec2 RectTransform::WorldScale() const {
  const Affine2 m = WorldMatrix();
  const float sx = std::sqrt(m.a * m.a + m.b * m.b);
  return {sx, sx != 0.0f ? m.Determinant() / sx : 0.0f};
}

namespace {
bool ToLocal(const Affine2& world, Vec2 screenPos, Vec2& local) {
  const float det = world.Determinant();
  if (det == 0.0f || !std::isfinite(det)) return false;
  local = world.Inverse().Apply(screenPos);
  return true;
}
}  // namespace

bool RectTransform::ScreenPointToLocal(Vec2 screenPos, Vec2& local) const {
  return ToLocal(WorldMatrix(), screenPos, local);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPos) const {
  const Placement& pl = Resolved();
  Vec2 p;
  if (!ToLocal(pl.own.world, screenPos, p)) return false;
  const Vec2 lo = pl.own.min, hi = pl.max;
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

void RectTransform::SetSize(Vec2 size) {
  sizeDelta += size - RectSize();
}

}  // namespace engine
