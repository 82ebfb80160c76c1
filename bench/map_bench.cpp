// The scene map's frame at its busiest, played headless on the game's real content: every door's
// picture breathing, the sun turning and the cloud drifting (the idle tweens), one door squashing
// under a knock (the heart on the kitchen door shown too), and the map music playing on the simulated audio
// device.
//
// BM_MapBusiestLogic: the frame's logic only (every behaviour updated, as World::Update runs it; no
// input, audio or draw list). Target: at most 0.5 ms. BM_MapBusiestFrame: the whole engine frame,
// draw list included, for comparison. Every 15 frames, outside the timing, a door's squash is started
// again (as a knock starts it), so a squash is always running.
// Both report heap allocations per measured frame ("allocs").

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <span>
#include <string>

#include "alloc_counter.h"
#include "engine/app.h"
#include "engine/node.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_game_controller.h"
#include "pretend/core/ptd_object.h"
#include "real_content_game.h"
#include "tween/tween_chainer.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct MapScene : bench::HeadlessRealContentGame {
  static constexpr int kKnockEvery = 15;  // the squash lasts 0.3 s (18 frames)

  vantrel::pretend::PtdGameController* controller = nullptr;
  vantrel::pretend::PtdObject* doors[3] = {};
  int nextDoor = 0;

  MapScene() : HeadlessRealContentGame("map", kDt) {
    LoadOrAbort("map");
    app->RunFrame();
    controller = app->world().FindRoot("GameController")->GetBehaviour<vantrel::pretend::PtdGameController>();
    const char* names[3] = {"DoorDressUp", "DoorDoctor", "DoorDrawing"};
    for (int i = 0; i < 3; ++i) {
      doors[i] = Find<vantrel::pretend::PtdObject>(names[i]);
      if (!doors[i]) std::abort();
    }
    if (!controller) std::abort();
    for (int i = 0; i < 60; ++i) app->RunFrame();
    Knock();
  }

  // A door's squash, as a knock plays it (sending the knock itself would open the door).
  void Knock() {
    static const std::string kSquash[1] = {"tw_knock"};
    if (vantrel::CTweenChainer* chainer = doors[nextDoor]->Tweener())
      chainer->PlayExistingTween(std::span<const std::string>(kSquash));
    nextDoor = (nextDoor + 1) % 3;
  }
};

template <class Step>
void RunBusiest(benchmark::State& state, Step step) {
  MapScene s;
  long outside = 0;
  const long start = bench::AllocationCount();
  long frame = 0;
  for (auto _ : state) {
    if (++frame % MapScene::kKnockEvery == 0) {
      state.PauseTiming();
      const long before = bench::AllocationCount();
      s.Knock();
      outside += bench::AllocationCount() - before;
      state.ResumeTiming();
    }
    step(s);
  }
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - start - outside), benchmark::Counter::kAvgIterations);
  if (s.app->scenes().activeScene() != "map") state.SkipWithError("the map was left");
}

void BM_MapBusiestLogic(benchmark::State& state) {
  RunBusiest(state, [](MapScene& s) { s.app->world().Update(kDt); });
}
BENCHMARK(BM_MapBusiestLogic)->Unit(benchmark::kMicrosecond);

void BM_MapBusiestFrame(benchmark::State& state) {
  RunBusiest(state, [](MapScene& s) { s.app->RunFrame(); });
}
BENCHMARK(BM_MapBusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
