#pragma once
// The 8 x 8 grid of the blocks puzzle: builds its cells from one template, finds the cells a dragged
// piece would take, previews and places pieces, detects full rows and columns, and answers whether a
// tray piece fits anywhere. Rows are numbered from the top, columns from the left.
//
// The frame paths (preview, placement, fit test) reuse member buffers, so they allocate nothing.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "game/blocks/blocks_constants.h"
#include "game/blocks/blocks_pieces.h"

namespace quenfold::blocks {

class BlocksGameController;
class BlocksGridItem;
class BlocksSelectItem;

class BlocksGrid : public engine::Behaviour {
  QF_BEHAVIOUR(BlocksGrid)

 public:
  static constexpr int kSize = Constants::GridSize;
  // How far (in screen pixels) a piece's anchor may be from a cell centre and still snap to it.
  static constexpr float kSnapDistance = 100.0f;

  BlocksGrid();
  ~BlocksGrid() override;

  void Reflect(engine::Fields& f) override;

  void InitGrid(BlocksGameController* controller);
  void UpdateGrid(float dt);

  // The cells `data` would take with its anchor on the cell nearest to `anchorScreen`, into `out`;
  // false (and `out` emptied) when no cell is near enough, a cell falls off the grid, or (with
  // `shouldAvailable`) one is taken.
  bool GetCollidedItems(const std::vector<GridItemData>& data, engine::Vec2 anchorScreen,
                        bool shouldAvailable, std::vector<BlocksGridItem*>& out);
  void ProcessDraggingItem(BlocksSelectItem& item);
  bool ProcessDraggedItem(BlocksSelectItem& item);
  bool CanPlaceOnGrid(BlocksSelectItem& selectItem);
  // Every cell of every full line, under `predicate`, distinct, in the order row 0, column 0, row 1...
  template <class Predicate>
  const std::vector<BlocksGridItem*>& GetPossibleLines(Predicate predicate);
  void Clear();

  BlocksGridItem* Cell(int r, int c) const {
    return r >= 0 && r < kSize && c >= 0 && c < kSize
               ? m_jaggedGrids[static_cast<size_t>(r)][static_cast<size_t>(c)]
               : nullptr;
  }
  const std::vector<BlocksGridItem*>& Cells() const { return m_grids; }
  bool HasFormed() const { return m_hasFormed; }
  const std::vector<BlocksGridItem*>& Formed() const { return m_formed; }
  bool HelperShowing() const { return m_helperShowing; }

  // Authored.
  engine::NodeRef m_cellTemplate;

 private:
  BlocksGameController* m_controller = nullptr;
  std::vector<BlocksGridItem*> m_grids;  // made once at start, row by row
  std::array<std::array<BlocksGridItem*, kSize>, kSize> m_jaggedGrids{};
  // Each cell's centre in the grid's frame, in m_grids order: the cells never move, and the anchor
  // search reads these instead of walking to every cell's rect.
  std::array<engine::Vec2, kSize * kSize> m_cellCentres{};
  std::vector<BlocksGridItem*> m_formed;
  bool m_hasFormed = false;
  bool m_helperShowing = false;
  std::vector<BlocksGridItem*> m_lines;   // GetPossibleLines' answer
  std::vector<BlocksGridItem*> m_fit;     // CanPlaceOnGrid's cells
  std::vector<BlocksGridItem*> m_marked;  // cells showing a preview or a hint, for Clear
};

}  // namespace quenfold::blocks

#include "game/blocks/blocks_grid_item.h"

namespace quenfold::blocks {

template <class Predicate>
const std::vector<BlocksGridItem*>& BlocksGrid::GetPossibleLines(Predicate predicate) {
  m_lines.clear();
  uint64_t taken = 0;
  auto add = [&](BlocksGridItem* cell) {
    const uint64_t bit = uint64_t{1} << (cell->Address().R * kSize + cell->Address().C);
    if (taken & bit) return;
    taken |= bit;
    m_lines.push_back(cell);
  };
  for (int i = 0; i < kSize; ++i) {
    bool row = true, column = true;
    for (int j = 0; j < kSize && (row || column); ++j) {
      row = row && predicate(*Cell(i, j));
      column = column && predicate(*Cell(j, i));
    }
    if (row)
      for (int j = 0; j < kSize; ++j) add(Cell(i, j));
    if (column)
      for (int j = 0; j < kSize; ++j) add(Cell(j, i));
  }
  return m_lines;
}

}  // namespace quenfold::blocks
