// The tween engine on the workloads of a busy scene.
//
// BM_MoveTweenUpdate: 10,000 playing move tweens (one To node, OutQuad, 10 s long, so every update
// interpolates) on UI rect targets, updated for 600 frames of 1/60 s; every round starts the rects
// from the same places, and the rects are checked afterwards to sit where OutQuad puts them. Reports
// the time per tween update ("per_update"). Target: at most 8 ns.
//
// BM_MoveTweenUpdateThroughChainers: the same tweens, each in the chainer of its object, updated by
// the chainers as the game does every frame (for comparison; the target above is for the tween).
//
// BM_PlayAndCompleteThroughChainers: 10,000 objects each play a short tween (0.05 s) by id through
// their chainer, with a completion callback, and are updated until every group has completed. Reports
// the time per tween from play to completion ("per_tween") and checks that every callback ran.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/world.h"
#include "tween/tween_chainer.h"
#include "tween/tween_move.h"
#include "tween/tween_scale.h"

namespace {

using vantrel::CTweenChainer;
using vantrel::CTweenMove;
using vantrel::CTweenScale;
using vantrel::Easing;
using vantrel::ITween;
using vantrel::TargetType;

constexpr int kTweens = 10000;
constexpr int kFrames = 600;
constexpr float kDt = 1.0f / 60.0f;

// Where the rect of tween i starts.
engine::Vec2 StartOf(size_t i) {
  return {static_cast<float>(i % 100), static_cast<float>(i / 100)};
}

// A canvas with one child node per tween.
struct Scene {
  engine::World world;
  std::vector<engine::Node*> nodes;

  Scene() {
    engine::Node* canvas = world.CreateRoot("Canvas");
    nodes.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
      engine::Node* node = canvas->AddChild("Item" + std::to_string(i));
      node->rect().anchoredPosition = StartOf(static_cast<size_t>(i));
      nodes.push_back(node);
    }
  }
};

const engine::Vec2 kMoveEnd(300, 500);

std::vector<std::unique_ptr<CTweenMove>> MakeMoves(const Scene& scene) {
  std::vector<std::unique_ptr<CTweenMove>> moves;
  moves.reserve(kTweens);
  for (engine::Node* node : scene.nodes)
    moves.push_back(
        std::make_unique<CTweenMove>("tw_move", node, kMoveEnd, 10.0f, Easing::OutQuad, TargetType::UiRect));
  return moves;
}

void BM_MoveTweenUpdate(benchmark::State& state) {
  Scene scene;
  auto moves = MakeMoves(scene);
  std::vector<ITween*> tweens;
  tweens.reserve(kTweens);
  for (auto& move : moves) tweens.push_back(move.get());
  for (auto _ : state) {
    state.PauseTiming();
    // Every round makes the same journey: back to the start, then played from there.
    for (size_t i = 0; i < tweens.size(); ++i) {
      scene.nodes[i]->rect().anchoredPosition = StartOf(i);
      tweens[i]->Play();
    }
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame)
      for (ITween* tween : tweens) benchmark::DoNotOptimize(tween->UpdateTween(kDt));
  }
  if (!tweens.front()->IsPlaying()) state.SkipWithError("a 10 s tween ended within 600 frames");
  // The rects really moved: the first update leaves the delay, the other 599 interpolate, so every
  // rect sits where OutQuad puts it at 599 / 600 of the way, just short of the end.
  const float f = 599.0f / 600.0f;
  const float eased = f * (2.0f - f);
  for (size_t i = 0; i < scene.nodes.size(); i += 101) {
    const engine::Vec2 start = StartOf(i);
    const engine::Vec2 expected(start.x + eased * (kMoveEnd.x - start.x),
                                start.y + eased * (kMoveEnd.y - start.y));
    const engine::Vec2 at = scene.nodes[i]->rect().anchoredPosition;
    if (std::abs(at.x - expected.x) > 1e-2f || std::abs(at.y - expected.y) > 1e-2f || at == kMoveEnd) {
      state.SkipWithError("a rect is not where its tween should have moved it");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kFrames * kTweens);
  state.counters["per_update"] =
      benchmark::Counter(static_cast<double>(kFrames) * kTweens,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoveTweenUpdate)->Unit(benchmark::kMillisecond);

void BM_MoveTweenUpdateThroughChainers(benchmark::State& state) {
  Scene scene;
  auto moves = MakeMoves(scene);
  std::vector<std::unique_ptr<CTweenChainer>> chainers;
  chainers.reserve(kTweens);
  for (auto& move : moves) {
    chainers.push_back(std::make_unique<CTweenChainer>());
    chainers.back()->Add(move.get());
  }
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t i = 0; i < chainers.size(); ++i) {
      chainers[i]->Stop();
      scene.nodes[i]->rect().anchoredPosition = StartOf(i);
      chainers[i]->PlayExistingTween("tw_move");
    }
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame)
      for (auto& chainer : chainers) benchmark::DoNotOptimize(chainer->Update(kDt));
  }
  state.SetItemsProcessed(state.iterations() * kFrames * kTweens);
  state.counters["per_update"] =
      benchmark::Counter(static_cast<double>(kFrames) * kTweens,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MoveTweenUpdateThroughChainers)->Unit(benchmark::kMillisecond);

void BM_PlayAndCompleteThroughChainers(benchmark::State& state) {
  Scene scene;
  std::vector<std::unique_ptr<CTweenScale>> pops;
  std::vector<std::unique_ptr<CTweenChainer>> chainers;
  pops.reserve(kTweens);
  chainers.reserve(kTweens);
  for (engine::Node* node : scene.nodes) {
    pops.push_back(std::make_unique<CTweenScale>("tw_pop", node, engine::Vec2(1.2f, 1.2f), 0.05f, 0.0f,
                                                 Easing::OutBack, TargetType::UiRect));
    chainers.push_back(std::make_unique<CTweenChainer>());
    chainers.back()->Add(pops.back().get());
  }
  long completed = 0;
  int framesPerRound = 0;
  for (auto _ : state) {
    long before = completed;
    for (auto& chainer : chainers) chainer->PlayExistingTween("tw_pop", [&completed] { ++completed; });
    int frames = 0;
    bool any = true;
    while (any) {
      any = false;
      for (auto& chainer : chainers) any |= chainer->Update(kDt);
      ++frames;
    }
    framesPerRound = frames;
    if (completed - before != kTweens) {
      state.SkipWithError("not every group completed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
  state.counters["per_tween"] =
      benchmark::Counter(static_cast<double>(kTweens),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["frames"] = framesPerRound;
}
BENCHMARK(BM_PlayAndCompleteThroughChainers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
