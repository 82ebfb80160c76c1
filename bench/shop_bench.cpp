// The shop's frame at its busiest, played headless on the game's real content: the aisle gliding
// along its shelves (six groceries, two shoppers on it), both shoppers wandering, all 60 pieces of
// confetti falling, spinning and drifting, and the shop music playing on the simulated audio device.
//
// BM_ShopBusiestLogic: the frame's logic only: every behaviour updated (the engine object and its
// systems, the game controller with every object, component and tween, the aisle's scroller), as
// World::Update runs it; no input, audio or draw list. Target: at most 0.5 ms, no allocation.
// BM_ShopBusiestFrame: the whole engine frame, draw list included, for comparison. Its allocations
// (about four a frame) are the headless renderer's: it keeps a copy of every frame's draw list, and the
// shop's texts (the till's keys and display, the sign) are copied with it. BM_ShopDrawListOnly: only
// the draw list of that frame, built again and again from the same tree; it allocates nothing.
// Every 120 frames, outside the timing, the aisle is put back at its start and its glide started
// again (and a payment rings the till), so every measured frame scrolls it; the shoppers start their next
// walk on their own and the confetti rains until stopped. Both report heap allocations per measured frame
// ("allocs").

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "alloc_counter.h"
#include "engine/app.h"
#include "engine/draw_list.h"
#include "engine/draw_list_builder.h"
#include "engine/node.h"
#include "game/shop/shop_bg_move.h"
#include "game/shop/shop_confetti_controller.h"
#include "game/shop/shop_move_to_range.h"
#include "platform/headless/headless_backend.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_game_controller.h"
#include "pretend/core/ptd_object.h"
#include "real_content_game.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct ShopScene : bench::HeadlessRealContentGame {
  static constexpr int kRestartEvery = 120;  // the glide takes about three seconds (180 frames)

  vantrel::pretend::PtdGameController* controller = nullptr;
  quenfold::ShopBGMove* aisle = nullptr;
  quenfold::ShopConfettiController* confetti = nullptr;
  quenfold::ShopMoveToRange* shoppers[2] = {nullptr, nullptr};
  float aisleStart = 0.0f;

  ShopScene() : HeadlessRealContentGame("shop", kDt) {
    LoadOrAbort("shop");
    app->RunFrame();
    controller = app->world().FindRoot("GameController")->GetBehaviour<vantrel::pretend::PtdGameController>();
    aisle = Find<quenfold::ShopBGMove>("Aisle");
    confetti = Find<quenfold::ShopConfettiController>("Confetti");
    shoppers[0] = Find<quenfold::ShopMoveToRange>("Aisle/Cat");
    shoppers[1] = Find<quenfold::ShopMoveToRange>("Aisle/Bunny");
    if (!controller || !aisle || !confetti || !shoppers[0] || !shoppers[1]) std::abort();
    aisleStart = aisle->node()->rect().anchoredPosition.x;
    // The shoppers set off as they do when the aisle arrives; then every item is bagged: confetti.
    for (int i = 0; i < 240; ++i) app->RunFrame();
    controller->BroadcastEvent(Find<vantrel::pretend::PtdObject>("Till"),
                               vantrel::pretend::BaseSenderEv("till", "ev_all_bagged"));
    // Into the confetti's rain and the shoppers' walks, so the frames measured are typical.
    for (int i = 0; i < 240; ++i) app->RunFrame();
    Restart();
  }

  // The aisle back at its start, gliding again; and a payment at the till (its display rings), which
  // like every touch starts the visit's idle countdown again, so the visit never ends here.
  void Restart() {
    aisle->node()->rect().anchoredPosition.x = aisleStart;
    aisle->OnStartGame();
    controller->BroadcastEvent(Find<vantrel::pretend::PtdObject>("Till"),
                               vantrel::pretend::BaseSenderEv("till", "ev_paid"));
  }
  // Whether the scene is at its busiest (for a benchmark to refuse figures that are not).
  const char* Busy() const {
    if (!aisle->IsMoving()) return "the aisle stopped";
    if (!confetti->IsAnimated()) return "the confetti stopped";
    if (!shoppers[0]->IsWalking() || !shoppers[1]->IsWalking()) return "a shopper stopped";
    return nullptr;
  }
};

template <class Step>
void RunBusiest(benchmark::State& state, Step step) {
  ShopScene s;
  long outside = 0;  // allocations made while restarting the glide, outside the timing
  const long start = bench::AllocationCount();
  long frame = 0;
  for (auto _ : state) {
    if (++frame % ShopScene::kRestartEvery == 0) {
      state.PauseTiming();
      const long before = bench::AllocationCount();
      if (const char* why = s.Busy()) state.SkipWithError(why);
      s.Restart();
      outside += bench::AllocationCount() - before;
      state.ResumeTiming();
    }
    step(s);
  }
  state.counters["allocs"] = benchmark::Counter(
      static_cast<double>(bench::AllocationCount() - start - outside), benchmark::Counter::kAvgIterations);
  if (const char* why = s.Busy()) state.SkipWithError(why);
}

void BM_ShopBusiestLogic(benchmark::State& state) {
  RunBusiest(state, [](ShopScene& s) { s.app->world().Update(kDt); });
}
BENCHMARK(BM_ShopBusiestLogic)->Unit(benchmark::kMicrosecond);

void BM_ShopBusiestFrame(benchmark::State& state) {
  RunBusiest(state, [](ShopScene& s) { s.app->RunFrame(); });
}
BENCHMARK(BM_ShopBusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

void BM_ShopDrawListOnly(benchmark::State& state) {
  ShopScene s;
  engine::App& app = *s.app;
  app.RunFrame();
  engine::DrawListBuilder builder;
  engine::DrawList list;
  builder.Build(app.world(), &app.resources(), s.backend.renderer.textMetrics(), list);
  bench::AllocationCounter allocs{state};
  for (auto _ : state) builder.Build(app.world(), &app.resources(), s.backend.renderer.textMetrics(), list);
}
BENCHMARK(BM_ShopDrawListOnly)->Unit(benchmark::kMicrosecond);
}  // namespace
BENCHMARK_MAIN();
