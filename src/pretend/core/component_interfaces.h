#pragma once
// The roles a pretend component can play. The game controller and the component controllers know
// components only through these interfaces; a component implements the ones it needs (components
// are behaviours, found on nodes by dynamic_cast). Properties are a getter named after the property
// and a setter "Set" + the property name.

#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "foundation/rect_ext.h"
#include "pretend/core/event_scope.h"

namespace engine {
class RectTransform;
}

namespace vantrel {
class ISceneStarter;
}

namespace vantrel::pretend {

class BaseSenderEv;
class IGameController;
class PtdObject;
class SaveObjectData;
struct ColliderData;   // collision areas (collider.h)
struct OnCollideData;  // one contact between two colliders (collider.h)

// Where an object that is held or moving on its own is going to rest. A save records this instead of
// the moment's position, so that an object left mid-air (a toy gliding home, a toy still in a hand)
// comes back where it was going.
struct RestingPlace {
  PtdObject* m_parent = nullptr;              // its parent object once there (none: a free object)
  engine::RectTransform* m_holder = nullptr;  // the node it will lie under; null: the one it lies under now
  engine::Vec2 m_pos;                         // its anchored position under that node
};

class IComponent {
 public:
  virtual ~IComponent() = default;

  virtual const std::string& ComponentId() const = 0;
  virtual void SetComponentId(std::string id) = 0;
  virtual PtdObject* Owner() const = 0;
  virtual void SetOwner(PtdObject* owner) = 0;
  // Once, after every object of the scene has been set up: look other things up here.
  virtual void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) = 0;
  virtual void OnAwakeGame() = 0;
  virtual void OnStartGame() = 0;
  // A destroyed object is about to respawn: return to the authored state.
  virtual void Reinit() = 0;
  // The owner's saved record has been loaded into ObjectData.
  virtual void OnLoaded() = 0;
  // While this component holds or moves its owner: where the owner will come to rest. None when it
  // does neither (the owner rests where it is, as far as this component knows).
  virtual std::optional<RestingPlace> GetRestingPlace() const = 0;
};

// A component that takes part in events.
class IActiveComponent {
 public:
  virtual ~IActiveComponent() = default;

  virtual bool IsActive() const = 0;
  virtual void SetIsActive(bool active) = 0;
  // True when the event was taken. Called during a delivery that may itself be nested in another.
  virtual bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) = 0;
  virtual void BroadcastEvent(const BaseSenderEv& ev) = 0;
};

class IUpdateableComponent {
 public:
  virtual ~IUpdateableComponent() = default;
  virtual void UpdateComponent(float dt) = 0;
};

class ICollider {
 public:
  virtual ~ICollider() = default;
  virtual std::vector<ColliderData>& Colliders() = 0;
  // True when one of this collider's triggers fired for the contact.
  virtual bool ShouldCollide(const OnCollideData& collideData) = 0;
};

class IGravityable {
 public:
  virtual ~IGravityable() = default;
  virtual engine::RectTransform* GroundedArea() const = 0;
  virtual Rect GroundBound() const = 0;
  virtual bool ShouldFall() const = 0;
  virtual void SetShouldFall(bool shouldFall) = 0;
  virtual bool BeganLanded() const = 0;
  virtual void SetBeganLanded(bool beganLanded) = 0;
  virtual void OnFalling(float dt) = 0;
  virtual bool HasGrounded(float dt) = 0;
};

class IGroundable {
 public:
  virtual ~IGroundable() = default;
  virtual bool IsGrounded(IGravityable& gravityable) = 0;
};

class IRespawnable {
 public:
  virtual ~IRespawnable() = default;
  virtual bool HasRespawned() const = 0;
  virtual void SetHasRespawned(bool hasRespawned) = 0;
  // True while still respawning.
  virtual bool Respawn(float dt) = 0;
};

class ILayerable {
 public:
  virtual ~ILayerable() = default;
  virtual engine::RectTransform* LayerArea() const = 0;
  // The depth-sort key.
  virtual float Pivot() const = 0;
  // Moves the object's node to the end of its parent's children (drawn on top).
  virtual void SortLayer() = 0;
};

// A component that can answer questions about a saved record. IDataProvider<> is the marker the
// game controller collects; IDataProvider<T> answers with a T.
template <class T = void>
class IDataProvider;

template <>
class IDataProvider<void> {
 public:
  virtual ~IDataProvider() = default;
};

template <class T>
class IDataProvider : public virtual IDataProvider<void> {
 public:
  virtual std::optional<T> ProvideData(SaveObjectData& data) = 0;
};

}  // namespace vantrel::pretend
