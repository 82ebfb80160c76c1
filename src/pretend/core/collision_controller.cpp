/*
 * Turns each drop into a task that is retried frame after frame until a contact fires a trigger or
 * the dropped object is reported processed or destroyed. The drop itself makes the coarse choice,
 * from the owners' root rects; the frame pass makes the fine one, area against area. A task keeps
 * its own copies of the collider entries, so a collider registered after the drop is not tried for
 * it. Tasks end by being marked, and the marked ones are erased only while no pass runs, which
 * keeps the pass's indices valid.
 */
#include "pretend/core/collision_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/rect_transform.h"
#include "foundation/rect_ext.h"
#include "foundation/string_ext.h"
#include "foundation/ui_rect_extensions.h"
#include "pretend/core/collider.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/i_game_controller.h"
#include "pretend/core/ptd_object.h"

namespace vantrel::pretend {

namespace {

// The rectangle of an area against the root: its centre summed up through its ancestors below the
// canvas, with its own size.
Rect RootRect(const engine::RectTransform& rt) {
  return UiRectExtensions::RectAgainstRoot(rt);
}

}  // namespace

// --- RetainedCollider --------------------------------------------------------------------------------

PtdObject* RetainedCollider::Owner() const {
  return m_component->Owner();
}

bool RetainedCollider::IsActive() const {
  return !m_active || m_active->IsActive();
}

// --- CollisionTask -----------------------------------------------------------------------------------

CollisionTask::CollisionTask(PtdObject* owner, std::vector<RetainedCollider> targets,
                             std::vector<RetainedCollider> candidates)
    : m_targets(std::move(targets)), m_checkedColliders(std::move(candidates)), m_owner(owner) {}

// Pairs are tried in nested order: dropped collider, candidate, dropped area, candidate area. The
// first pair that fires ends the search. The result is the dropped side's collider even when the
// candidate's trigger was the one that fired.
ICollider* CollisionTask::CheckCollision() const {
  for (const RetainedCollider& target : m_targets) {
    const PtdObject* targetOwner = target.Owner();
    // Still being dragged, falling or otherwise busy: the contact is decided once it rests.
    if (!targetOwner || targetOwner->IsInAction()) continue;
    const std::vector<ColliderData>& targetAreas = target.m_collider->Colliders();
    for (const RetainedCollider& candidate : m_checkedColliders) {
      const std::vector<ColliderData>& candidateAreas = candidate.m_collider->Colliders();
      for (const ColliderData& targetArea : targetAreas) {
        const engine::RectTransform* targetRect = targetArea.Area();
        if (!targetRect) continue;
        for (const ColliderData& candidateArea : candidateAreas) {
          // Asked for each pair, since a candidate may have been switched on or off after the
          // drop; the dropped colliders were filtered only when the task was built.
          if (!candidate.IsActive()) continue;
          const engine::RectTransform* candidateRect = candidateArea.Area();
          if (!candidateRect || !RectExt::Intersects(RootRect(*targetRect), RootRect(*candidateRect)))
            continue;
          const OnCollideData contact{target.m_collider, &targetArea, candidate.m_collider, &candidateArea};
          if (contact.IsSticking()) continue;
          // The dropped side is asked first, and the short circuit means the candidate's triggers
          // are not tried once the dropped side has fired, so one contact fires at most one
          // trigger.
          if (target.m_collider->ShouldCollide(contact) || candidate.m_collider->ShouldCollide(contact))
            return target.m_collider;
        }
      }
    }
  }
  return nullptr;
}

bool CollisionTask::Forget(const IComponent* comp) {
  const auto held = [comp](const RetainedCollider& c) { return c.m_component == comp; };
  // Adding the two counts makes both erasures run; a logical or would skip the candidates as soon
  // as a target was removed.
  return std::erase_if(m_targets, held) + std::erase_if(m_checkedColliders, held) > 0;
}

// --- PtdCollisionController --------------------------------------------------------------------------

PtdCollisionController::PtdCollisionController(IGameController& gameController)
    : m_gameController(&gameController) {}

PtdCollisionController::~PtdCollisionController() = default;

void PtdCollisionController::RetainComponent(IComponent* comp) {
  auto* collider = dynamic_cast<ICollider*>(comp);
  if (!collider) return;
  const bool known = std::any_of(m_colliders.begin(), m_colliders.end(),
                                 [collider](const RetainedCollider& c) { return c.m_collider == collider; });
  if (known) return;
  m_colliders.push_back({collider, comp, dynamic_cast<IActiveComponent*>(comp)});
}

void PtdCollisionController::ProcessInteraction(PtdObject* obj) {
  if (!obj) return;
  std::vector<RetainedCollider> targets;
  for (IComponent* comp : obj->ComponentSystem().Components) {
    auto* collider = dynamic_cast<ICollider*>(comp);
    if (!collider) continue;
    const RetainedCollider target{collider, comp, dynamic_cast<IActiveComponent*>(comp)};
    if (target.IsActive()) targets.push_back(target);
  }

  std::vector<RetainedCollider> candidates;
  for (const RetainedCollider& candidate : m_colliders) {
    const PtdObject* candidateOwner = candidate.Owner();
    if (!candidateOwner || !candidateOwner->RootUiRect()) continue;
    for (const RetainedCollider& target : targets) {
      const PtdObject* targetOwner = target.Owner();
      if (!targetOwner || !targetOwner->RootUiRect()) continue;
      // Compared by id, so the dropped object's own registered colliders do not become candidates.
      if (StringExt::Matches(candidateOwner->ObjectId(), targetOwner->ObjectId(), ComparisonType::Match))
        continue;
      Rect candidateRect = RootRect(*candidateOwner->RootUiRect());
      const Rect targetRect = RootRect(*targetOwner->RootUiRect());
      // Measured before the candidate's y is overwritten below, so it is the full distance:
      // offsets of 60 and 80 give 100, which is not below kNearDistance and puts the candidate at
      // the back.
      const float distance = std::hypot(candidateRect.x - targetRect.x, candidateRect.y - targetRect.y);
      // Only the horizontal overlap counts: the candidate is moved to the dropped object's height.
      candidateRect.y = targetRect.y;
      if (!RectExt::Intersects(candidateRect, targetRect)) continue;
      // Each near candidate goes to the very front, so near ones end up in reverse registration
      // order: A then B gives B, A. Far ones follow in registration order. A candidate is added
      // once for each dropped collider it passes with.
      if (distance < kNearDistance)
        candidates.insert(candidates.begin(), candidate);
      else
        candidates.push_back(candidate);
    }
  }

  m_collisionTasks.push_back(
      {std::make_unique<CollisionTask>(obj, std::move(targets), std::move(candidates))});
}

void PtdCollisionController::UpdateController(float /*dt*/) {
  m_isChecking = true;
  // Fixed before the walk, so a task added by a reaction waits for the next frame: with 3 tasks at
  // the start, a fourth at index 3 is not checked in this pass.
  const size_t count = m_collisionTasks.size();
  for (size_t i = 0; i < count; ++i) {
    if (m_collisionTasks[i].m_done) continue;
    const CollisionTask* task = m_collisionTasks[i].m_task.get();
    ICollider* hit = task->CheckCollision();
    if (!hit) continue;
    // Index again: the reactions to the collision may have added tasks.
    m_collisionTasks[i].m_done = true;
    m_gameController->OnComponentProcessed(this, dynamic_cast<IComponent*>(hit));
  }
  m_isChecking = false;
  RemoveDoneTasks();
}

// The match is by object id, not by pointer, so the tasks of every object sharing that id are
// marked. During a pass the erasure is left to the pass's end.
void PtdCollisionController::OnProcessedComponent(IComponent* comp) {
  const PtdObject* processed = comp ? comp->Owner() : nullptr;
  if (!processed) return;
  for (PendingTask& pending : m_collisionTasks) {
    const PtdObject* owner = pending.m_task->Owner();
    if (owner && owner->ObjectId() == processed->ObjectId()) pending.m_done = true;
  }
  if (!m_isChecking) RemoveDoneTasks();
}

void PtdCollisionController::OnComponentDestroyed(IComponent* comp) {
  if (!dynamic_cast<ICollider*>(comp)) return;
  // Can be erased even during a pass, because the pass walks the tasks' own lists and not
  // m_colliders.
  std::erase_if(m_colliders, [comp](const RetainedCollider& c) { return c.m_component == comp; });
  for (PendingTask& pending : m_collisionTasks) {
    if (!m_isChecking) {
      // A drop none of whose colliders is left can never hit.
      if (pending.m_task->Forget(comp) && pending.m_task->Targets().empty()) pending.m_done = true;
      continue;
    }
    // Not expected (destroys wait for the end of the frame), but a pass must never walk a list that
    // changes under it: a task that holds the collider is given up instead.
    const auto held = [comp](const std::vector<RetainedCollider>& list) {
      return std::any_of(list.begin(), list.end(),
                         [comp](const RetainedCollider& c) { return c.m_component == comp; });
    };
    if (held(pending.m_task->Targets()) || held(pending.m_task->CheckedColliders())) pending.m_done = true;
  }
  if (!m_isChecking) RemoveDoneTasks();
}

void PtdCollisionController::OnObjectDestroyed(PtdObject* obj) {
  for (PendingTask& pending : m_collisionTasks)
    if (pending.m_task->Owner() == obj) pending.m_done = true;
  if (!m_isChecking) RemoveDoneTasks();
}

void PtdCollisionController::RemoveDoneTasks() {
  std::erase_if(m_collisionTasks, [](const PendingTask& pending) { return pending.m_done; });
}

// Counts the unmarked tasks, so one that finished in the running pass is already left out.
size_t PtdCollisionController::PendingTaskCount() const {
  return static_cast<size_t>(std::count_if(m_collisionTasks.begin(), m_collisionTasks.end(),
                                           [](const PendingTask& pending) { return !pending.m_done; }));
}

}  // namespace vantrel::pretend
