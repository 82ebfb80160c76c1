/*
 * Turns a matching collision into a timed removal of the object that was dropped. ReactToEvent
 * picks the victim, Destruct marks it busy, moves it under the owner's node and hands tweens to
 * the destroyer's own chainer, and UpdateComponent drives that chainer until its callback reaches
 * OnTargetDestroyed. The victim's busy flag spans the whole run and keeps a second swallow from
 * starting.
 */
#include "pretend/components/destroy.h"

#include <array>
#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/ui_rect_extensions.h"
#include "pretend/core/collider.h"
#include "pretend/core/ptd_object.h"
#include "tween/i_tween.h"
#include "tween/tween_chainer.h"
#include "tween/tween_move.h"
#include "tween/tween_scale.h"
#include "tween/tween_target.h"

namespace vantrel::pretend {

void DestroyerEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_anchorFromCenter", m_anchorFromCenter);
  f.Field("m_destroyTweenId", m_destroyTweenId);
  f.Field("m_onDestroyedEv", m_onDestroyedEv);
}

// Defaulted here because the header only forward-declares the tween types, and the unique_ptr
// members need them complete to be destroyed.
PtdDestroyer::PtdDestroyer() = default;
PtdDestroyer::~PtdDestroyer() = default;

void PtdDestroyer::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_destroyEvs", m_destroyEvs);
}

void PtdDestroyer::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_tweener = std::make_unique<CTweenChainer>();
}

bool PtdDestroyer::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  // Only a collision event carries the collider from which the victim is found.
  const auto* collision = dynamic_cast<const CollisionSenderEv*>(&ev);
  if (!collision) return false;
  for (const DestroyerEv& filter : m_destroyEvs) {
    if (!filter.Matches(ev, scope, false)) continue;
    PtdObject* victim = OnCollideData::OwnerOf(collision->m_data.m_collider);
    // A collision reaches both sides, the touched one twice: the first match starts the swallow and
    // makes the victim busy, so a second match of the same collision finds it busy.
    if (!victim || victim == Owner() || victim->IsInAction() || victim->IsDestroyed()) return false;
    Destruct(victim, filter);
    return true;
  }
  return false;
}

void PtdDestroyer::Destruct(PtdObject* target, const DestroyerEv& filter) {
  PtdObject* owner = Owner();
  if (!target || !owner || !owner->RootUiRect() || !target->RootUiRect() || !m_tweener) return;
  // Set only after the checks above, since nothing but OnTargetDestroyed clears it here; an early
  // return must not leave the target busy.
  target->SetIsInAction(true);
  engine::Node* victimNode = target->RootUiRect()->node();
  victimNode->SetParent(owner->RootUiRect()->node(), true);

  const DestroyerEv* used = &filter;  // the filter list does not change after loading
  // Runs from a later update, so the target must still exist when the tweens end.
  auto done = [this, target, used] { OnTargetDestroyed(target, *used); };
  if (filter.m_destroyTweenId.empty()) {
    Swallow* swallow = nullptr;
    for (Swallow& s : m_swallows)
      if (s.victim == target) swallow = &s;
    if (!swallow) {
      m_swallows.push_back(Swallow{target, nullptr, nullptr});
      swallow = &m_swallows.back();
    }
    // An anchor of (0.5, 0) on a destroyer 200 wide lies 100 to the side of its centre.
    const engine::Vec2 point =
        UiRectExtensions::AnchorFromSize(*owner->RootUiRect(), filter.m_anchorFromCenter);
    // Both tweens are created together, so a missing move means a missing scale too.
    if (!swallow->move) {
      swallow->move =
          std::make_unique<CTweenMove>(victimNode, point, m_destroyTime, m_destroyEase, TargetType::UiRect);
      swallow->scale = std::make_unique<CTweenScale>(victimNode, engine::Vec2{0.0f, 0.0f}, m_destroyTime,
                                                     0.0f, m_destroyEase, TargetType::UiRect);
    } else {
      // The same tweens again (a finished chunk no longer holds them); only the point depends on the
      // filter.
      swallow->move->m_data.front().m_pos = point;
    }
    // The chainer gets raw pointers. Growth of m_swallows moves only the owning unique_ptrs, so
    // tweens still running for other victims keep their addresses.
    const std::array<ITween*, 2> tweens{swallow->move.get(), swallow->scale.get()};
    m_tweener->PlayOnly(tweens, done);
    return;
  }
  // The tweens belong to the victim, but this destroyer's chainer plays them so that its callback
  // fires at the end.
  const std::vector<ITween*> tweens = target->Tweener()
                                          ? target->Tweener()->GetExistingTweens(filter.m_destroyTweenId)
                                          : std::vector<ITween*>{};
  if (tweens.empty())
    engine::Log::Warning("PtdDestroyer on " + node()->Path() + ": " + target->ObjectId() +
                         " has no tween \"" + filter.m_destroyTweenId + "\"; it is destroyed without one");
  // An empty group completes on the next update, so the victim is still destroyed.
  m_tweener->PlayOnly(tweens, done);
}

void PtdDestroyer::OnTargetDestroyed(PtdObject* target, const DestroyerEv& filter) {
  if (!target) return;
  // Both flags are settled before the broadcast, so a listener already finds the victim destroyed
  // and no longer busy.
  target->SetIsInAction(false);
  target->SetIsDestroyed(true);
  BroadcastEvent(filter.m_onDestroyedEv);
}

void PtdDestroyer::UpdateComponent(float dt) {
  // Without this step no swallow advances and its victim stays busy.
  if (m_tweener) m_tweener->Update(dt);
}

}  // namespace vantrel::pretend
