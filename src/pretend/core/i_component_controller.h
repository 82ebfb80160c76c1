#pragma once
// A component controller gives one family of components shared behaviour over the whole scene
// (collision, falling, respawning, depth sorting, drawing). The game controller creates them at
// scene start and calls them, always in creation order.
//
// What a controller keeps of components and objects it drops when they are destroyed: the game
// controller reports each one (OnComponentDestroyed, OnObjectDestroyed) from the world's destroy pass
// at the end of the frame, before the memory goes. Destroys are deferred to then, so a report never
// arrives while the controller is walking its own lists.

namespace vantrel::pretend {

class IComponent;
class PtdObject;

class IComponentController {
 public:
  virtual ~IComponentController() = default;

  // The user started to interact with obj (a drag began).
  virtual void BeginInteraction(PtdObject* obj) = 0;
  // The interaction with obj ended (it was dropped).
  virtual void ProcessInteraction(PtdObject* obj) = 0;
  // Called once per component at object init: keep the components of the kinds managed here.
  virtual void RetainComponent(IComponent* comp) = 0;
  // Another controller has finished with comp.
  virtual void OnProcessedComponent(IComponent* comp) = 0;
  // comp is being destroyed, alone or with its object: forget it.
  virtual void OnComponentDestroyed(IComponent* comp) = 0;
  // obj is being destroyed; each of its components has been reported just before.
  virtual void OnObjectDestroyed(PtdObject* obj) = 0;
  virtual void UpdateController(float dt) = 0;
  // Once, after every object has started.
  virtual void OnStartGame() = 0;
  // Once, before the scene is left through ToScene.
  virtual void OnExitGame() = 0;
};

}  // namespace vantrel::pretend
