// Rect transform queries: what one world-matrix query costs along a chain of nested rects, and a hit
// test over the bath scene played headless on the game's real content.
//
// BM_WorldMatrix/DEPTH: the leaf's WorldMatrix() at the end of a chain of DEPTH rects (the root
// canvas included), each stretched over its parent with insets, turned and scaled a little, so every
// level depends on its parent's size and placement. Target: linear in depth, at most 100 ns at
// depth 16.
// BM_WorldMatrixAfterRootMove/DEPTH: the same query right after the root canvas moved, so every
// level's placement really is new.
// BM_WorldMatrixAfterLeafMove/DEPTH: the same query right after the leaf itself moved (a drag).
// BM_BathHitTest: Input::HitTest at one point of a 9 x 16 grid over the screen per iteration, on the
// bath scene after its first frame (the grid finds objects, checked). BM_BathHitTestAfterCanvasMove:
// the same with the canvas nudged before each hit test, so no placement is known yet.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/world.h"
#include "real_content_game.h"

namespace {

using engine::Node;
using engine::RectTransform;
using engine::Vec2;

struct Chain {
  engine::World world;
  Node* root = nullptr;
  Node* leaf = nullptr;

  explicit Chain(int depth) {
    world.SetScreenSize({450.0f, 800.0f});
    root = world.CreateRoot("Canvas");
    RectTransform& r = root->rect();
    r.anchorMin = r.anchorMax = r.pivot = {0.0f, 0.0f};
    r.sizeDelta = {640.0f, 1136.0f};
    r.localScale = {450.0f / 640.0f, 450.0f / 640.0f, 1.0f};
    leaf = root;
    for (int level = 1; level < depth; ++level) {
      leaf = leaf->AddChild("Level" + std::to_string(level));
      RectTransform& t = leaf->rect();
      t.anchorMin = {0.0f, 0.0f};
      t.anchorMax = {1.0f, 1.0f};
      t.sizeDelta = {-8.0f, -12.0f};
      t.anchoredPosition = {3.0f, -2.0f};
      t.pivot = {0.4f, 0.6f};
      t.localEulerAngles.z = 2.0f;
      t.localScale = {0.99f, 0.98f, 1.0f};
    }
  }
};

void BM_WorldMatrix(benchmark::State& state) {
  Chain c(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(c.leaf->rect().WorldMatrix());
}
BENCHMARK(BM_WorldMatrix)->Arg(2)->Arg(4)->Arg(8)->Arg(16);

// Alternates the moved rect between two places so every query follows a real change.
void WorldMatrixAfterMoving(benchmark::State& state, bool moveRoot) {
  Chain c(static_cast<int>(state.range(0)));
  RectTransform& moved = moveRoot ? c.root->rect() : c.leaf->rect();
  float step = 1.0f;
  for (auto _ : state) {
    moved.anchoredPosition.x += step;
    step = -step;
    benchmark::DoNotOptimize(c.leaf->rect().WorldMatrix());
  }
}
void BM_WorldMatrixAfterRootMove(benchmark::State& state) {
  WorldMatrixAfterMoving(state, true);
}
void BM_WorldMatrixAfterLeafMove(benchmark::State& state) {
  WorldMatrixAfterMoving(state, false);
}
BENCHMARK(BM_WorldMatrixAfterRootMove)->Arg(4)->Arg(8)->Arg(16);
BENCHMARK(BM_WorldMatrixAfterLeafMove)->Arg(4)->Arg(8)->Arg(16);

struct BathScene : bench::HeadlessRealContentGame {
  std::vector<Vec2> grid;

  BathScene() : HeadlessRealContentGame("transform") {
    LoadOrAbort("bath");
    app->RunFrame();
    const Vec2 screen = app->world().screenSize();
    constexpr int kColumns = 9, kRows = 16;
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kColumns; ++col)
        grid.push_back({screen.x * (col + 0.5f) / kColumns, screen.y * (row + 0.5f) / kRows});
  }
  size_t Hits() const {
    size_t hits = 0;
    for (Vec2 p : grid) hits += engine::Input::HitTest(app->world(), p) != nullptr;
    return hits;
  }
};

void BathHitTest(benchmark::State& state, bool moveCanvas) {
  BathScene s;
  const size_t hits = s.Hits();
  Node* canvas = s.app->world().FindRoot("Canvas");
  if (!canvas) return state.SkipWithError("the bath scene has no canvas");
  float step = 0.5f;
  size_t i = 0;
  for (auto _ : state) {
    if (moveCanvas) {
      canvas->rect().anchoredPosition.x += step;
      step = -step;
    }
    benchmark::DoNotOptimize(engine::Input::HitTest(s.app->world(), s.grid[i]));
    if (++i == s.grid.size()) i = 0;
  }
  state.counters["hits_in_grid"] = static_cast<double>(hits);
  if (hits < s.grid.size() / 4) state.SkipWithError("the grid found too few objects to measure");
}
void BM_BathHitTest(benchmark::State& state) {
  BathHitTest(state, false);
}
void BM_BathHitTestAfterCanvasMove(benchmark::State& state) {
  BathHitTest(state, true);
}
BENCHMARK(BM_BathHitTest);
BENCHMARK(BM_BathHitTestAfterCanvasMove);

}  // namespace

BENCHMARK_MAIN();
