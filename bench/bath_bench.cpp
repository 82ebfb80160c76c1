// The bath scene's frame at its busiest, played headless on the game's real content: every foam
// patch on the bear (14) shrinking under the running shower, whose spray (60 drops) and splash (12)
// loop, all 16 soap bubbles rising, and both shared splash emitters (14 drops each) going off where
// the toys were dropped into the water; the shower's sound and the bath music play on the simulated
// audio device.
//
// BM_BathBusiestFrame: one whole engine frame (input poll, every behaviour updated, the game
// controller with every object, component and tween; the null renderer draws nothing). Target:
// at most 0.5 ms. Every 30 frames, outside the timing, the scene is kept at its busiest: the foam is
// scrubbed on again, bubbles that vanished are sent up again and idle splash emitters are fired.
// BM_BathIdleFrame: the same scene with nothing happening, for comparison.
// Both report heap allocations per measured frame ("allocs"). The scene's own frame makes none; what
// shows in the busiest frame is the simulated audio device's play log growing each time the looping
// 2-second shower sound starts over, and the first frame after each refill (outside the game's
// steady state: the refill re-parents foam patches, as a scrub stroke does).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "app/game_types.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "game/care/bath_body_soap.h"
#include "game/care/bath_body_soap_controller.h"
#include "game/care/bath_bubble_controller.h"
#include "platform/headless/headless_backend.h"
#include "pretend/components/particles.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_game_controller.h"
#include "pretend/core/ptd_object.h"

namespace {

namespace fs = std::filesystem;
using vantrel::pretend::BaseSenderEv;
using vantrel::pretend::PtdGameController;
using vantrel::pretend::PtdObject;
using vantrel::pretend::PtdParticleController;

constexpr int kRefillEvery = 30;

struct BathScene {
  // The content folder next to this source's folder; a scratch data folder of this process.
  fs::path content = fs::path(__FILE__).parent_path().parent_path() / "content";
  fs::path data = fs::temp_directory_path() / ("quenfold_bath_bench_" + std::to_string(getpid()));
  platform::headless::HeadlessBackend backend;
  std::unique_ptr<engine::App> app;
  PtdGameController* controller = nullptr;
  quenfold::BathBodySoapController* foam = nullptr;
  quenfold::BathBubbleController* bubbles = nullptr;
  PtdParticleController* splashes[2] = {nullptr, nullptr};

  explicit BathScene(bool busy) {
    engine::Log::SetPrintInfo(false);
    fs::remove_all(data);
    quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
    backend.clock.SetDelta(1.0f / 60.0f);
    engine::AppConfig config;
    config.contentDir = content.string();
    config.dataDir = data.string();
    app = std::make_unique<engine::App>(config, backend.Backends());
    if (!app->scenes().LoadSceneNow("bath")) std::abort();
    app->RunFrame();
    controller = app->world().FindRoot("GameController")->GetBehaviour<PtdGameController>();
    foam = Find<quenfold::BathBodySoapController>("Bear/Soap");
    bubbles = Find<quenfold::BathBubbleController>("Bubbles");
    splashes[0] = Find<PtdParticleController>("FxSplash1");
    splashes[1] = Find<PtdParticleController>("FxSplash2");
    if (!controller || !foam || !bubbles || !splashes[0] || !splashes[1]) std::abort();
    if (!busy) return;
    Send("Shower", "shower", "ev_shower_on");
    Refill();
    if (!foam->IsCleaning()) std::abort();
    // Past the particles' show delays and into their rounds, so the frames measured are typical.
    for (int i = 0; i < 120; ++i) app->RunFrame();
    Refill();
  }
  ~BathScene() {
    app.reset();
    fs::remove_all(data);
  }

  template <class T>
  T* Find(const std::string& path) {
    engine::Node* n = app->world().FindPath("Canvas/Main/Objects/" + path);
    return n ? n->GetBehaviour<T>() : nullptr;
  }
  // Routes an event as the named object's own components send it.
  void Send(const std::string& object, const std::string& sender, const std::string& id) {
    controller->BroadcastEvent(Find<PtdObject>(object), BaseSenderEv(sender, id));
  }
  // Back to the busiest state: every patch scrubbed on, every bubble up, both splash emitters going.
  void Refill() {
    for (size_t i = 0; i < foam->Patches().size(); ++i) Send("Bear", "bear", "ev_scrub1");
    while (bubbles->GetBubbleIndex() >= 0) Send("SoapBottle", "bottle", "ev_bubble");
    if (!splashes[0]->IsAnimated()) Send("Boat", "boat", "ev_toy_splash");
    if (!splashes[1]->IsAnimated()) Send("Whale", "whale", "ev_toy_splash");
  }
};

void BM_BathBusiestFrame(benchmark::State& state) {
  BathScene s(true);
  long outside = 0;  // allocations made while keeping the scene busy, outside the timing
  const long start = bench::AllocationCount();
  long frame = 0;
  for (auto _ : state) {
    if (++frame % kRefillEvery == 0) {
      state.PauseTiming();
      const long before = bench::AllocationCount();
      s.Refill();
      outside += bench::AllocationCount() - before;
      state.ResumeTiming();
    }
    s.app->RunFrame();
  }
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - start - outside),
                         benchmark::Counter::kAvgIterations);
  size_t shown = 0;
  for (const quenfold::BathBodySoap* p : s.foam->Patches()) shown += p->IsActive();
  if (shown != s.foam->Patches().size()) state.SkipWithError("the foam was not kept on the bear");
  if (!s.Find<PtdParticleController>("Shower/Water/SprayMask/Spray")->IsAnimated() ||
      !s.Find<PtdParticleController>("Shower/Water/Splash")->IsAnimated())
    state.SkipWithError("the shower stopped");
}
BENCHMARK(BM_BathBusiestFrame)->Unit(benchmark::kMicrosecond);

void BM_BathIdleFrame(benchmark::State& state) {
  BathScene s(false);
  const long start = bench::AllocationCount();
  for (auto _ : state) s.app->RunFrame();
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - start),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BathIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
