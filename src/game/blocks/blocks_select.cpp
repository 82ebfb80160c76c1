/*
 * Deals pieces from a shuffled pool, takes them back once placed, and decides after a placement
 * whether play can go on. InitSelect fills the pool and makes the first deal through
 * SetBombMode(false); it must run before any deal, as Activate relies on the tween player it
 * creates. From then on OnPlaced drives the cycle: it returns the piece, deals again or shows the
 * bomb when none is left, then tests the dealt pieces against the grid. A pooled piece sits in
 * either m_pool or m_actives, not both; the bomb is kept apart from them.
 */
#include "game/blocks/blocks_select.h"

#include <algorithm>
#include <array>
#include <string>

#include "audio/sfx_manager.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/world.h"
#include "foundation/list_ext.h"
#include "foundation/math_extensions.h"
#include "game/blocks/blocks_constants.h"
#include "game/blocks/blocks_game_controller.h"
#include "game/blocks/blocks_grid.h"
#include "game/blocks/blocks_select_item.h"
#include "game/blocks/blocks_select_rotator.h"
#include "tween/tween_chainer.h"
#include "tween/tween_move.h"

namespace quenfold::blocks {

namespace {
// Where the three dealt pieces sit in the active parent: far enough apart that a finger-sized touch
// area around each (15 mm) leaves 3 mm between neighbours on a phone; the scene places the parent.
constexpr float kDealPitch = 167.0f;
constexpr std::array<float, 3> kDealX{-kDealPitch, 0.0f, kDealPitch};
}  // namespace

// A placeholder seed: InitSelect takes a freshly seeded generator.
BlocksSelect::BlocksSelect() : m_rand(0) {}
BlocksSelect::~BlocksSelect() = default;

void BlocksSelect::Reflect(engine::Fields& f) {
  f.Field("m_parentPool", m_parentPool);
  f.Field("m_parentActive", m_parentActive);
  f.Field("m_parentBomb", m_parentBomb);
  f.Field("m_rotator", m_rotator);
  f.Field("m_templateItem", m_templateItem);
}

void BlocksSelect::InitSelect(BlocksGameController& controller, const std::string& crown) {
  m_controller = &controller;
  m_sfxManager = controller.Sfx();
  m_rand = vantrel::MathExtensions::GetRandom();
  m_tweener = std::make_unique<vantrel::CTweenChainer>(vantrel::TweenerType::Simultaneous);
  if (BlocksSelectRotator* rotator = m_rotator.get()) rotator->InitRotator(*this);
  m_pool.clear();
  m_actives.clear();
  m_bomb = nullptr;
  engine::Node* templ = m_templateItem.get();
  if (!templ || !templ->GetBehaviour<BlocksSelectItem>()) {
    engine::Log::Warning("BlocksSelect on " + node()->Path() +
                         " has no piece template with a BlocksSelectItem");
    return;
  }
  templ->SetActive(false);
  m_pool.reserve(ItemData::Items().size() * m_maxClonedPerItem);
  m_actives.reserve(m_maxActiveItem);
  for (const GridSelectsData& family : ItemData::Items()) {
    for (int copy = 0; copy < m_maxClonedPerItem; ++copy) {
      engine::Node* n = world()->Instantiate(*templ, m_parentPool ? m_parentPool.get() : node());
      if (!n) continue;
      n->SetName(templ->name());
      BlocksSelectItem* item = n->GetBehaviour<BlocksSelectItem>();
      item->InitSelectItem(controller, *this, family, crown);
      RetainPool(*item);
    }
  }
  if (engine::Node* n = world()->Instantiate(*templ, m_parentBomb ? m_parentBomb.get() : node())) {
    n->SetName("Bomb");
    m_bomb = n->GetBehaviour<BlocksSelectItem>();
    m_bomb->InitSelectItem(controller, *this, ItemData::BombItem(), std::string());
    m_bomb->IsBombMode = true;
  }
  SetBombMode(false);
}

void BlocksSelect::UpdateSelect(float dt) {
  for (BlocksSelectItem* item : m_actives) item->UpdateSelectItem(dt);
  if (BlocksSelectRotator* rotator = m_rotator.get()) rotator->UpdateRotator(dt);
  if (m_bomb && m_isBombMode) m_bomb->UpdateSelectItem(dt);
  if (m_tweener && m_tweener->IsPlaying()) m_tweener->Update(dt);
}

// Takes pieces from the back of the pool, which is a random pick because the pool is shuffled on
// each return and after each deal. It appends to m_actives, so that list should be empty on entry;
// a pool with fewer than three pieces gives a smaller deal.
void BlocksSelect::Activate() {
  engine::Node* parent = m_parentActive ? m_parentActive.get() : node();
  for (float x : kDealX) {
    if (m_pool.empty()) break;
    BlocksSelectItem* item = m_pool.back();
    m_pool.pop_back();
    item->Activate(parent, {x, 0.0f}, 0);
    m_actives.push_back(item);
  }
  // The whole tray node jumps to x = 500, and the tween below brings it back to 0.
  rect().anchoredPosition.x = kSlideFrom;
  if (!m_tweenParentActive)
    m_tweenParentActive =
        std::make_unique<vantrel::CTweenMove>("tw_deal", node(), engine::Vec2{0.0f, 0.0f}, 0.5f,
                                              vantrel::Easing::OutQuad, vantrel::TargetType::UiRect);
  // The tween object is built once and reused, so its target is set again for each deal to keep
  // the tray's current y.
  m_tweenParentActive->m_data.front().m_pos = {0.0f, rect().anchoredPosition.y};
  m_tweener->Stop();
  const std::array<vantrel::ITween*, 1> tweens{m_tweenParentActive.get()};
  m_tweener->PlayOnly(tweens);
  vantrel::ListExt::Shuffle(m_pool);
}

void BlocksSelect::OnPlaced(BlocksSelectItem& item) {
  m_isRotateMode = false;
  if (&item == m_bomb) {
    SetBombMode(false);
    return;
  }
  // Runs while the placed piece is still in m_actives, so that it too goes back to the pool not
  // rotatable.
  ResetAll();
  RetainPool(item);
  m_actives.erase(std::remove(m_actives.begin(), m_actives.end(), &item), m_actives.end());
  if (m_actives.empty()) {
    // Both outcomes act: false deals three new pieces, which the loop below then tests; true shows
    // the bomb and leaves m_actives empty. Hence the return: a loop over no pieces would leave
    // anyFits false and end the game.
    SetBombMode(m_rand.Next(1, 10) == 2);
    if (m_isBombMode) return;
  }
  BlocksGrid* grid = m_controller ? m_controller->Grid() : nullptr;
  bool anyFits = false;
  for (BlocksSelectItem* active : m_actives) {
    // Each piece is tested even after one has fitted, because each needs its own fade state.
    const bool fits = grid && grid->CanPlaceOnGrid(*active);
    active->Fade(!fits);
    anyFits = anyFits || fits;
  }
  if (!anyFits && m_controller) m_controller->GameOver();
}

// Returns false and changes nothing when the mode is already on, so the caller can tell a fresh
// start from a repeat.
bool BlocksSelect::OnRotate() {
  if (m_isRotateMode) return false;
  m_isRotateMode = true;
  if (m_sfxManager) m_sfxManager->PlaySound(Constants::SfxButtonRotate);
  for (BlocksSelectItem* item : m_actives) item->IsRotatable = true;
  return true;
}

bool BlocksSelect::CanRotate() const {
  return m_rotator && m_rotator->CanRotate();
}

void BlocksSelect::OnAddCrown() {
  if (BlocksSelectRotator* rotator = m_rotator.get()) rotator->Add();
}

// Passing false is also how a normal deal is made, since it ends in Activate. Passing true sends
// any dealt pieces back to the pool, clearing their rotate flag first, while m_actives still lists
// them.
void BlocksSelect::SetBombMode(bool flag) {
  m_isBombMode = flag;
  if (m_parentBomb) m_parentBomb->SetActive(flag);
  if (m_parentActive) m_parentActive->SetActive(!flag);
  if (!flag) {
    if (m_bomb) m_bomb->node()->SetActive(false);
    Activate();
    return;
  }
  if (m_bomb) {
    m_bomb->Activate(m_parentBomb ? m_parentBomb.get() : node(), {0.0f, 0.0f}, 0);
    m_bomb->Fade(false);
  }
  ResetAll();
  for (BlocksSelectItem* item : m_actives) RetainPool(*item);
  m_actives.clear();
}

void BlocksSelect::RetainPool(BlocksSelectItem& item) {
  item.node()->SetActive(false);
  if (m_parentPool) item.node()->SetParent(m_parentPool.get(), false);
  m_pool.push_back(&item);
  vantrel::ListExt::Shuffle(m_pool);
}

void BlocksSelect::ResetAll() {
  for (BlocksSelectItem* item : m_actives) item->IsRotatable = false;
}

}  // namespace quenfold::blocks
