#pragma once
// The base of components that take part in events. Its activator filters (m_activateEvs) switch it
// on and off; the switch is written into the owner's record at once ("active" + ComponentId, "1" or
// "0") and restored when the record is loaded.
//
// Event handling is fixed here for every derived component: the activator filters first (they work
// also while the component is inactive), then, while the component is active, the component's own
// reactions (ReactToEvent). One event can do both: a filter that switches the component on and a
// reaction to the same event both take effect, so "switch on and react" is a single tap.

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
  // Activator filters, then (while active, or always with ReactsWhileInactive) ReactToEvent. True
  // when either took the event. Final: a component cannot answer before its activator filters have
  // run, nor lose its reaction because one of them matched.
  bool OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) final;

  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  void Reinit() override;
  void OnLoaded() override;

  // --- routing: lets the router skip components that an event cannot concern ---
  // The router finds a component's filters in its Reflect list (ReceiverFilterCollector): the
  // activator filters and every other reflected field of a filter type, in lists and nested records
  // too. It skips the component for an event that none of them can match, so a component must react
  // only through reflected filters, whose scope, event id and event comparison do not change after
  // init, unless it says otherwise here. True for a component that reacts beyond its reflected
  // filters (an id held as plain text, a filter built at run time, any event at all, as a recorder):
  // every event is then delivered to it. Asked once, when the scene starts.
  virtual bool ReceivesEveryEvent() const { return false; }

  // Authored.
  bool m_isInactive = false;
  std::vector<ActivatorEv> m_activateEvs;

 protected:
  // The component's own filters and what a match does; asked after the activator filters, with the
  // state they left. True when the event was taken. Reacting here to anything but a match of a
  // reflected filter needs ReceivesEveryEvent, or the router never asks.
  virtual bool ReactToEvent(const BaseSenderEv&, EventScope) { return false; }
  // True for a component with a reaction that also works while it is switched off: ReactToEvent is
  // then asked whatever IsActive() says and checks it itself where it matters.
  virtual bool ReactsWhileInactive() const { return false; }

  IGameController* m_gameController = nullptr;

 private:
  // The first matching activator filter sets IsActive and records it in the owner's record; true
  // when one matched.
  bool ApplyActivatorFilters(const BaseSenderEv& ev, EventScope scope);

  bool m_isActive = true;
};

}  // namespace vantrel::pretend
