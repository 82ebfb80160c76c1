#include "engine/behaviour.h"

#include "engine/node.h"
#include "engine/world.h"

namespace engine {

Behaviour::~Behaviour() {
  // A behaviour is freed while its node still exists (by its node's destructor or when it is removed
  // from the node), so the node's world is at hand.
  if (World* w = world()) w->objects().Remove(m_handle);
}

RectTransform& Behaviour::rect() const {
  return m_node->rect();
}
World* Behaviour::world() const {
  return m_node ? m_node->world() : nullptr;
}
App* Behaviour::app() const {
  return m_node ? m_node->app() : nullptr;
}

bool Behaviour::IsActiveAndEnabled() const {
  return m_enabled && !m_destroyPending && m_node && m_node->ActiveInHierarchy();
}

void Behaviour::Destroy() {
  if (m_destroyPending) return;
  m_destroyPending = true;
  if (World* w = world()) w->RequestDestroyFlush();
}

}  // namespace engine
