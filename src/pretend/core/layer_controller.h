#pragma once
// Keeps free objects (those without a parent object) depth-sorted under the scene's layer group:
// the object whose foot line (pivot) is lowest on screen is drawn in front. The whole list is sorted
// once when the game starts and again each time another controller has finished with an object
// that is free and has come to rest.

#include <vector>

#include "pretend/core/i_component_controller.h"

namespace engine {
class RectTransform;
}

namespace vantrel::pretend {

class IComponent;
class ILayerable;

class PtdLayerController final : public IComponentController {
 public:
  // layerGroup may be null: free objects then stay under their current parents and are only
  // re-ordered among their siblings.
  explicit PtdLayerController(engine::RectTransform* layerGroup);

  void BeginInteraction(PtdObject*) override {}
  void ProcessInteraction(PtdObject*) override {}
  // Appends every layerable.
  void RetainComponent(IComponent* comp) override;
  // Remembers comp; a later report replaces an earlier one that has not been handled yet.
  void OnProcessedComponent(IComponent* comp) override;
  void OnComponentDestroyed(IComponent* comp) override;
  void OnObjectDestroyed(PtdObject*) override {}
  // Handles the remembered component once its object is no longer busy.
  void UpdateController(float dt) override;
  // Moves the free objects under the layer group, then sorts.
  void OnStartGame() override;
  void OnExitGame() override {}

  // Orders the list by pivot, lowest first, then walks it from the last entry to the first and
  // brings each free object to the front of its siblings: the lowest pivot ends up in front.
  void Sort();

  struct Layered {
    ILayerable* m_layerable = nullptr;
    IComponent* m_component = nullptr;  // never null
    float m_sortKey = 0.0f;             // the pivot read at the last sort
  };
  const std::vector<Layered>& Layerables() const { return m_layerables; }
  IComponent* ProcessedComponent() const { return m_processedComponent; }

 private:
  void MoveToLayerGroup(PtdObject& obj) const;

  engine::RectTransform* m_layerGroup;
  // In registration order until the first sort, then in the order of the last sort. Filled at
  // object init only and left only by destroyed components; SortLayer moves nodes, never entries of
  // this list.
  std::vector<Layered> m_layerables;
  IComponent* m_processedComponent = nullptr;
};

}  // namespace vantrel::pretend
