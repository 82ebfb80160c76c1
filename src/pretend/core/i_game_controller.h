#pragma once
// The scene's game controller as components and component controllers see it: the event router,
// the hub for interactions, object lookups, scene changes and saved-record questions.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "pretend/core/component_interfaces.h"

namespace engine {
class Behaviour;
class RectTransform;
}  // namespace engine

namespace vantrel::pretend {

class BaseSenderEv;
class IComponentController;
class PtdObject;
class SaveObjectData;

class IGameController {
 public:
  virtual ~IGameController() = default;

  // Where a dragged object is re-parented while it moves.
  virtual engine::RectTransform* MainRoot() const = 0;
  // Called once per component by PtdObject::InitObject.
  virtual void RetainComponent(IComponent* comp) = 0;
  // A controller reports that it has finished with comp; every other controller is told.
  virtual void OnComponentProcessed(IComponentController* processor, IComponent* comp) = 0;
  virtual void BeginComponentInteraction(PtdObject* obj) = 0;
  virtual void ProcessComponentInteraction(PtdObject* obj) = 0;
  // Hands ev to every registered object, synchronously and depth first (see PtdGameController).
  virtual void BroadcastEvent(PtdObject* senderOwner, const BaseSenderEv& ev) = 0;
  // Leaves the scene for the scene named sceneId (the load itself happens at the end of the frame).
  virtual void ToScene(const std::string& sceneId) = 0;
  // Exact, case-sensitive lookup; null when absent.
  virtual PtdObject* GetObjectById(std::string_view id) const = 0;
  // The scene's shared particle effects: references authored as "@path:PtdParticleController".
  // (The particle controller is a component of the catalogue built above this layer, so it is held
  // here as a behaviour; its users cast it.)
  virtual const std::vector<engine::Ref<engine::Behaviour>>& GetGameParticles() const = 0;

  // The data providers are asked in the order they were retained; the first provider of a T that
  // answers wins. None when no provider answers.
  template <class T>
  std::optional<T> GetProviderData(SaveObjectData& componentData) const {
    for (IDataProvider<>* provider : DataProviders())
      if (auto* typed = dynamic_cast<IDataProvider<T>*>(provider))
        if (std::optional<T> answer = typed->ProvideData(componentData)) return answer;
    return std::nullopt;
  }

 protected:
  virtual const std::vector<IDataProvider<>*>& DataProviders() const = 0;
};

}  // namespace vantrel::pretend
