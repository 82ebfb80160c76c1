#pragma once
// The persistence system: owns every persister behaviour on its node and below, loads them all while
// it is initialised (so every saved record is in memory before any system starts) and saves them on
// request.

#include <memory>
#include <vector>

#include "core/data_serializer.h"
#include "core/persister.h"
#include "core/system.h"
#include "engine/behaviour.h"

namespace vantrel {

class GamePersisters : public engine::Behaviour, public ISystem {
  QF_BEHAVIOUR(GamePersisters)

 public:
  GamePersisters();
  ~GamePersisters() override;

  // Collects the persisters (inactive ones included, in hierarchy order), then Init on each, then
  // StartPersister on each.
  void InitSystem() override;
  void StartSystem(VantrelEngine&) override {}
  void UpdateSystem(float) override {}
  // A file that could not be read at start is tried again at every scene change until it is.
  void OnChangeScene(int) override;

  // The first persister, in hierarchy order, that is a T; null when none is.
  template <class T>
  T* GetPersister() const {
    for (IPersister<>* p : m_persisters)
      if (auto* t = dynamic_cast<T*>(p)) return t;
    return nullptr;
  }
  void SaveAll();
  void ResetPersisters();

  const std::vector<IPersister<>*>& Persisters() const { return m_persisters; }
  // Null until the system has been initialised inside an application.
  IDataSerializer* Serializer() const { return m_serializer.get(); }

 private:
  // Filled once in InitSystem; persisters live on child nodes that are never destroyed while the
  // system lives, so the walks below never see the list change.
  std::vector<IPersister<>*> m_persisters;
  // A JsonDataSerializer over the application's data folder, made when the system is initialised
  // (the folder is known only once the node is in an application).
  std::unique_ptr<IDataSerializer> m_serializer;
};

}  // namespace vantrel
