/*
 * Builds the 8 by 8 board and decides where a dragged piece lands, what it completes and whether
 * it fits anywhere. While a piece is dragged, ProcessDraggingItem finds the cells under it,
 * previews them and keeps them in m_formed. ProcessDraggedItem places the piece on those stored
 * cells without searching again, so a drag step must come before the drop. Preview and hint marks
 * are recorded in m_marked, which lets Clear undo them without visiting the whole board.
 */
#include "game/blocks/blocks_grid.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/world.h"
#include "game/blocks/blocks_game_controller.h"
#include "game/blocks/blocks_grid_item.h"
#include "game/blocks/blocks_select_item.h"

namespace quenfold::blocks {

BlocksGrid::BlocksGrid() = default;
BlocksGrid::~BlocksGrid() = default;

void BlocksGrid::Reflect(engine::Fields& f) {
  f.Field("m_cellTemplate", m_cellTemplate);
}

void BlocksGrid::InitGrid(BlocksGameController* controller) {
  m_controller = controller;
  m_grids.clear();
  m_jaggedGrids = {};
  m_formed.reserve(9);
  m_fit.reserve(9);
  m_lines.reserve(kSize * kSize);
  // Room for two entries per cell, because a piece's cell can be marked again as part of a line it
  // completes.
  m_marked.reserve(kSize * kSize * 2);
  engine::Node* templ = m_cellTemplate.get();
  if (!templ || !templ->GetBehaviour<BlocksGridItem>()) {
    engine::Log::Warning("BlocksGrid on " + node()->Path() + " has no cell template with a BlocksGridItem");
    return;
  }
  const float a = Constants::GridCellSize;
  const float w = rect().Width(), h = rect().Height();
  m_grids.reserve(kSize * kSize);
  for (int i = 0; i < kSize; ++i) {
    for (int j = 0; j < kSize; ++j) {
      engine::Node* cellNode = (i == 0 && j == 0) ? templ : world()->Instantiate(*templ, templ->parent());
      if (!cellNode) continue;  // Instantiate has logged why
      BlocksGridItem* cell = cellNode->GetBehaviour<BlocksGridItem>();
      // Rows run down and columns run right from the top-left corner. Cell (0, 0) is centred 47.5
      // from the left edge and 52.5 below the top; cell (2, 1) is at 108.5 and 174.5.
      const engine::Vec2 pos{-w / 2.0f + 17.0f + a / 2.0f + static_cast<float>(j) * a,
                             h / 2.0f - 22.0f - a / 2.0f - static_cast<float>(i) * a};
      cell->InitGridItem(controller, i, j, pos);
      // Written before the push so that both containers share an index; GetCollidedItems depends
      // on this to turn the nearest centre into its cell.
      m_cellCentres[m_grids.size()] = pos;
      m_grids.push_back(cell);
      m_jaggedGrids[static_cast<size_t>(i)][static_cast<size_t>(j)] = cell;
    }
  }
  // All or nothing: a partial board is emptied, after which GetCollidedItems finds no cells.
  if (m_grids.size() != static_cast<size_t>(kSize * kSize)) {
    engine::Log::Warning("BlocksGrid on " + node()->Path() + ": only " + std::to_string(m_grids.size()) +
                         " of 64 cells could be made");
    m_grids.clear();
    m_jaggedGrids = {};
  }
}

void BlocksGrid::UpdateGrid(float dt) {
  for (BlocksGridItem* cell : m_grids) cell->UpdateGridItem(dt);
}

bool BlocksGrid::GetCollidedItems(const std::vector<GridItemData>& data, engine::Vec2 anchorScreen,
                                  bool shouldAvailable, std::vector<BlocksGridItem*>& out) {
  Clear();
  out.clear();
  // Compared in the grid's own frame, where the cells' positions are their anchored positions: the
  // same nearest cell as on screen (the grid is not skewed) without a transform per cell.
  engine::Vec2 local;
  const float scale = rect().WorldScale().x;
  if (m_grids.empty() || scale <= 0.0f || !rect().ScreenPointToLocal(anchorScreen, local)) return false;
  // The snap distance is converted to local units, so a grid drawn at scale 2 gets half the local
  // reach. Starting `best` at its square both limits the search and avoids square roots.
  const float reach = kSnapDistance / scale;
  BlocksGridItem* anchor = nullptr;
  float best = reach * reach;
  for (size_t i = 0; i < m_grids.size(); ++i) {
    const float dx = m_cellCentres[i].x - local.x, dy = m_cellCentres[i].y - local.y;
    const float d = dx * dx + dy * dy;
    if (d < best) {  // only a strictly nearer cell replaces the choice
      best = d;
      anchor = m_grids[i];
    }
  }
  if (!anchor) return false;
  for (const GridItemData& offset : data) {
    // The piece's offsets count from the anchor cell. One offset without a cell rejects the whole
    // piece.
    BlocksGridItem* cell = Cell(anchor->Address().R + offset.R, anchor->Address().C + offset.C);
    if (!cell) {
      out.clear();
      return false;
    }
    if (shouldAvailable && !cell->IsAvailable()) continue;
    out.push_back(cell);
  }
  // Taken cells were skipped above, so a shorter list means the piece does not fit: four offsets
  // with one taken leave three cells. With shouldAvailable false, as for a bomb, taken cells are
  // accepted.
  if (out.size() != data.size()) {
    out.clear();
    return false;
  }
  return true;
}

void BlocksGrid::ProcessDraggingItem(BlocksSelectItem& item) {
  m_hasFormed =
      GetCollidedItems(item.CurrentGridData(), item.AnchorScreenPosition(), !item.IsBombMode, m_formed);
  if (!m_hasFormed) return;
  const std::string& sprite = item.Sprite();
  for (BlocksGridItem* cell : m_formed) {
    cell->SetCanFill(true, sprite);
    m_marked.push_back(cell);
  }
  if (item.IsBombMode) return;
  // The rows and columns this piece would complete show in its colour, taken cells included.
  for (BlocksGridItem* cell : GetPossibleLines([](const BlocksGridItem& c) { return c.CanFill(); })) {
    cell->SetCanFill(true, sprite);
    m_marked.push_back(cell);
  }
}

bool BlocksGrid::ProcessDraggedItem(BlocksSelectItem& item) {
  // Removes the preview marks but leaves m_formed alone, so the cells chosen during the drag are
  // still there to fill.
  Clear();
  if (!m_hasFormed) return false;
  const std::string& sprite = item.Sprite();
  // One point per covered cell, for a bomb as well.
  if (m_controller) m_controller->OnScored(static_cast<int>(m_formed.size()), {0.0f, 0.0f}, false);
  for (size_t k = 0; k < m_formed.size(); ++k) {
    BlocksGridItem* cell = m_formed[k];
    if (item.IsBombMode) {
      cell->SetScored(sprite, GridColor::Special);
      continue;
    }
    cell->SetFilled(true, sprite, k == 0 && item.HasCrown);
    // Checked after each filled cell, so a single drop can score lines more than once.
    const std::vector<BlocksGridItem*>& lines =
        GetPossibleLines([](const BlocksGridItem& c) { return !c.IsAvailable(); });
    if (lines.empty()) continue;
    const engine::Vec2 at = lines.front()->UiRect().WorldPosition();
    for (BlocksGridItem* lineCell : lines) lineCell->SetScored(sprite, item.Color());
    const int n = static_cast<int>(lines.size());
    // Turns the cell count into lines with integer division: 8 cells give 9 / 8 = 1, and a row and
    // column sharing a cell have 15, giving 16 / 8 = 2, so 20 points.
    if (m_controller) m_controller->OnScored(Constants::GridLineScore * ((n + n / 8) / 8), at, true);
  }
  m_formed.clear();
  // Forgets the placement, so another drop without a new drag step is refused.
  m_hasFormed = false;
  return true;
}

// Tries every rotation state at every origin and stops at the first usable fit. A fit in the
// current rotation counts at once; one in another rotation counts only while the controller allows
// rotating.
bool BlocksGrid::CanPlaceOnGrid(BlocksSelectItem& selectItem) {
  const std::vector<GridSelectData>& states = selectItem.SelectsData().Selects;
  for (size_t s = 0; s < states.size(); ++s) {
    const std::vector<GridItemData>& cells = states[s].Cells;
    for (int i = 0; i < kSize; ++i) {
      for (int j = 0; j < kSize; ++j) {
        m_fit.clear();
        for (const GridItemData& offset : cells) {
          BlocksGridItem* cell = Cell(i + offset.R, j + offset.C);
          if (!cell || !cell->IsAvailableSoon()) break;
          m_fit.push_back(cell);
        }
        // The loop above breaks at the first unusable cell, so a short list means no fit at this
        // origin.
        if (m_fit.size() != cells.size()) continue;
        if (static_cast<int>(s) == selectItem.RotationIndex()) return true;
        if (m_controller && m_controller->CanRotate()) {
          // Only one hint is shown at a time. Later pieces still report that they fit, but mark
          // nothing until Clear lowers the flag.
          if (m_helperShowing) return true;
          m_helperShowing = true;
          for (BlocksGridItem* cell : m_fit) {
            cell->SetHelper(true);
            m_marked.push_back(cell);
          }
          return true;
        }
      }
    }
  }
  return false;
}

void BlocksGrid::Clear() {
  // Only the grid marks its cells, so the ones it marked are all there is to clear.
  for (BlocksGridItem* cell : m_marked) {
    cell->SetCanFill(false, std::string());
    cell->SetHelper(false);
  }
  m_marked.clear();
  m_helperShowing = false;
}

}  // namespace quenfold::blocks
