#pragma once
// The base of every pretend component: a behaviour with an id (its index in its object's component
// list, given at init) and its owning object. The lifecycle operations do nothing here.

#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "pretend/core/component_interfaces.h"

namespace vantrel::pretend {

class PtdComponentBase : public engine::Behaviour, public IComponent {
 public:
  const std::string& ComponentId() const override { return m_componentId; }
  void SetComponentId(std::string id) override { m_componentId = std::move(id); }
  PtdObject* Owner() const override { return m_owner; }
  void SetOwner(PtdObject* owner) override { m_owner = owner; }
  void InitComponent(ISceneStarter&, IGameController&) override {}
  void OnAwakeGame() override {}
  void OnStartGame() override {}
  void Reinit() override {}
  void OnLoaded() override {}
  std::optional<RestingPlace> GetRestingPlace() const override { return std::nullopt; }

 private:
  std::string m_componentId;
  PtdObject* m_owner = nullptr;
};

}  // namespace vantrel::pretend
