#pragma once
// Driving the blocks puzzle in its real scene: pieces of a chosen family and state put with their
// anchor over a chosen cell (as a drag would leave them) and dropped through the game controller, the
// board filled directly, and a greedy player that places whatever fits best.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/blocks/blocks_game_controller.h"
#include "game/blocks/blocks_grid.h"
#include "game/blocks/blocks_grid_item.h"
#include "game/blocks/blocks_select.h"
#include "game/blocks/blocks_select_item.h"
#include "game/care/care_scene_app.h"

namespace blockstest {

using quenfold::blocks::BlocksGameController;
using quenfold::blocks::BlocksGrid;
using quenfold::blocks::BlocksGridItem;
using quenfold::blocks::BlocksSelect;
using quenfold::blocks::BlocksSelectItem;
using quenfold::blocks::GridItemData;
using quenfold::blocks::ItemData;

inline const char* kScene = "minigame_blocks_puzzle";

class BlocksPlay {
 public:
  explicit BlocksPlay(caretest::BathApp& t) : m_t(t) {}

  BlocksGameController& Game() { return *m_t.N("Game")->GetBehaviour<BlocksGameController>(); }
  BlocksGrid& Grid() { return *Game().Grid(); }
  BlocksSelect& Tray() { return *Game().Selection(); }
  BlocksGridItem& Cell(int r, int c) { return *Grid().Cell(r, c); }

  // Fills the cells of `rows` ("x" taken, "." empty), top row first.
  void Board(const std::vector<std::string>& rows) {
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      for (int c = 0; c < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++c)
        Cell(r, c).SetFilled(rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == 'x',
                             "sprites/blocks/cell_white", false);
  }
  std::vector<std::string> Taken() {
    std::vector<std::string> rows;
    for (int r = 0; r < BlocksGrid::kSize; ++r) {
      std::string row;
      for (int c = 0; c < BlocksGrid::kSize; ++c) row += Cell(r, c).IsAvailable() ? '.' : 'x';
      rows.push_back(row);
    }
    return rows;
  }

  // A piece of `family` (index into the piece table, -1 for the bomb) in `state`, shown in the tray.
  BlocksSelectItem& Piece(int family, int state = 0) {
    BlocksSelectItem* found = nullptr;
    if (family < 0) {
      found = Tray().Bomb();
    } else {
      auto match = [&](BlocksSelectItem* p) {
        return &p->SelectsData() == &ItemData::Items()[static_cast<size_t>(family)];
      };
      for (BlocksSelectItem* p : Tray().Actives())
        if (!found && match(p)) found = p;
      for (BlocksSelectItem* p : Tray().Pool())
        if (!found && match(p)) found = p;
    }
    EXPECT_NE(found, nullptr);
    found->Activate(found->node()->parent(), found->rect().anchoredPosition, state);
    return *found;
  }
  // Moves `piece` so that its anchor image sits `nudge` screen pixels from the centre of cell (r, c).
  void Over(BlocksSelectItem& piece, int r, int c, engine::Vec2 nudge = {0.0f, 0.0f}) {
    const engine::Vec2 want = Cell(r, c).UiRect().WorldPosition();
    const engine::Vec2 now = piece.AnchorScreenPosition();
    const float scale = piece.node()->Root()->rect().WorldScale().x;
    piece.rect().anchoredPosition.x += (want.x + nudge.x - now.x) / scale;
    piece.rect().anchoredPosition.y += (want.y + nudge.y - now.y) / scale;
  }
  // The drop of a drag that ended with `piece` where it is: preview, then release through the game.
  bool Drop(BlocksSelectItem& piece) {
    Grid().ProcessDraggingItem(piece);
    return Game().OnSelectItemDragged(piece);
  }
  bool PlaceAt(int family, int state, int r, int c) {
    BlocksSelectItem& piece = Piece(family, state);
    Over(piece, r, c);
    return Drop(piece);
  }

 private:
  caretest::BathApp& m_t;
};

}  // namespace blockstest
