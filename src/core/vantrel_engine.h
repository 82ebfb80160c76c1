#pragma once
// The persistent engine object. The first one created becomes the engine for the whole run: it
// builds its system templates under its own node, initialises, starts and updates the systems, and
// tells them about every scene load. Any later engine (every scene carries the engine prefab, so a
// game started from any scene has one) removes itself at once. When the game ends, however it ends,
// the engine lets the global observers store what they hold (ApplicationQuitEv) and then has every
// persister write its file, once. It does the same, and the game goes on, whenever the window loses
// the focus or the app goes to the background, since a phone may end a background app unannounced.

#include <string>
#include <vector>

#include "core/messenger.h"
#include "core/system.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/signal.h"

namespace vantrel {

class VantrelEngine : public engine::Behaviour {
  QF_BEHAVIOUR(VantrelEngine)

 public:
  ~VantrelEngine() override;

  // The one live engine, or null before the first engine has woken. It is set once by the first
  // engine and never handed to another engine while that one lives; it is cleared only when that
  // engine itself is destroyed, which in the game happens at process end and in tests lets each
  // test build a fresh application with a fresh engine.
  static VantrelEngine* Instance();

  void Reflect(engine::Fields& f) override;

  // The first system, in creation order, that is a T (derived systems answer for their bases); null
  // when none is.
  template <class T>
  T* GetSystem() const {
    for (ISystem* s : m_systems)
      if (auto* t = dynamic_cast<T*>(s)) return t;
    return nullptr;
  }
  const std::vector<ISystem*>& Systems() const { return m_systems; }

  void AddGlobalObserver(IObserver<>* observer) { m_globalMessenger.AddObserver(observer); }
  void RemoveGlobalObserver(IObserver<>* observer) { m_globalMessenger.RemoveObserver(observer); }
  template <class T>
  void BroadcastGlobalEvent(const T& ev) {
    m_globalMessenger.BroadcastMessage(ev);
  }

 protected:
  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void InitSystems();
  void OnSceneLoaded(int buildIndex);
  void OnApplicationEnd();
  // The observers store what they hold and every persister writes its file; `why` goes to the log.
  void SaveEverything(const char* why);

  // Authored: resource paths of the system prefabs, in creation order ("prefabs/systems/persisters").
  std::vector<std::string> m_systemTemplates;
  // The live systems in creation order. Filled only while the engine wakes, before any update or
  // scene notification, so the walks below never see it change.
  std::vector<ISystem*> m_systems;
  CMessenger m_globalMessenger;
  bool m_isDuplicate = false;
  engine::Connection m_sceneLoaded;
  engine::Connection m_runEnded;
  engine::Connection m_suspended;
};

}  // namespace vantrel
