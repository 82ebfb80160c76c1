// The blocks puzzle's hot paths, on the real scene played headless (real content, real cells and
// pieces).
//
// BM_BlocksTrayFitCheck: "does any piece of the tray fit anywhere", as the tray asks it after every
// placement: CanPlaceOnGrid for each of three dealt pieces (a T, an L and the square, all four states
// of the first two searched) on a mid-game board where only the square fails. Target: at most 2 us.
// BM_BlocksPlacementWithLineDetection: one placement as the drop makes it: the preview (nearest cell,
// the piece's cells, the lines it would complete) and the release (fill and the line test after each
// of its four cells), on the same board; the placed cells are emptied again inside the timing (four
// flag changes). Target: at most 1 us.
// BM_BlocksBusiestFrame: one engine frame with eight crowns flying to the rotation button, the score
// counting up, a "+N" popup fading and 24 cells playing their clear animation; refilled every 60 frames
// outside the timing. Target: at most 0.5 ms and no allocation ("allocs").

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/app.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/random_seed_scope.h"
#include "game/blocks/blocks_game_controller.h"
#include "game/blocks/blocks_grid.h"
#include "game/blocks/blocks_grid_item.h"
#include "game/blocks/blocks_select.h"
#include "game/blocks/blocks_select_item.h"
#include "real_content_game.h"

namespace {

using namespace quenfold::blocks;

// The puzzle deals from seeded generators (the seed is taken before the scene loads), so every run
// plays the same pieces.
struct SeededRandom {
  vantrel::ScopedRandomSeed seed{5};
};

struct Puzzle : SeededRandom, bench::HeadlessRealContentGame {
  BlocksGameController* game = nullptr;

  Puzzle() : HeadlessRealContentGame("blocks") {
    LoadOrAbort("minigame_blocks_puzzle");
    for (int i = 0; i < 40; ++i) app->RunFrame();
    game = app->world().FindRoot("Game")->GetBehaviour<BlocksGameController>();
  }
  BlocksGrid& Grid() { return *game->Grid(); }
  void Board(const std::vector<std::string>& rows) {
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c)
        Grid().Cell(r, c)->SetFilled(rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == 'x',
                                     "sprites/blocks/cell_white", false);
  }
  // A piece of `family` in the tray's pool or deal, shown, in state 0.
  BlocksSelectItem* Piece(int family) {
    BlocksSelect& tray = *game->Selection();
    for (const auto* list : {&tray.Actives(), &tray.Pool()})
      for (BlocksSelectItem* p : *list)
        if (&p->SelectsData() == &ItemData::Items()[static_cast<size_t>(family)]) {
          p->Activate(p->node()->parent(), p->rect().anchoredPosition, 0);
          return p;
        }
    std::abort();
  }
  void Over(BlocksSelectItem& piece, int r, int c) {
    const engine::Vec2 want = Grid().Cell(r, c)->UiRect().WorldPosition();
    const engine::Vec2 now = piece.AnchorScreenPosition();
    const float scale = piece.node()->Root()->rect().WorldScale().x;
    piece.rect().anchoredPosition.x += (want.x - now.x) / scale;
    piece.rect().anchoredPosition.y += (want.y - now.y) / scale;
  }
};

// Mid-game: scattered cells, no 3 x 3 hole anywhere, plenty of room for the T and the L.
const std::vector<std::string> kMidGame = {"x..x..x.", "........", ".x..x..x", "x..x..x.",
                                           "........", "..x..x..", "x..x..x.", "...x...."};

void BM_BlocksTrayFitCheck(benchmark::State& state) {
  Puzzle p;
  p.Board(kMidGame);
  std::vector<BlocksSelectItem*> tray = {p.Piece(2), p.Piece(4), p.Piece(8)};
  int fits = 0;
  {
    bench::AllocationCounter allocs{state};
    for (auto _ : state) {
      fits = 0;
      for (BlocksSelectItem* piece : tray) fits += p.Grid().CanPlaceOnGrid(*piece);
      benchmark::DoNotOptimize(fits);
    }
  }
  if (fits != 2) state.SkipWithError("the board is not the one described");
}
BENCHMARK(BM_BlocksTrayFitCheck);

void BM_BlocksPlacementWithLineDetection(benchmark::State& state) {
  Puzzle p;
  p.Board(kMidGame);
  BlocksSelectItem* piece = p.Piece(4);  // the L: (0,0) (1,0) (1,1) (1,2)
  p.Over(*piece, 3, 4);
  bool placed = true;
  {
    bench::AllocationCounter allocs{state};
    for (auto _ : state) {
      p.Grid().ProcessDraggingItem(*piece);
      placed = placed && p.Grid().ProcessDraggedItem(*piece);
      for (const auto& o : piece->CurrentGridData())
        p.Grid().Cell(3 + o.R, 4 + o.C)->SetFilled(false, std::string(), false);
    }
  }
  if (!placed) state.SkipWithError("the piece was not placed");
}
BENCHMARK(BM_BlocksPlacementWithLineDetection);

void BM_BlocksBusiestFrame(benchmark::State& state) {
  Puzzle p;
  auto refill = [&p] {
    // Three full rows with eight crowns on them, cleared by one placement: crowns fly, the score counts,
    // the popup fades and 24 cells play their clear.
    p.Board({"........", "........", "........", "........", "........", "xxxxxxx.", "xxxxxxx.", "xxxxxxx."});
    for (int c = 0; c < 7; ++c) p.Grid().Cell(5, c)->SetFilled(true, "sprites/blocks/cell_red", true);
    p.Grid().Cell(6, 0)->SetFilled(true, "sprites/blocks/cell_red", true);
    BlocksSelectItem* three = p.Piece(3);
    p.Over(*three, 5, 7);
    p.Grid().ProcessDraggingItem(*three);
    p.game->OnSelectItemDragged(*three);
  };
  refill();
  long outside = 0;
  long frame = 0;
  const long start = bench::AllocationCount();
  for (auto _ : state) {
    if (++frame % 60 == 0) {
      state.PauseTiming();
      const long before = bench::AllocationCount();
      for (int i = 0; i < 60; ++i) p.app->RunFrame();  // let every flight land first
      refill();
      outside += bench::AllocationCount() - before;
      state.ResumeTiming();
    }
    p.app->RunFrame();
  }
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - start - outside), benchmark::Counter::kAvgIterations);
  state.counters["crowns"] = p.game->CrownsInFlight();
}
BENCHMARK(BM_BlocksBusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
