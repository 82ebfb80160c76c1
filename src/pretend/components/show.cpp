/*
 * Tests an event against the visibility filters in list order; the first match sets the active
 * state of one node and ends the search, so later matching filters have no effect.
 */
#include "pretend/components/show.h"

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "pretend/core/ptd_object.h"

namespace vantrel::pretend {

void VisibilityEv::Reflect(engine::Fields& f) {
  ActivatorEv::Reflect(f);
  f.Field("m_otherObject", m_otherObject);
}

void PtdActivator::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_visibilityEv", m_visibilityEv);
}

bool PtdActivator::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const VisibilityEv& filter : m_visibilityEv) {
    if (!filter.Matches(ev, scope, false)) continue;
    engine::Node* target = filter.m_otherObject.get();
    if (!target) {
      const PtdObject* owner = Owner();
      // The component's own node is the last resort, for a missing owner or an owner without a UI
      // rect.
      target = owner && owner->RootUiRect() ? owner->RootUiRect()->node() : node();
    }
    target->SetActive(filter.m_flag);
    return true;
  }
  return false;
}

}  // namespace vantrel::pretend
