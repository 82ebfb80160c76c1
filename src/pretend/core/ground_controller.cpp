/*
 * Runs each dropped gravityable through two stages: falling until a surface reports contact, then
 * waiting until it reports rest. ProcessInteraction enters it in the set, UpdateController
 * advances it, and landing clears the object's busy flag and is reported to the game controller. A
 * report from another controller ends the fall early through OnProcessedComponent. Removal depends
 * on m_isUpdating, since either callback can arrive in mid-pass.
 */
#include "pretend/core/ground_controller.h"

#include <algorithm>

#include "pretend/core/component_interfaces.h"
#include "pretend/core/i_game_controller.h"
#include "pretend/core/ptd_object.h"

namespace vantrel::pretend {

namespace {

// Gravityables are components; the report and the object flags go through that role.
IComponent* AsComponent(IGravityable* gravityable) {
  return dynamic_cast<IComponent*>(gravityable);
}

PtdObject* OwnerOf(IGravityable* gravityable) {
  IComponent* comp = AsComponent(gravityable);
  return comp ? comp->Owner() : nullptr;
}

}  // namespace

PtdGroundController::PtdGroundController(IGameController& controller) : m_controller(&controller) {}

void PtdGroundController::RetainComponent(IComponent* comp) {
  auto* groundable = dynamic_cast<IGroundable*>(comp);
  if (groundable && std::find(m_groundables.begin(), m_groundables.end(), groundable) == m_groundables.end())
    m_groundables.push_back(groundable);
}

void PtdGroundController::ProcessInteraction(PtdObject* obj) {
  if (!obj) return;
  IGravityable* gravityable = obj->ComponentSystem().GetComponent<IGravityable>();
  if (!gravityable) return;
  gravityable->SetShouldFall(true);
  obj->SetIsInAction(true);
  // A landed gravityable is still in the set, so dropping it again only turns its fall back on.
  if (std::find(m_gravityables.begin(), m_gravityables.end(), gravityable) == m_gravityables.end())
    m_gravityables.push_back(gravityable);
}

void PtdGroundController::UpdateController(float dt) {
  m_isUpdating = true;
  // An object dropped during the pass lands past count and first moves next frame; indexing also
  // survives the reallocation such an append may cause.
  const size_t count = m_gravityables.size();
  for (size_t i = 0; i < count; ++i) {
    IGravityable* g = m_gravityables[i];
    if (!g || !g->ShouldFall()) continue;
    if (!g->BeganLanded()) {
      g->OnFalling(dt);
      // Taken over while it moved: the fall has stopped.
      if (m_gravityables[i] != g || !g->ShouldFall()) continue;
      for (IGroundable* surface : m_groundables) {
        if (surface->IsGrounded(*g)) {
          g->SetBeganLanded(true);
          break;
        }
      }
      continue;  // whether it rests is asked from the next frame on
    }
    if (g->HasGrounded(dt)) {
      g->SetShouldFall(false);
      // Cleared before the report, so whoever is told finds the object no longer busy.
      if (PtdObject* owner = OwnerOf(g)) owner->SetIsInAction(false);
      // It stays in the set, skipped, until another controller takes its object over.
      m_controller->OnComponentProcessed(this, AsComponent(g));
    }
  }
  m_isUpdating = false;
  std::erase(m_gravityables, nullptr);
}

void PtdGroundController::OnProcessedComponent(IComponent* comp) {
  PtdObject* obj = comp ? comp->Owner() : nullptr;
  if (!obj) return;
  IGravityable* gravityable = obj->ComponentSystem().GetComponent<IGravityable>();
  if (!gravityable) return;
  gravityable->SetShouldFall(false);
  RemoveGravityable(gravityable);
}

void PtdGroundController::OnComponentDestroyed(IComponent* comp) {
  // Two separate tests, as one component may fill both roles.
  if (auto* groundable = dynamic_cast<IGroundable*>(comp)) std::erase(m_groundables, groundable);
  if (auto* gravityable = dynamic_cast<IGravityable*>(comp)) RemoveGravityable(gravityable);
}

void PtdGroundController::RemoveGravityable(IGravityable* gravityable) {
  auto it = std::find(m_gravityables.begin(), m_gravityables.end(), gravityable);
  if (it == m_gravityables.end()) return;
  // Erasing in mid-pass would shift the entries: with index 0 removed, the old entry 1 would move
  // to 0 and the loop, going on to 1, would skip it.
  if (m_isUpdating)
    *it = nullptr;
  else
    m_gravityables.erase(it);
}

}  // namespace vantrel::pretend
