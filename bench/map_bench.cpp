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
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "alloc_counter.h"
#include "app/game_types.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_game_controller.h"
#include "pretend/core/ptd_object.h"
#include "tween/tween_chainer.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct MapScene {
  static constexpr int kKnockEvery = 15;  // the squash lasts 0.3 s (18 frames)

  std::filesystem::path content = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
  std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("quenfold_map_bench_" + std::to_string(getpid()));
  platform::headless::HeadlessBackend backend;
  std::unique_ptr<engine::App> app;
  vantrel::pretend::PtdGameController* controller = nullptr;
  vantrel::pretend::PtdObject* doors[3] = {};
  int nextDoor = 0;

  MapScene() {
    engine::Log::SetPrintInfo(false);
    std::filesystem::remove_all(data);
    quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
    backend.clock.SetDelta(kDt);
    engine::AppConfig config;
    config.contentDir = content.string();
    config.dataDir = data.string();
    app = std::make_unique<engine::App>(config, backend.Backends());
    if (!app->scenes().LoadSceneNow("map")) std::abort();
    app->RunFrame();
    controller = app->world().FindRoot("GameController")->GetBehaviour<vantrel::pretend::PtdGameController>();
    const char* names[3] = {"DoorDressUp", "DoorDoctor", "DoorDrawing"};
    for (int i = 0; i < 3; ++i) {
      engine::Node* n = app->world().FindPath(std::string("Canvas/Main/Objects/") + names[i]);
      doors[i] = n ? n->GetBehaviour<vantrel::pretend::PtdObject>() : nullptr;
      if (!doors[i]) std::abort();
    }
    if (!controller) std::abort();
    for (int i = 0; i < 60; ++i) app->RunFrame();
    Knock();
  }
  ~MapScene() {
    app.reset();
    std::filesystem::remove_all(data);
  }
  MapScene(const MapScene&) = delete;
  MapScene& operator=(const MapScene&) = delete;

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
