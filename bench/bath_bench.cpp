// The bath scene's frame at its busiest, played headless on the game's real content: every foam
// patch on the bear (14) shrinking under the running shower, whose spray (60 drops) and splash (12)
// loop, all 16 soap bubbles rising, and both shared splash emitters (14 drops each) going off where
// the toys were dropped into the water; the shower's sound and the bath music play on the simulated
// audio device.
//
// BM_BathBusiestFrame: one whole engine frame (input poll, every behaviour updated, the game
// controller with every object, component and tween, and the frame's draw list built; the headless
// renderer only keeps a copy of it). Target: at most 0.5 ms. Every 30 frames, outside the timing, the scene
// is kept at its busiest: the foam is scrubbed on again, bubbles that vanished are sent up again and idle
// splash emitters are fired. BM_BathIdleFrame: the same scene with nothing happening, for comparison.
// BM_BathDrawListBuild: only the draw list of the busiest frame, built again and again from the same
// tree (texts laid out once, then reused).
// Both report heap allocations per measured frame ("allocs"). The scene's own frame makes none; what
// shows in the busiest frame is the simulated audio device's play log growing each time the looping
// 2-second shower sound starts over, and the first frame after each refill (outside the game's
// steady state: the refill re-parents foam patches, as a scrub stroke does).

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "bath_scene.h"
#include "engine/draw_list.h"
#include "engine/draw_list_builder.h"
#include "platform/headless/headless_backend.h"

namespace {

struct HeadlessBath {
  platform::headless::HeadlessBackend backend;
  bench::BathScene scene;
  explicit HeadlessBath(bool busy) : scene(Backends(backend), busy) {}
  static engine::Backends Backends(platform::headless::HeadlessBackend& b) {
    b.clock.SetDelta(1.0f / 60.0f);
    return b.Backends();
  }
};

void BM_BathBusiestFrame(benchmark::State& state) {
  HeadlessBath h(true);
  bench::BathScene& s = h.scene;
  long outside = 0;  // allocations made while keeping the scene busy, outside the timing
  const long start = bench::AllocationCount();
  long frame = 0;
  for (auto _ : state) {
    if (++frame % bench::BathScene::kRefillEvery == 0) {
      state.PauseTiming();
      const long before = bench::AllocationCount();
      s.Refill();
      outside += bench::AllocationCount() - before;
      state.ResumeTiming();
    }
    s.app->RunFrame();
  }
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - start - outside), benchmark::Counter::kAvgIterations);
  if (const char* why = s.Busy()) state.SkipWithError(why);
}
BENCHMARK(BM_BathBusiestFrame)->Unit(benchmark::kMicrosecond);

void BM_BathIdleFrame(benchmark::State& state) {
  HeadlessBath h(false);
  const long start = bench::AllocationCount();
  for (auto _ : state) h.scene.app->RunFrame();
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - start),
                                                benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BathIdleFrame)->Unit(benchmark::kMicrosecond);

void BM_BathDrawListBuild(benchmark::State& state) {
  HeadlessBath h(true);
  engine::App& app = *h.scene.app;
  app.RunFrame();
  engine::DrawListBuilder builder;
  engine::DrawList list;
  builder.Build(app.world(), &app.resources(), h.backend.renderer.textMetrics(), list);
  {
    bench::AllocationCounter allocs{state};
    for (auto _ : state) builder.Build(app.world(), &app.resources(), h.backend.renderer.textMetrics(), list);
  }
  state.counters["items"] = static_cast<double>(list.size());
  if (list.size() != app.drawList().size()) state.SkipWithError("not the frame's own list");
}
BENCHMARK(BM_BathDrawListBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
