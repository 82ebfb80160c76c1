/*
 * Returns the owner object to its starting place and scales it up from nothing. Set-up caches
 * position, rotation and parents; Reinit restores them and starts the scale tween; Respawn must
 * then be called with each time step until it returns false.
 */
#include "pretend/components/respawn.h"

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/ui_rect_extensions.h"
#include "pretend/core/ptd_object.h"
#include "tween/easing.h"
#include "tween/tween_chainer.h"
#include "tween/tween_scale.h"
#include "tween/tween_target.h"

namespace vantrel::pretend {

PtdRespawnable::PtdRespawnable() = default;
PtdRespawnable::~PtdRespawnable() = default;

void PtdRespawnable::Reflect(engine::Fields& f) {
  f.Field("m_respawnTime", m_respawnTime);
  f.Field("m_hasRespawnPos", m_hasRespawnPos);
  f.Field("m_respawnPos", m_respawnPos);
  f.Field("m_hasRespawnTween", m_hasRespawnTween);
  f.Field("m_respawnTweenId", m_respawnTweenId);
}

void PtdRespawnable::InitComponent(ISceneStarter&, IGameController&) {
  CacheInitialState();
}

// Two parents are kept because the node's place in the tree and the PtdObject's logical parent are
// separate links, and Reinit restores both.
void PtdRespawnable::CacheInitialState() {
  PtdObject* owner = Owner();
  if (!owner || !owner->RootUiRect()) return;
  const engine::RectTransform& rt = *owner->RootUiRect();
  m_originPos = UiRectExtensions::Pos(rt);
  m_originRotation = UiRectExtensions::Rotation(rt);
  m_originTrasformParent = rt.node()->parent();
  m_originParent = engine::Ref<PtdObject>(owner->Parent());
}

void PtdRespawnable::Reinit() {
  PtdObject* owner = Owner();
  if (!owner || !owner->RootUiRect()) return;
  engine::RectTransform& rt = *owner->RootUiRect();
  engine::Node* node = rt.node();
  if (m_originTrasformParent && node->parent() != m_originTrasformParent)
    node->SetParent(m_originTrasformParent, false);
  // Position, rotation and scale are written after the node changes parent, so the move cannot
  // disturb them. An authored respawn position replaces the cached one, but the cached rotation is
  // used either way.
  UiRectExtensions::SetPos(rt, m_hasRespawnPos ? m_respawnPos : m_originPos);
  UiRectExtensions::SetRotation(rt, m_originRotation);
  UiRectExtensions::SetScale(rt, {0.0f, 0.0f});
  node->SetAsFirstSibling();
  owner->SetParent(m_originParent.get());

  if (m_hasRespawnTween && owner->Tweener()) owner->Tweener()->PlayExistingTween(m_respawnTweenId);

  // Built on the first Reinit and replayed by later ones, so m_respawnTime is read only that once.
  if (!m_tween)
    m_tween = std::make_unique<CTweenScale>(node, engine::Vec2{1.0f, 1.0f}, m_respawnTime / 3.0f,
                                            m_respawnTime, Easing::OutBounce, TargetType::UiRect);
  m_tween->Play();
  m_tweenRunning = true;
}

// True means the respawn is still under way. The step that ends the tween returns false, as do
// calls made while none is running.
bool PtdRespawnable::Respawn(float dt) {
  if (!m_tweenRunning || !m_tween) return false;
  if (m_tween->UpdateTween(dt)) return true;
  m_tweenRunning = false;
  return false;
}

}  // namespace vantrel::pretend
