/*
 * Keeps a component's on/off switch in step with its authored default, its owner's record and
 * incoming events. Init and Reinit set the default, OnLoaded may override it from the record, and
 * a matching activator filter changes it and stores the change under the key OnLoaded reads.
 */
#include "pretend/core/ptd_component_active.h"

#include <string>

#include "pretend/core/i_game_controller.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/save_keys.h"

namespace vantrel::pretend {

namespace {
// "active" + the component id: built only when a record is loaded or an activator matches.
std::string ActiveKey(const std::string& componentId) {
  std::string key(SaveKeys::IsActive);
  key += componentId;
  return key;
}
}  // namespace

void PtdComponentActive::Reflect(engine::Fields& f) {
  f.Field("m_isInactive", m_isInactive);
  f.Field("m_activateEvs", m_activateEvs);
}

void PtdComponentActive::InitComponent(ISceneStarter&, IGameController& gameController) {
  m_gameController = &gameController;
  SetIsActive(!m_isInactive);
}

void PtdComponentActive::Reinit() {
  SetIsActive(!m_isInactive);
}

void PtdComponentActive::OnLoaded() {
  PtdObject* owner = Owner();
  if (!owner || !owner->ObjectDataPtr()) return;
  int value = 0;
  // If the lookup fails, the current state stays; a stored number other than 1 switches the
  // component off.
  if (owner->ObjectData().TryGetInt(ActiveKey(ComponentId()), value)) SetIsActive(value == 1);
}

bool PtdComponentActive::OnReceiveEvent(const BaseSenderEv& ev, EventScope scope) {
  const bool switched = ApplyActivatorFilters(ev, scope);
  // Reads the state the filters left: one that switches the component off also keeps this event
  // from ReactToEvent, unless ReactsWhileInactive.
  if (!IsActive() && !ReactsWhileInactive()) return switched;
  const bool reacted = ReactToEvent(ev, scope);
  return reacted || switched;
}

bool PtdComponentActive::ApplyActivatorFilters(const BaseSenderEv& ev, EventScope scope) {
  for (const ActivatorEv& filter : m_activateEvs) {
    if (!filter.Matches(ev, scope, false)) continue;
    SetIsActive(filter.m_flag);
    if (PtdObject* owner = Owner(); owner && owner->ObjectDataPtr())
      owner->ObjectData().InsertPair(KVData(ActiveKey(ComponentId()), filter.m_flag ? "1" : "0"));
    // List order decides: if an off filter and a later on filter both match, the component ends up
    // off.
    return true;
  }
  return false;
}

void PtdComponentActive::BroadcastEvent(const BaseSenderEv& ev) {
  if (!ev.IsSendable() || !m_gameController) return;
  m_gameController->BroadcastEvent(Owner(), ev);
}

}  // namespace vantrel::pretend
