#pragma once
// Decides what a dropped object was dropped on. Every drop becomes a collision task: the dropped
// object's active colliders against the scene's colliders that lie in the same column, the near ones
// first. Pending tasks are checked every frame until one of the two sides' triggers fires or another
// controller reports the object processed (it landed, respawned...).

#include <memory>
#include <vector>

#include "pretend/core/i_component_controller.h"

namespace vantrel::pretend {

class IActiveComponent;
class ICollider;
class IComponent;
class IGameController;
class PtdObject;

// A registered collider with the other roles of the same component, resolved once at registration
// so the per-frame checks cast nothing.
struct RetainedCollider {
  ICollider* m_collider = nullptr;
  IComponent* m_component = nullptr;     // the collider as a component (its owner); never null
  IActiveComponent* m_active = nullptr;  // null for a collider that does not take part in events

  PtdObject* Owner() const;
  // A collider that does not take part in events counts as always active.
  bool IsActive() const;
};

// One drop: the dropped object's colliders that were active at the drop, and the candidates in the
// order they are tried (a candidate may occur more than once).
class CollisionTask {
 public:
  CollisionTask(PtdObject* owner, std::vector<RetainedCollider> targets,
                std::vector<RetainedCollider> candidates);

  // The dropped object's collider whose contact fired a trigger, or null.
  ICollider* CheckCollision() const;

  PtdObject* Owner() const { return m_owner; }
  const std::vector<RetainedCollider>& Targets() const { return m_targets; }
  const std::vector<RetainedCollider>& CheckedColliders() const { return m_checkedColliders; }
  // Takes a destroyed component out of both lists; true when it was in one.
  bool Forget(const IComponent* comp);

 private:
  std::vector<RetainedCollider> m_targets;
  std::vector<RetainedCollider> m_checkedColliders;
  PtdObject* m_owner;
};

class PtdCollisionController final : public IComponentController {
 public:
  // Owners of the candidates closer than this (in canvas units) to the dropped object are tried first.
  static constexpr float kNearDistance = 100.0f;

  explicit PtdCollisionController(IGameController& gameController);
  ~PtdCollisionController() override;

  void BeginInteraction(PtdObject*) override {}
  // Builds the drop's task and adds it to the pending ones.
  void ProcessInteraction(PtdObject* obj) override;
  // Keeps every collider.
  void RetainComponent(IComponent* comp) override;
  // Drops the pending tasks of comp's object.
  void OnProcessedComponent(IComponent* comp) override;
  // A destroyed collider leaves the scene's colliders and every task that holds it.
  void OnComponentDestroyed(IComponent* comp) override;
  // The tasks of a destroyed object are dropped.
  void OnObjectDestroyed(PtdObject* obj) override;
  // Checks every pending task once; a task that hits is reported and removed after the pass.
  void UpdateController(float dt) override;
  void OnStartGame() override {}
  void OnExitGame() override {}

  size_t PendingTaskCount() const;
  // The task at index in the order the drops came; outside a pass every task held is pending.
  const CollisionTask* TaskAt(size_t index) const {
    return index < m_collisionTasks.size() ? m_collisionTasks[index].m_task.get() : nullptr;
  }
  const std::vector<RetainedCollider>& Colliders() const { return m_colliders; }

 private:
  struct PendingTask {
    std::unique_ptr<CollisionTask> m_task;
    bool m_done = false;  // hit or taken over: removed at the end of the pass
  };
  void RemoveDoneTasks();

  // Every collider of the scene, in registration order; a destroyed one leaves it and every task.
  std::vector<RetainedCollider> m_colliders;
  // Firing a trigger delivers events, and a reaction may drop another object (a new task) or have a
  // controller report an object processed (tasks removed) while the pass is running. So the pass
  // walks the tasks that were pending when it began by index, removal only marks a task done while a
  // pass runs, and tasks live behind pointers so that appending never moves the task being checked.
  std::vector<PendingTask> m_collisionTasks;
  bool m_isChecking = false;
  IGameController* m_gameController;
};

}  // namespace vantrel::pretend
