#pragma once
// The contract of an engine system: a behaviour on a child node of the engine object, created from a
// system template when the engine starts and kept for the whole run.

namespace vantrel {

class VantrelEngine;

class ISystem {
 public:
  virtual ~ISystem() = default;

  // Once, right after the system's node has been instantiated. Only systems created earlier exist
  // now, so a system must not look other systems up here.
  virtual void InitSystem() = 0;
  // Once, after every system has been initialised: the place to look up other systems.
  virtual void StartSystem(VantrelEngine& gameEngine) = 0;
  // Every frame, with the frame delta time in seconds.
  virtual void UpdateSystem(float dt) = 0;
  // After each scene load, with the loaded scene's build index.
  virtual void OnChangeScene(int index) = 0;
};

}  // namespace vantrel
