#pragma once
// The audio engine system: drives every audio manager on its node and below (inactive ones
// included, in hierarchy order). The managers load their clips when the system is initialised,
// advance with the engine's frame delta time and hear about every scene load. Other systems and
// scene controllers reach the managers through it: GetManager<SfxManager>().

#include <vector>

#include "audio/audio_manager.h"
#include "core/system.h"
#include "engine/behaviour.h"

namespace vantrel {

class AudioSystem : public engine::Behaviour, public ISystem {
  QF_BEHAVIOUR(AudioSystem)

 public:
  // Collects the managers and initialises each, in order.
  void InitSystem() override;
  void StartSystem(VantrelEngine&) override {}
  void UpdateSystem(float dt) override;
  void OnChangeScene(int index) override;

  // The first manager that is a T, or null.
  template <class T>
  T* GetManager() const {
    for (IAudioManager* m : m_audioManagers)
      if (auto* t = dynamic_cast<T*>(m)) return t;
    return nullptr;
  }
  const std::vector<IAudioManager*>& Managers() const { return m_audioManagers; }

 private:
  // Filled once in InitSystem. The managers live on nodes below the system for the whole run, so the
  // list never changes under the per-frame walk.
  std::vector<IAudioManager*> m_audioManagers;
};

}  // namespace vantrel
