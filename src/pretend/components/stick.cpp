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
  } else {
    std::vector<MoveData> glide{
        MoveData(filter.m_offset, filter.m_duration, TweenType::By, m_moveEase, 0.0f)};
    m_tweenMove = std::make_unique<CTweenMove>(childNode, std::move(glide), TargetType::UiRect);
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

void PtdStickable::CollectEventFilters(std::vector<const BaseReceiverEv*>& out) const {
  PtdComponentActive::CollectEventFilters(out);
  for (const auto& filter : m_stickEvs) out.push_back(&filter);
}

}  // namespace vantrel::pretend
