/*
 * Lays out a tray piece's cell images and carries it through press, drag, drop and slide back.
 * InitSelectItem must run before Activate, which reads the controller and the piece data without
 * checks. Gesture callbacks set the position and state flags; UpdateSelectItem then plays the
 * slide back, applies a pending rotation and moves the crown and tweens. PlaceByTap runs through
 * the same drag handlers, so a tapped drop and a dragged one are judged alike.
 */
#include "game/blocks/blocks_select_item.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sfx_manager.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/math_extensions.h"
#include "game/blocks/blocks_constants.h"
#include "game/blocks/blocks_game_controller.h"
#include "game/blocks/blocks_grid.h"
#include "game/blocks/blocks_select.h"
#include "tween/tween_behaviours.h"
#include "ui/gesture_handler.h"

namespace quenfold::blocks {

namespace {
void StartSpin(vantrel::TweenRotation* spin) {
  if (!spin) return;
  spin->Setup();
  spin->Play();
}
}  // namespace

// A placeholder seed: InitSelectItem gives every piece a freshly seeded generator.
BlocksSelectItem::BlocksSelectItem() : m_rand(0) {}
BlocksSelectItem::~BlocksSelectItem() = default;

void BlocksSelectItem::Reflect(engine::Fields& f) {
  f.Field("m_parentImages", m_parentImages);
  f.Field("m_tweenBomb", m_tweenBomb);
  f.Field("m_tweenRotate", m_tweenRotate);
}

// Keeps the controller, tray and piece data by address, so they must outlive the piece. The number
// of images is fixed here by GetMaxCount; Rotate later shows as many as the current state has
// cells and hides the rest.
void BlocksSelectItem::InitSelectItem(BlocksGameController& controller, BlocksSelect& select,
                                      const GridSelectsData& data, const std::string& crown) {
  m_controller = &controller;
  m_select = &select;
  m_selectsData = &data;
  m_sfxManager = controller.Sfx();
  m_rand = vantrel::MathExtensions::GetRandom();
  engine::Node* parent = m_parentImages ? m_parentImages.get() : node();
  parent->rect().localScale = {kScaleInit, kScaleInit, 1.0f};
  m_images.clear();
  for (size_t i = 0; i < data.GetMaxCount(); ++i) {
    engine::Node* cell = parent->AddChild("Cell" + std::to_string(i));
    cell->rect().SetSize({m_aCell, m_aCell});
    engine::Image* image = cell->AddBehaviour<engine::Image>();
    image->catchesTouches = false;
    m_images.push_back(image);
  }
  m_imageTargets.assign(m_images.size(), engine::Vec2{0.0f, 0.0f});
  m_canHaveCrown = !crown.empty();
  if (m_canHaveCrown) {
    engine::Node* crownNode = parent->AddChild("Crown");
    m_crown = crownNode->AddBehaviour<engine::Image>();
    m_crown->sprite = crown;
    m_crown->catchesTouches = false;
    m_crown->SetNativeSize();
    const engine::Vec2 size = crownNode->rect().RectSize();
    const float side = std::max(size.x, size.y);
    // Only an oversized crown is shrunk, keeping its proportions: 60 by 40 has a longer side of 60
    // and becomes 30 by 20.
    if (side > kCrownMaxSide)
      crownNode->rect().SetSize({size.x * kCrownMaxSide / side, size.y * kCrownMaxSide / side});
    crownNode->SetActive(false);
  }
  // Both spins are started here but stay hidden; UpdateSelectItem decides when to show and advance
  // them.
  StartSpin(m_tweenBomb.get());
  StartSpin(m_tweenRotate.get());
  if (m_tweenBomb) m_tweenBomb->node()->SetActive(false);
  if (m_tweenRotate) m_tweenRotate->node()->SetActive(false);

  m_gestures = std::make_unique<vantrel::CGestureHandler>(*node());
  m_gestures->SetDraggable();
  m_gestures->SetPressable();
  m_gestures->SetTappable();
  m_connections.clear();
  m_connections.push_back(m_gestures->OnStartPressListeners.Connect([this] { OnPointerDown(); }));
  m_connections.push_back(m_gestures->OnEndPressListeners.Connect([this](float) { OnPointerUp(); }));
  // The start and the later moves share one handler, because in rotate mode the drag may begin
  // only on a later move, once the finger is far enough out.
  m_connections.push_back(m_gestures->OnStartSwipeListeners.Connect(
      [this](const vantrel::SwipeEventData& d) { OnSwiping(d.Delta, d.Pos); }));
  m_connections.push_back(m_gestures->OnSwipingListeners.Connect(
      [this](const vantrel::SwipeEventData& d) { OnSwiping(d.Delta, d.Pos); }));
  m_connections.push_back(
      m_gestures->OnEndSwipeListeners.Connect([this](const vantrel::SwipeEventData&) { OnEndSwipe(); }));
  m_connections.push_back(m_gestures->OnTapListeners.Connect([this](engine::Vec2) { OnTap(); }));
}

// A null parent leaves the piece where it is in the tree. pos is also remembered as the home it
// slides back to. rotationIdx is used as an index without a check, so it must be a valid state of
// this piece.
void BlocksSelectItem::Activate(engine::Node* parent, engine::Vec2 pos, int rotationIdx) {
  Fade(false);
  node()->SetActive(true);
  m_posInit = pos;
  if (parent) node()->SetParent(parent, false);
  rect().anchoredPosition = pos;
  m_returning = false;
  m_isDragging = false;
  m_isTapping = false;
  if (m_canHaveCrown) HasCrown = m_rand.Next(0, 3) == 0;
  if (m_crown) m_crown->node()->SetActive(HasCrown);
  const std::string& sprite = Sprite();
  for (engine::Image* image : m_images) image->sprite = sprite;
  m_cur = rotationIdx;
  Rotate(true);
}

// Cell centre relative to the piece's centre; 25 is half of m_aCell and must change with it. With
// a width of 150 and no offset, columns 0, 1 and 2 land at x -50, 0 and 50. Rows count downwards,
// so y falls as R grows.
engine::Vec2 BlocksSelectItem::CellPosition(const GridItemData& cell, engine::Vec2 offset) const {
  const float w = rect().Width(), h = rect().Height();
  return {25.0f - w / 2.0f + (offset.x + static_cast<float>(cell.C)) * m_aCell,
          h / 2.0f - 25.0f - (offset.y + static_cast<float>(cell.R)) * m_aCell};
}

// With force, lays out the current state at once; without it, steps to the next state, and only if
// IsRotatable. The step wraps: with four states, 3 is followed by 0.
void BlocksSelectItem::Rotate(bool force) {
  if (!m_selectsData || m_selectsData->Selects.empty()) return;
  if (!force) {
    if (!IsRotatable) return;
    m_cur = (m_cur + 1) % static_cast<int>(m_selectsData->Selects.size());
    if (m_sfxManager) m_sfxManager->PlaySound(Constants::SfxBlockRotate);
  }
  const GridSelectData& state = m_selectsData->Selects[static_cast<size_t>(m_cur)];
  for (size_t k = 0; k < m_images.size(); ++k) {
    const bool used = k < state.Cells.size();
    m_images[k]->node()->SetActive(used);
    if (!used) continue;
    m_imageTargets[k] = CellPosition(state.Cells[k], state.Offset);
    if (force) m_images[k]->rect().anchoredPosition = m_imageTargets[k];
  }
  // An unforced turn leaves the cells to the next UpdateSelectItem. Until then IsRotating is true
  // and CanRotate refuses another turn.
  m_imagesPending = !force;
}

void BlocksSelectItem::Fade(bool flag) {
  m_faded = flag;
  for (engine::Image* image : m_images) image->color.a = flag ? 0.6f : 1.0f;
}

// Also proves m_controller non-null, which the drag handlers rely on after calling it.
bool BlocksSelectItem::CanDrag() const {
  return node()->activeSelf() && m_controller && !m_controller->IsGameOver();
}

bool BlocksSelectItem::CanRotate() const {
  return CanDrag() && !IsRotating();
}

void BlocksSelectItem::OnPointerDown() {
  m_isTapping = true;
}

// A release that ends a drag never turns the piece, whichever callback comes first: m_isDragging
// blocks it here, or OnEndSwipe has already cleared m_isTapping. A short swipe that started no
// drag still counts as a tap.
void BlocksSelectItem::OnPointerUp() {
  if (m_isDragging || !m_isTapping) return;
  m_isTapping = false;
  if (CanRotate()) Rotate(false);
}

void BlocksSelectItem::OnSwiping(engine::Vec2 screenDelta, engine::Vec2 screenPos) {
  if (!CanDrag()) return;
  const float scale = node()->Root()->rect().WorldScale().x;
  // Screen distances become canvas units: at scale 2, a 10 pixel move is 5 units.
  const engine::Vec2 delta =
      scale > 0.0f ? engine::Vec2{screenDelta.x / scale, screenDelta.y / scale} : screenDelta;
  engine::Vec2& pos = rect().anchoredPosition;
  if (m_isDragging) {
    pos.x += delta.x;
    pos.y += delta.y;
    // Extra vertical travel on top of the finger's own: 12 units up become 18 in rotate mode and
    // 16 otherwise. Downward moves are stretched the same way.
    pos.y += delta.y / (IsRotatable ? 2.0f : 3.0f);
    if (BlocksGrid* grid = m_controller->Grid()) grid->ProcessDraggingItem(*this);
    return;
  }
  if (IsRotatable) {
    const engine::Vec2 at = rect().WorldPosition();
    // Measured from the piece's position, not from where the press began. At scale 2, 150 pixels
    // is 75 units, so no drag starts yet.
    if (std::hypot(screenPos.x - at.x, screenPos.y - at.y) / (scale > 0.0f ? scale : 1.0f) <=
        m_minDistanceToDrag)
      return;
  }
  m_isDragging = true;
  // Catching a piece on its way home must stop the slide, or UpdateSelectItem would keep
  // overwriting the dragged position.
  m_returning = false;
  node()->SetAsLastSibling();
  if (m_parentImages) m_parentImages->rect().localScale = {kScaleInit * 2.0f, kScaleInit * 2.0f, 1.0f};
  Fade(true);
  pos.y += kLift;
  if (BlocksGrid* grid = m_controller->Grid()) grid->ProcessDraggingItem(*this);
}

void BlocksSelectItem::OnEndSwipe() {
  if (!CanDrag() || !m_isDragging) return;
  m_isDragging = false;
  m_isTapping = false;
  if (m_parentImages) m_parentImages->rect().localScale = {kScaleInit, kScaleInit, 1.0f};
  // The controller decides whether the drop counts. On success the tray takes over through
  // OnPlaced and no slide home is started.
  if (m_controller->OnSelectItemDragged(*this)) {
    m_select->OnPlaced(*this);
    return;
  }
  m_returnFrom = rect().anchoredPosition;
  m_returnTime = 0.0f;
  m_returning = true;
  BlocksGrid* grid = m_controller->Grid();
  // The drag faded the piece; it slides home still faded unless the grid reports that it can be
  // placed.
  if (grid && grid->CanPlaceOnGrid(*this)) Fade(false);
}

engine::RectTransform* BlocksSelectItem::LiftTarget() const {
  return &node()->rect();
}

// Lifts only a piece at rest. OnLiftChanged keeps m_lifted current, so tapping an already lifted
// piece ends here, and the sound plays only when Lift accepts.
void BlocksSelectItem::OnTap() {
  // In rotate mode a tap turns the piece (OnPointerUp).
  if (!CanDrag() || IsRotatable || m_isDragging || m_returning || m_lifted) return;
  vantrel::pretend::TapLift* lift = vantrel::pretend::TapLift::ForScene(node()->Root()->rect());
  if (lift && lift->Lift(*this) && m_sfxManager) m_sfxManager->PlaySound(Constants::SfxPop);
}

// True means the piece was let go over a formed preview; the controller may still refuse it in
// OnEndSwipe and send it sliding home.
bool BlocksSelectItem::PlaceByTap(engine::Vec2 screenPos) {
  BlocksGrid* grid = m_controller ? m_controller->Grid() : nullptr;
  if (!grid || !CanDrag() || m_isDragging || m_returning) return false;
  // The drag a finger would make: it starts (the piece jumps up and grows), its anchor goes onto the
  // tapped point with the grid previewing there, and it is let go.
  m_isTapping = false;
  // A zero move at the piece's own position starts the drag. In rotate mode that distance is 0,
  // within the minimum, so no drag starts and the next check returns false.
  OnSwiping({0.0f, 0.0f}, rect().WorldPosition());
  if (!m_isDragging) return false;
  const float scale = node()->Root()->rect().WorldScale().x;
  // Read after the drag start, since the jump and the growth both move the anchor. With the tap at
  // x 400, the anchor at 340 and scale 2, the piece shifts 30 units.
  const engine::Vec2 anchor = AnchorScreenPosition();
  if (scale > 0.0f) {
    rect().anchoredPosition.x += (screenPos.x - anchor.x) / scale;
    rect().anchoredPosition.y += (screenPos.y - anchor.y) / scale;
  }
  grid->ProcessDraggingItem(*this);
  if (!grid->HasFormed()) {
    UndoDragStart();
    return false;
  }
  OnEndSwipe();
  return true;
}

// Puts the piece home at once, without the slide that OnEndSwipe would start.
void BlocksSelectItem::UndoDragStart() {
  m_isDragging = false;
  if (m_parentImages) m_parentImages->rect().localScale = {kScaleInit, kScaleInit, 1.0f};
  Fade(false);
  rect().anchoredPosition = m_posInit;
}

void BlocksSelectItem::UpdateSelectItem(float dt) {
  if (m_returning) {
    m_returnTime += dt;
    // Capped at 1 so a long frame ends exactly on m_posInit; after 0.15 of the 0.3 seconds the
    // piece is halfway.
    const float t = std::min(1.0f, m_returnTime / kReturnSeconds);
    rect().anchoredPosition = {m_returnFrom.x + (m_posInit.x - m_returnFrom.x) * t,
                               m_returnFrom.y + (m_posInit.y - m_returnFrom.y) * t};
    if (t >= 1.0f) m_returning = false;
  }
  if (m_imagesPending) {
    for (size_t k = 0; k < m_images.size(); ++k)
      if (m_images[k]->node()->activeSelf()) m_images[k]->rect().anchoredPosition = m_imageTargets[k];
    m_imagesPending = false;
  }
  // Follows the first cell, and runs after the pending layout so the crown does not trail a turn
  // by a frame.
  if (m_crown && m_crown->node()->activeSelf() && !m_images.empty())
    m_crown->rect().anchoredPosition = m_images.front()->rect().anchoredPosition;
  if (m_tweenRotate) {
    const bool show = !m_isDragging && IsRotatable;
    m_tweenRotate->node()->SetActive(show);
    if (show) m_tweenRotate->UpdateTween(dt);
  }
  if (IsBombMode && m_tweenBomb) {
    m_tweenBomb->node()->SetActive(true);
    m_tweenBomb->UpdateTween(dt);
  }
}

// Refers straight into the piece data, with no check that InitSelectItem has run or that m_cur is
// in range.
const std::vector<GridItemData>& BlocksSelectItem::CurrentGridData() const {
  return m_selectsData->Selects[static_cast<size_t>(m_cur)].Cells;
}

const std::string& BlocksSelectItem::Sprite() const {
  return m_controller->GetPieceSprite(m_selectsData->Color);
}

engine::Vec2 BlocksSelectItem::AnchorScreenPosition() const {
  return m_images.empty() ? rect().WorldPosition() : m_images.front()->rect().WorldPosition();
}

}  // namespace quenfold::blocks
