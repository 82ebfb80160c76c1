#pragma once
// Named rectangular areas of a pretend object and the triggers that fire when a dropped object's area
// meets another object's area. The collision controller finds the contacts; the collider decides
// whether one of its triggers fires and then sends the trigger's event, carrying the contact, to both
// sides. A collider also tells a reloaded child object which of its areas the child was stuck in.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "foundation/comparison_type.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/parent_area_data.h"
#include "pretend/core/ptd_component_active.h"

namespace engine {
class RectTransform;
class TypeRegistry;
}  // namespace engine

namespace vantrel::pretend {

// Where a generated area sits vertically within its reference rect.
enum class AnchorType { Center = 0, Top = 1, Bottom = 2 };
std::span<const engine::EnumEntry> EnumEntriesOf(AnchorType);

// One named area of an object.
struct ColliderData {
  std::string m_id;
  engine::NodeRef m_area;

  ColliderData() = default;
  ColliderData(std::string id, engine::Node* area) : m_id(std::move(id)), m_area(area) {}

  // The area's rect; null when the area was authored without a node.
  engine::RectTransform* Area() const;
  void Reflect(engine::Fields& f);
};

// An area built when the collider starts instead of being authored: a new node under m_parent whose
// size is m_reference's size scaled per axis, placed at the top, bottom or centre of the reference.
struct RuntimeColliderData {
  engine::NodeRef m_reference;
  engine::NodeRef m_parent;
  std::string m_id;
  engine::Vec2 m_sizeMultiplier{1.0f, 1.0f};
  AnchorType m_anchor = AnchorType::Center;

  // Creates the node (named m_id) and returns the area for it. Without a parent node nothing is
  // created (logged) and the area has no rect; without a reference the area is 0 x 0.
  ColliderData Generate() const;
  // The anchored position of an area of height areaHeight within the reference height.
  engine::Vec2 GetAnchoredPos(float referenceHeight, float areaHeight) const;
  void Reflect(engine::Fields& f);
};

class ICollider;

// One candidate contact: an area of the dropped object's collider against an area of the touched
// collider. The area pointers point into the colliders' area lists, which do not change after the
// colliders have been initialised, so a contact costs no copies.
struct OnCollideData {
  ICollider* m_collider = nullptr;                    // the dropped object's collider
  const ColliderData* m_colliderData = nullptr;       // its area
  ICollider* m_otherCollider = nullptr;               // the collider touched
  const ColliderData* m_otherColliderData = nullptr;  // the touched area

  // Two things held by the same parent object do not collide with each other: true when both owners
  // have a parent object and it is the same one.
  bool IsSticking() const;

  // The object a collider belongs to (a collider is always a component); null for a bare collider.
  static PtdObject* OwnerOf(const ICollider* collider);
};

// A collision trigger: the dropped side's area id and the touched side's area id, each with its own
// comparison, and the event sent when both match.
struct CollisionData {
  std::string m_colliderId;
  ComparisonType m_comparisonCollider = ComparisonType::Match;
  std::string m_otherColliderId;
  ComparisonType m_comparisonOther = ComparisonType::Match;
  BaseSenderEv m_senderEv;

  // Read the same way whichever of the two colliders holds the trigger.
  bool Matches(const OnCollideData& collideData) const;
  void Reflect(engine::Fields& f);
};

// The event a fired trigger sends: the trigger's sender and event ids plus the contact.
class CollisionSenderEv : public BaseSenderEv {
 public:
  OnCollideData m_data;

  CollisionSenderEv() = default;
  CollisionSenderEv(const BaseSenderEv& ev, const OnCollideData& data) : BaseSenderEv(ev), m_data(data) {}
};

class PtdCollider : public PtdComponentActive, public ICollider, public IDataProvider<ParentAreaData> {
  QF_BEHAVIOUR(PtdCollider)

 public:
  void Reflect(engine::Fields& f) override;

  // The active-component set-up, then the runtime areas are generated and appended to m_colliders.
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;

  std::vector<ColliderData>& Colliders() override { return m_colliders; }
  // Fires the first trigger that matches the contact: the other side receives the collision event
  // directly (as its own, Internal), then it is broadcast with this collider's object as sender.
  bool ShouldCollide(const OnCollideData& collideData) override;
  // For the record of a child whose "parent" is this collider's object and that holds "collider_area":
  // the first area of that name.
  std::optional<ParentAreaData> ProvideData(SaveObjectData& data) override;

  // Authored.
  std::vector<ColliderData> m_colliders;
  bool m_hasRuntimeCollider = false;
  std::vector<RuntimeColliderData> m_runtimeColliders;
  std::vector<CollisionData> m_collisionTriggers;
};

// Registers PtdCollider under its content type name.
void RegisterPretendCollisionTypes(engine::TypeRegistry& registry);

}  // namespace vantrel::pretend
