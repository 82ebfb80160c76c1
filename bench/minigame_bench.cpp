// The two arcade mini-games' frames under play, headless on the game's real content (logic and the
// frame's draw list; the headless renderer only keeps a copy of it).
//
// BM_BlockStackPlayedFrame: one engine frame of the block-stack game while a scripted player drops
// every block: every other one right above the tower (it stacks, the tower and the scenery scroll and
// the faces react) and the others 100 to the side (they bounce off and tumble out of view). When the
// minute is up or the blocks run out the scene is loaded again, outside the timing.
// BM_BirdBusiestFrame: one engine frame of the bird game with all 20 objects falling at once (the
// spawner's pool full, every one tested against the bird), the bird changing lane every half second.
// Every 30 frames, outside the timing, objects caught or gone are dropped in again at the top; the
// bird is kept out of harm (blinking) so the game does not end.
// Target for both: at most 0.5 ms per frame and no heap allocation per frame ("allocs"; the scene
// loads outside the timing are not counted). "max_us" is the slowest measured frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

#include "alloc_counter.h"
#include "engine/app.h"
#include "engine/node.h"
#include "game/minigames/bird.h"
#include "game/minigames/bird_game_controller.h"
#include "game/minigames/block.h"
#include "game/minigames/block_machine.h"
#include "game/minigames/block_stack_game_controller.h"
#include "game/minigames/obstacle.h"
#include "game/minigames/obstacle_controller.h"
#include "real_content_game.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Minigame : bench::HeadlessRealContentGame {
  std::string scene;

  explicit Minigame(std::string sceneName)
      : HeadlessRealContentGame("minigame"), scene(std::move(sceneName)) {
    Reload();
  }
  void Reload() {
    LoadOrAbort(scene);
    app->RunFrame();
  }
  template <class T>
  T* Get(const std::string& path) {
    engine::Node* n = app->world().FindPath(path);
    return n ? n->GetBehaviour<T>() : nullptr;
  }
};

// Times one frame; keeps the slowest.
struct FrameTimer {
  double maxUs = 0.0;
  void Run(engine::App& app) {
    const auto start = Clock::now();
    app.RunFrame();
    maxUs = std::max(maxUs, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
};

void BM_BlockStackPlayedFrame(benchmark::State& state) {
  using quenfold::blockstack::BlockStackGameController;
  Minigame m("minigame_block_stack");
  const std::string path = "Canvas/Main/Objects/Game";
  BlockStackGameController* g = m.Get<BlockStackGameController>(path);
  long outside = 0;
  const long start = bench::AllocationCount();
  FrameTimer timer;
  int dropped = 0;
  for (auto _ : state) {
    quenfold::blockstack::BlockMachine* machine = g->Machine();
    const bool used = g->IsGameOver() || g->BlocksStacked().size() >= 30;
    if (used) {
      state.PauseTiming();
      const long before = bench::AllocationCount();
      m.Reload();
      g = m.Get<BlockStackGameController>(path);
      outside += bench::AllocationCount() - before;
      state.ResumeTiming();
      continue;
    }
    // The player: drops the block when it hangs over the tower's top, or 100 beside it.
    const int carried = machine->BlockCarried();
    if (carried >= 0 && machine->IsOnScreen()) {
      const float top = g->Blocks()[static_cast<size_t>(g->TopBlock())]->rect().anchoredPosition.x;
      const float aim = (dropped % 2 == 0) ? 0.0f : 100.0f;
      if (std::fabs(machine->node()->rect().anchoredPosition.x - top - aim) < 6.0f) {
        g->OnTap();
        ++dropped;
      }
    }
    timer.Run(*m.app);
  }
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - start - outside), benchmark::Counter::kAvgIterations);
  state.counters["max_us"] = timer.maxUs;
  state.counters["drops"] = dropped;
}
BENCHMARK(BM_BlockStackPlayedFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_BirdBusiestFrame(benchmark::State& state) {
  using quenfold::bird::BirdGameController;
  using quenfold::bird::ObstacleController;
  Minigame m("minigame_bird");
  const std::string game = "Canvas/Main/Objects/Game";
  for (int i = 0; i < 150; ++i) m.app->RunFrame();  // past the bird's entry
  long outside = 0;
  const long start = bench::AllocationCount();
  FrameTimer timer;
  long frame = 0;
  int lanes = 0;
  BirdGameController* g = nullptr;
  ObstacleController* spawner = nullptr;
  quenfold::bird::Bird* bird = nullptr;
  auto find = [&] {
    g = m.Get<BirdGameController>(game);
    spawner = m.Get<ObstacleController>(game);
    bird = m.Get<quenfold::bird::Bird>(game + "/Bird");
  };
  find();
  for (auto _ : state) {
    if (++frame % 30 == 0 || g->IsGameOver()) {
      state.PauseTiming();
      const long before = bench::AllocationCount();
      if (g->IsGameOver() || g->TimeLeft() < 5) {
        m.Reload();
        for (int i = 0; i < 150; ++i) m.app->RunFrame();
        find();
      } else {
        int i = 0;
        for (quenfold::bird::Obstacle* o : spawner->GetObstacles()) {
          ++i;
          if (o->node()->activeSelf()) continue;
          const int lane = i % 3;
          const int type = i % 6;
          o->Show(g->Lanes()[static_cast<size_t>(lane)], 600.0f + 40.0f * static_cast<float>(i), lane, type,
                  spawner->m_sprite[static_cast<size_t>(type)]);
        }
        if (!bird->IsBlinking()) bird->Damaged();
        if (g->Lives() < 2) g->SetLive(3);
      }
      outside += bench::AllocationCount() - before;
      state.ResumeTiming();
      continue;
    }
    if (frame % 30 == 15) {
      g->OnTap(lanes++ % 2 == 0);
    }
    timer.Run(*m.app);
  }
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - start - outside), benchmark::Counter::kAvgIterations);
  state.counters["max_us"] = timer.maxUs;
}
BENCHMARK(BM_BirdBusiestFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
