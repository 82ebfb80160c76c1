#include "engine/behaviour.h"

#include "engine/node.h"
#include "engine/world.h"

namespace engine {

Behaviour::~Behaviour() {
  // A behaviour is freed while its node still exists (by its node's destructor or when it is removed
  // from the node), so the node's world is at hand.
  if (World* w = world()) w->objects().Remove(handle_);
}

RectTransform& Behaviour::rect() const { return node_->rect(); }
World* Behaviour::world() const { return node_ ? node_->world() : nullptr; }
App* Behaviour::app() const { return node_ ? node_->app() : nullptr; }

bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && node_ && node_->ActiveInHierarchy();
}

void Behaviour::Destroy() {
  if (destroyPending_) return;
  destroyPending_ = true;
  if (World* w = world()) w->RequestDestroyFlush();
}

}  // namespace engine
