#pragma once
// The base of components that take part in events. Its activator filters (m_activateEvs) switch it
// on and off; the switch is written into the owner's record at once ("active" + ComponentId, "1" or
// "0") and restored when the record is loaded.
//
// Convention for derived components: OnReceiveEvent first calls this base (activator filters work
// also while the component is inactive), then returns false without further work while !IsActive().

#include <vector>

#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_base.h"

namespace vantrel::pretend {

class PtdComponentActive : public PtdComponentBase, public IActiveComponent {
 public:
  void Reflect(engine::Fields& f) override;

  bool IsActive() const override { return m_isActive; }
  void SetIsActive(bool active) override { m_isActive = active; }
  void BroadcastEvent(const BaseSenderEv& ev) override;
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) override;

  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  void Reinit() override;
  void OnLoaded() override;

  // Authored.
  bool m_isInactive = false;
  std::vector<ActivatorEv> m_activateEvs;

 protected:
  IGameController* m_gameController = nullptr;

 private:
  bool m_isActive = true;
};

}  // namespace vantrel::pretend
