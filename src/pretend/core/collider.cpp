/*
 * Turns contacts between named areas into events, and finds the area a saved child belongs under.
 * InitComponent joins the authored areas and the ones generated as new nodes into one list.
 * ShouldCollide tests a contact against the triggers and sends the resulting event to both sides.
 * ProvideData searches the same list by id for a child's saved area, so a generated area can be
 * found only after InitComponent has run.
 */
#include "pretend/core/collider.h"

#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/type_registry.h"
#include "foundation/string_ext.h"
#include "foundation/ui_rect_extensions.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/save_keys.h"
#include "pretend/core/save_object_data.h"

namespace vantrel::pretend {

namespace {

constexpr engine::EnumEntry kAnchorTypeNames[] = {{"Center", 0}, {"Top", 1}, {"Bottom", 2}};

}  // namespace

// The argument's value is unused; its type alone selects this overload.
std::span<const engine::EnumEntry> EnumEntriesOf(AnchorType) {
  return kAnchorTypeNames;
}

// --- ColliderData ------------------------------------------------------------------------------------

engine::RectTransform* ColliderData::Area() const {
  return m_area ? &m_area->rect() : nullptr;
}

void ColliderData::Reflect(engine::Fields& f) {
  f.Field("m_id", m_id);
  f.Field("m_area", m_area);
}

// --- RuntimeColliderData -----------------------------------------------------------------------------

engine::Vec2 RuntimeColliderData::GetAnchoredPos(float referenceHeight, float areaHeight) const {
  // Lines up the area's top or bottom edge with the reference's, given centred anchors and pivot.
  // With a reference 100 high and an area 40 high, Top gives 50 - 20 = 30 and Bottom gives 20 - 50
  // = -30.
  switch (m_anchor) {
    case AnchorType::Top:
      return {0.0f, referenceHeight / 2 - areaHeight / 2};
    case AnchorType::Bottom:
      return {0.0f, areaHeight / 2 - referenceHeight / 2};
    case AnchorType::Center:
      break;
  }
  return {0.0f, 0.0f};
}

ColliderData RuntimeColliderData::Generate() const {
  engine::Node* parent = m_parent.get();
  if (!parent) {
    engine::Log::Error("PtdCollider: runtime area \"" + m_id +
                       "\" has no parent node; the area is not built");
    // The entry keeps its id but has a null area, so a lookup by that id still finds it and ends
    // without a rect.
    return ColliderData(m_id, nullptr);
  }
  engine::Vec2 referenceSize{0.0f, 0.0f};
  if (m_reference)
    referenceSize = m_reference->rect().RectSize();
  else
    engine::Log::Warning("PtdCollider: runtime area \"" + m_id + "\" under " + parent->Path() +
                         " has no reference rect; the area is 0 x 0");

  // A fresh node has centred anchors and pivot, so its size is its size delta and its anchored
  // position is its offset from the parent's centre.
  engine::Node* node = parent->AddChild(m_id);
  // The multiplier works per axis: a 200 x 100 reference with {0.5, 0.4} gives an area of 100 x
  // 40.
  const engine::Vec2 size{referenceSize.x * m_sizeMultiplier.x, referenceSize.y * m_sizeMultiplier.y};
  UiRectExtensions::SetSize(node->rect(), size);
  node->rect().anchoredPosition = GetAnchoredPos(referenceSize.y, size.y);
  return ColliderData(m_id, node);
}

void RuntimeColliderData::Reflect(engine::Fields& f) {
  f.Field("m_reference", m_reference);
  f.Field("m_parent", m_parent);
  f.Field("m_id", m_id);
  f.Field("m_sizeMultiplier", m_sizeMultiplier);
  f.Field("m_anchor", m_anchor);
}

// --- OnCollideData -----------------------------------------------------------------------------------

PtdObject* OnCollideData::OwnerOf(const ICollider* collider) {
  // A cross-cast between two interfaces of the same object; a null collider yields null here, so
  // callers need not check first.
  const auto* comp = dynamic_cast<const IComponent*>(collider);
  return comp ? comp->Owner() : nullptr;
}

// True when both owners hang under the same parent object. Two owners without a parent do not
// count as sharing one.
bool OnCollideData::IsSticking() const {
  const PtdObject* a = OwnerOf(m_collider);
  const PtdObject* b = OwnerOf(m_otherCollider);
  if (!a || !b || !a->Parent() || !b->Parent()) return false;
  return a->Parent() == b->Parent();
}

// --- CollisionData -----------------------------------------------------------------------------------

bool CollisionData::Matches(const OnCollideData& collideData) const {
  // Both ids are read below, so a contact lacking either side's area data matches no trigger.
  if (!collideData.m_colliderData || !collideData.m_otherColliderData) return false;
  return StringExt::Matches(collideData.m_colliderData->m_id, m_colliderId, m_comparisonCollider) &&
         StringExt::Matches(collideData.m_otherColliderData->m_id, m_otherColliderId, m_comparisonOther);
}

void CollisionData::Reflect(engine::Fields& f) {
  f.Field("m_colliderId", m_colliderId);
  f.Field("m_comparisonCollider", m_comparisonCollider);
  f.Field("m_otherColliderId", m_otherColliderId);
  f.Field("m_comparisonOther", m_comparisonOther);
  f.Field("m_senderEv", m_senderEv);
}

// --- PtdCollider -------------------------------------------------------------------------------------

void PtdCollider::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_colliders", m_colliders);
  f.Field("m_hasRuntimeCollider", m_hasRuntimeCollider);
  f.Field("m_runtimeColliders", m_runtimeColliders);
  f.Field("m_collisionTriggers", m_collisionTriggers);
}

void PtdCollider::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  for (const ColliderData& area : m_colliders)
    if (!area.m_area)
      engine::Log::Warning("PtdCollider on " + (node() ? node()->Path() : std::string("(no node)")) +
                           ": area \"" + area.m_id + "\" has no rect and never collides");
  // Without the flag the runtime list is ignored, even if filled.
  if (!m_hasRuntimeCollider) return;
  // The area list is final from here on: contacts point into it.
  m_colliders.reserve(m_colliders.size() + m_runtimeColliders.size());
  // Appended after the check above, so a generated area without a node is reported by Generate
  // alone.
  for (const RuntimeColliderData& runtime : m_runtimeColliders) m_colliders.push_back(runtime.Generate());
}

// The first matching trigger in list order decides and later ones are not tried, so specific
// triggers must stand before broad ones. True means a trigger matched, even when the other side
// has no owner to tell.
bool PtdCollider::ShouldCollide(const OnCollideData& collideData) {
  const CollisionData* trigger = nullptr;
  for (const CollisionData& t : m_collisionTriggers) {
    if (t.Matches(collideData)) {
      trigger = &t;
      break;
    }
  }
  if (!trigger) return false;

  const CollisionSenderEv ev(trigger->m_senderEv, collideData);
  // The other side: the touched object when this collider is the dropped one's, else the dropped one.
  ICollider* otherSide = collideData.m_collider == static_cast<ICollider*>(this) ? collideData.m_otherCollider
                                                                                 : collideData.m_collider;
  // The other owner receives the event before this component broadcasts it, so its reactions to it
  // start first.
  if (PtdObject* other = OnCollideData::OwnerOf(otherSide)) other->OnReceiveEvent(ev, EventScope::Internal);
  BroadcastEvent(ev);
  return true;
}

std::optional<ParentAreaData> PtdCollider::ProvideData(SaveObjectData& data) {
  const PtdObject* owner = Owner();
  if (!owner) return std::nullopt;
  std::string parentId;
  // The record names the child's parent; an area id is only meaningful on that parent's collider,
  // so any other owner declines here.
  if (!data.TryGetString(SaveKeys::Parent, parentId) || !StringExt::IsEqual(parentId, owner->ObjectId()))
    return std::nullopt;
  std::string areaId;
  if (!data.TryGetString(SaveKeys::ColliderArea, areaId)) return std::nullopt;
  for (const ColliderData& area : m_colliders) {
    // The first area with the saved id settles the search; a later duplicate is not tried, even
    // when the first has no rect.
    if (!StringExt::IsEqual(area.m_id, areaId)) continue;
    if (engine::RectTransform* rect = area.Area()) return ParentAreaData{rect};
    return std::nullopt;  // the named area has no rect: leave the child where it is
  }
  return std::nullopt;
}

void RegisterPretendCollisionTypes(engine::TypeRegistry& registry) {
  registry.Register<PtdCollider>();
}

}  // namespace vantrel::pretend
