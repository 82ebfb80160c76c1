#include "pretend/components/stick.h"

#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/math_extensions.h"
#include "pretend/core/collider.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/save_keys.h"
#include "pretend/core/save_object_data.h"
#include "tween/tween_move.h"
#include "tween/tween_target.h"

namespace vantrel::pretend {

namespace {

// Where the child's collider area sits inside the child's own node: the area's anchored position,
// summed with those of its ancestors below the child's root. An area that is the root itself sits at
// the root's origin. An area outside the child's subtree counts with its own anchored position only.
engine::Vec2 AreaOffsetInRoot(const engine::RectTransform* area, const engine::RectTransform* root) {
  if (!area || area == root) return {};
  engine::Vec2 sum;
  for (const engine::RectTransform* r = area; r; r = r->ParentRect()) {
    if (r == root) return sum;
    sum += r->anchoredPosition;
  }
  return area->anchoredPosition;
}

// The anchored position `rect` gets under `holder` when it is moved there keeping its place on screen
// while its anchored position under its present holder is `pos`: its pivot's screen point, in the new
// holder's frame, less the reference point its anchors and pivot pick in that holder's rect.
engine::Vec2 AnchoredPositionUnder(const engine::RectTransform& rect, engine::Vec2 pos,
                                   const engine::RectTransform& holder) {
  const engine::Vec2 local = rect.LocalPosition() + (pos - rect.anchoredPosition);
  const engine::RectTransform* present = rect.ParentRect();
  const engine::Vec2 screen = present ? present->WorldMatrix().Apply(local) : local;
  const engine::Vec2 inHolder = holder.WorldMatrix().Inverse().Apply(screen);
  const engine::Vec2 lo = holder.LocalMin();
  const engine::Vec2 size = holder.RectSize();
  const engine::Vec2 aMin{lo.x + rect.anchorMin.x * size.x, lo.y + rect.anchorMin.y * size.y};
  const engine::Vec2 aMax{lo.x + rect.anchorMax.x * size.x, lo.y + rect.anchorMax.y * size.y};
  const engine::Vec2 ref{aMin.x + rect.pivot.x * (aMax.x - aMin.x),
                         aMin.y + rect.pivot.y * (aMax.y - aMin.y)};
  return inHolder - ref;
}

}  // namespace

void StickableEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_centerToParent", m_centerToParent);
  f.Field("m_offset", m_offset);
  f.Field("m_duration", m_duration);
  f.Field("m_onStickedEv", m_onStickedEv);
}

PtdStickable::PtdStickable() = default;
PtdStickable::~PtdStickable() = default;

void PtdStickable::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_stickEvs", m_stickEvs);
}

bool PtdStickable::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  const StickableEv* filter = nullptr;
  for (const StickableEv& candidate : m_stickEvs) {
    if (candidate.Matches(ev, scope, false)) {
      filter = &candidate;
      break;
    }
  }
  if (!filter) return false;
  const auto* collision = dynamic_cast<const CollisionSenderEv*>(&ev);
  if (!collision) return false;
  const OnCollideData& contact = collision->m_data;
  PtdObject* parent = OnCollideData::OwnerOf(contact.m_otherCollider);
  PtdObject* child = OnCollideData::OwnerOf(contact.m_collider);
  if (!parent || !child || !contact.m_otherColliderData) return false;
  engine::RectTransform* parentArea = contact.m_otherColliderData->Area();
  engine::RectTransform* childArea = contact.m_colliderData ? contact.m_colliderData->Area() : nullptr;

  DoStick(*filter, parent, parentArea, child, childArea);

  if (PtdObject* owner = Owner()) {
    SaveObjectData& record = owner->ObjectData();
    record.RemovePair(SaveKeys::StickToOther);
    record.InsertPair(KVData(std::string(SaveKeys::ColliderArea), contact.m_otherColliderData->m_id));
  }
  return true;
}

void PtdStickable::DoStick(const StickableEv& filter, PtdObject* parent, engine::RectTransform* parentArea,
                           PtdObject* child, engine::RectTransform* childArea) {
  if (!parent || !child || !child->RootUiRect()) return;
  if (!parentArea) {
    engine::Log::Warning("PtdStickable on " + node()->Path() + ": the area of " + parent->ObjectId() +
                         " that was hit has no node; the object is put under " + parent->ObjectId() +
                         " itself");
    parentArea = parent->RootUiRect();
  }
  if (PtdObject* owner = Owner()) owner->SetIsInAction(true);

  engine::Node* childNode = child->RootUiRect()->node();
  engine::Node* areaNode = parentArea ? parentArea->node() : nullptr;
  const StickableEv* stuck = &filter;  // the filter list does not change after loading
  // A stick is started by a collision, never per frame, so a fresh tween each time costs nothing that
  // matters.
  if (filter.m_centerToParent) {
    if (areaNode) childNode->SetParent(areaNode, true);
    const engine::Vec2 target = filter.m_offset - AreaOffsetInRoot(childArea, child->RootUiRect());
    const float duration =
        MathExtensions::Approximately(filter.m_duration, 0.0f) ? kDefaultDuration : filter.m_duration;
    m_tweenMove = std::make_unique<CTweenMove>(childNode, target, duration, m_moveEase, TargetType::UiRect);
    m_tweenMove->SetCompleteCallback([this, stuck] { BroadcastEvent(stuck->m_onStickedEv); });
    m_glideEnd = GlideEnd{child, parent, parentArea, target, true};
  } else {
    std::vector<MoveData> glide{
        MoveData(filter.m_offset, filter.m_duration, TweenType::By, m_moveEase, 0.0f)};
    m_tweenMove = std::make_unique<CTweenMove>(childNode, std::move(glide), TargetType::UiRect);
    m_glideEnd =
        GlideEnd{child, parent, parentArea, child->RootUiRect()->anchoredPosition + filter.m_offset, false};
    m_tweenMove->SetCompleteCallback([this, stuck, childNode, areaNode] {
      if (areaNode) childNode->SetParent(areaNode, true);
      BroadcastEvent(stuck->m_onStickedEv);
    });
  }
  m_tweenMove->Play();
  child->SetParent(parent);
}

void PtdStickable::UpdateComponent(float dt) {
  if (!m_tweenMove) return;
  // The completion callback sends an event, and a reaction to it may start a new stick on this very
  // component: the running glide is held here while it steps, so a new one can take its place.
  std::unique_ptr<CTweenMove> glide = std::move(m_tweenMove);
  const bool running = glide->UpdateTween(dt);
  if (m_tweenMove) return;  // replaced by a stick started from the callback: that one goes on
  if (running) {
    m_tweenMove = std::move(glide);
    return;
  }
  if (PtdObject* owner = Owner()) owner->SetIsInAction(false);
}

std::optional<RestingPlace> PtdStickable::GetRestingPlace() const {
  const GlideEnd& end = m_glideEnd;
  if (!m_tweenMove || !end.child || end.child != Owner() || !end.child->RootUiRect()) return std::nullopt;
  if (end.centred || !end.area) return RestingPlace{end.parent, end.area, end.pos};
  // An offset glide runs under the node's present holder and only then moves under the area.
  return RestingPlace{end.parent, end.area,
                      AnchoredPositionUnder(*end.child->RootUiRect(), end.pos, *end.area)};
}

}  // namespace vantrel::pretend
