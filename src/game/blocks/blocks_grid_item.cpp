/*
 * Drives one cell through empty, filled and clearing by switching its pictures on and off and
 * keeping two flags in step. SetFilled sets both flags together; SetScored frees only
 * m_isAvailableSoon, and OnScoredDone, run when the tween ends, frees m_isAvailable as well.
 * InitGridItem must come first, since it creates the tween and animation players that
 * UpdateGridItem advances.
 */
#include "game/blocks/blocks_grid_item.h"

#include <string>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/animations.h"
#include "game/blocks/blocks_game_controller.h"
#include "tween/tween_chainer.h"

namespace quenfold::blocks {

namespace {
void Show(engine::Image* image, bool flag) {
  if (image) image->node()->SetActive(flag);
}
}  // namespace

BlocksGridItem::BlocksGridItem() = default;
// Defined here because the unique_ptr members need the complete tween and animation types, which
// the header only declares.
BlocksGridItem::~BlocksGridItem() = default;

void BlocksGridItem::Reflect(engine::Fields& f) {
  f.Field("m_imgFilled", m_imgFilled);
  f.Field("m_imgCanFill", m_imgCanFill);
  f.Field("m_imgHelper", m_imgHelper);
  f.Field("m_imgCrown", m_imgCrown);
  f.Field("m_imgAnim", m_imgAnim);
  f.Field("m_animOnScored", m_animOnScored);
}

void BlocksGridItem::InitGridItem(BlocksGameController* gameController, int r, int c, engine::Vec2 pos) {
  m_gameController = gameController;
  m_gridItemData = GridItemData(r, c);
  rect().anchoredPosition = pos;
  node()->SetName("Grid_" + std::to_string(r) + "_" + std::to_string(c));
  SetFilled(false, std::string(), false);
  SetCanFill(false, std::string());
  SetHelper(false);
  Show(m_imgAnim.get(), false);
  m_tweener = std::make_unique<vantrel::CTweenChainer>(vantrel::TweenerType::Simultaneous);
  m_tweener->Add(node(), true);
  m_animations = std::make_unique<vantrel::CAnimations>(m_animOnScored, m_imgAnim.get(), kFrameTime);
}

void BlocksGridItem::UpdateGridItem(float dt) {
  if (m_tweener && m_tweener->IsPlaying()) m_tweener->Update(dt);
  if (m_animations && m_imgAnim && m_imgAnim->node()->activeSelf()) m_animations->Play(dt);
}

void BlocksGridItem::SetFilled(bool flag, const std::string& filled, bool hasCrown) {
  m_isAvailable = !flag;
  m_isAvailableSoon = !flag;
  Show(m_imgFilled.get(), flag);
  m_hasCrown = hasCrown;
  Show(m_imgCrown.get(), hasCrown);
  if (flag) {
    Show(m_imgCanFill.get(), false);
    if (m_imgFilled) m_imgFilled->sprite = filled;
  }
}

void BlocksGridItem::SetCanFill(bool flag, const std::string& filled) {
  if (!m_imgCanFill) return;
  if (flag) m_imgCanFill->sprite = filled;
  Show(m_imgCanFill.get(), flag);
}

void BlocksGridItem::SetHelper(bool flag) {
  Show(m_imgHelper.get(), flag);
}

bool BlocksGridItem::CanFill() const {
  return (m_imgCanFill && m_imgCanFill->node()->activeSelf()) || !m_isAvailable;
}

bool BlocksGridItem::IsHelperShown() const {
  return m_imgHelper && m_imgHelper->node()->activeSelf();
}

// The guard on m_isAvailableSoon makes a second call during the same clear do nothing, so a crown
// is reported to the controller once. m_hasCrown itself stays set until SetFilled resets it at the
// end.
void BlocksGridItem::SetScored(const std::string& filled, GridColor color) {
  if (m_isAvailableSoon) return;  // empty, or already being cleared
  m_isAvailableSoon = true;
  if (m_imgFilled) {
    m_imgFilled->sprite = filled;
    m_imgFilled->node()->SetActive(true);
  }
  if (m_animations) m_animations->SetAnim(std::string(GridColorName(color)));
  Show(m_imgAnim.get(), true);
  Show(m_imgCrown.get(), false);
  if (m_hasCrown && m_gameController) m_gameController->OnAddCrown(rect().WorldPosition());
  // If no tween starts, the clear ends at once; otherwise the cell would stay unavailable for
  // good.
  if (!m_tweener || !m_tweener->PlayExistingTween("scored", [this] { OnScoredDone(); })) OnScoredDone();
}

// Puts the picture back to full opacity, no offset, no rotation and scale 1 before emptying the
// cell, so the next fill does not inherit what the tween left.
void BlocksGridItem::OnScoredDone() {
  if (engine::Image* filled = m_imgFilled.get()) {
    filled->color.a = 1.0f;
    filled->rect().anchoredPosition = {0.0f, 0.0f};
    filled->rect().localEulerAngles.z = 0.0f;
    filled->rect().localScale = {1.0f, 1.0f, 1.0f};
  }
  Show(m_imgAnim.get(), false);
  SetFilled(false, std::string(), false);
}

}  // namespace quenfold::blocks
