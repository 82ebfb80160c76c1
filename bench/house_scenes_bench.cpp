// The kitchen's, the dress-up room's, the doctor's and the drawing room's frames while a child plays, on the
// game's real content, headless. Each measured frame is a whole engine frame (scripted input, every
// behaviour, audio and the draw list), so it bounds the logic alone from above. Target for the logic: at most
// 0.5 ms.
//
// BM_KitchenPlayingFrame: over and over, the apple is dragged to the bear's mouth (chewed, the bear
// wiggles, the apple shrinks away and bounces back on its shelf) while the carrot is thrown up and
// falls back onto the shelf; berries, the plate, the cake, the cloth and surprises are tapped in
// between. BM_DressUpPlayingFrame: the four garments are tapped in turn and the colour arrows
// pressed, so a garment's wiggle and a picture change run in nearly every frame; then the wardrobe
// (opening or shutting), a hat in it and a few surprises.
// BM_DoctorPlayingFrame: the stethoscope held (heartbeats, the bear's pulse; its jump and sparkles
// once the three cares are done) and the thermometer and medicine tapped, over and over.
// BM_DrawingPlayingFrame: crayons and the sponge stroked across the paper, so dots are placed
// (and, once all are used, recycled) in nearly every frame.
// Touches are scheduled outside the timing. Both report heap allocations per measured frame ("allocs").

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "alloc_counter.h"
#include "engine/app.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "platform/headless/headless_backend.h"
#include "real_content_game.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct RealScene : bench::HeadlessRealContentGame {
  std::string scene;

  explicit RealScene(const std::string& name) : HeadlessRealContentGame("house", kDt), scene(name) {
    LoadOrAbort(scene);
    for (int i = 0; i < 30; ++i) app->RunFrame();
  }

  engine::Vec2 At(const std::string& path) {
    engine::Node* n = app->world().FindPath("Canvas/Main/Objects/" + path);
    if (!n) std::abort();
    return n->rect().WorldPosition();
  }
};

// Runs whole frames; whenever the scripted touches have all been delivered, `schedule` (outside the
// timing) queues the next round.
template <class Schedule>
void RunPlaying(benchmark::State& state, const std::string& scene, Schedule schedule) {
  RealScene s(scene);
  long outside = 0;
  const long start = bench::AllocationCount();
  for (auto _ : state) {
    if (s.backend.input.Done()) {
      state.PauseTiming();
      const long before = bench::AllocationCount();
      schedule(s);
      outside += bench::AllocationCount() - before;
      state.ResumeTiming();
    }
    s.app->RunFrame();
  }
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - start - outside), benchmark::Counter::kAvgIterations);
  if (s.app->scenes().activeScene() != scene) state.SkipWithError("the scene was left");
}

void BM_KitchenPlayingFrame(benchmark::State& state) {
  RunPlaying(state, "kitchen", [](RealScene& s) {
    auto& input = s.backend.input;
    const engine::Vec2 mouth = s.At("Bear/Mouth");
    const engine::Vec2 carrot = s.At("Foods/Carrot");
    long f = input.Drag(input.NextFrame(), {s.At("Foods/Apple"), mouth}, 30);
    f = input.Drag(f + 5, {carrot, {carrot.x + 40.0f, carrot.y + 60.0f}}, 20);
    // Berries onto the plate and the plate to the bear, sprinkles on the cake and the cloth to wipe
    // them, and a few of the surprises, so their tweens run alongside.
    for (const char* target : {"Bowl", "Bowl", "Cake", "Cake", "Clock", "Kettle", "DrawerMouse"})
      f = input.Tap(f + 4, s.At(target));
    f = input.Drag(f + 5, {s.At("Foods/Plate"), mouth}, 30);
    f = input.Tap(f + 5, s.At("Cloth") + engine::Vec2{0.0f, -60.0f});
    // Time for the carrot to fall and the apple to come back before the next round.
    input.Tap(f + 120, {20.0f, 20.0f});
  });
}
BENCHMARK(BM_KitchenPlayingFrame)->Unit(benchmark::kMicrosecond);

void BM_DressUpPlayingFrame(benchmark::State& state) {
  RunPlaying(state, "dressup", [](RealScene& s) {
    auto& input = s.backend.input;
    long f = input.NextFrame();
    for (const char* target : {"Top", "Hat", "TrousersNext", "Shoes", "HatNext", "TopPrev", "ShoesNext",
                               "Trousers", "Wardrobe", "Wardrobe/Hats/HatBlue", "Mirror", "Sock", "Nose"})
      f = input.Tap(f + 4, s.At(target));
  });
}
BENCHMARK(BM_DressUpPlayingFrame)->Unit(benchmark::kMicrosecond);

void BM_DoctorPlayingFrame(benchmark::State& state) {
  RunPlaying(state, "doctor", [](RealScene& s) {
    auto& input = s.backend.input;
    long f = input.Tap(input.NextFrame(), s.At("Thermometer"));
    f = input.Tap(f + 6, s.At("Medicine"));
    // The bandage steps and two surprises, all moving while the stethoscope listens.
    for (const char* thing : {"Swab", "Bandage", "Tape", "Skeleton", "FishTank"})
      f = input.Tap(f + 4, s.At(thing));
    input.Hold(f + 6, s.At("Stethoscope"), 90);
  });
}
BENCHMARK(BM_DoctorPlayingFrame)->Unit(benchmark::kMicrosecond);

void BM_DrawingPlayingFrame(benchmark::State& state) {
  RunPlaying(state, "drawing", [](RealScene& s) {
    auto& input = s.backend.input;
    const engine::Vec2 paper = s.At("Paper");
    long f = input.NextFrame();
    for (const char* tool : {"CrayonRed", "CrayonBlue", "Sponge"})
      f = input.Drag(f + 2,
                     {s.At(tool),
                      {paper.x - 180.0f, paper.y - 150.0f},
                      {paper.x + 180.0f, paper.y + 150.0f},
                      {paper.x - 180.0f, paper.y + 150.0f}},
                     60);
    // Stamps printed on the drawing, then a fresh sheet.
    for (float dx : {-120.0f, 0.0f, 120.0f}) f = input.Tap(f + 4, {paper.x + dx, paper.y});
    f = input.Tap(f + 4, s.At("NewPaper"));
    input.Tap(f + 30, {20.0f, 20.0f});
  });
}
BENCHMARK(BM_DrawingPlayingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
