// A crayon drawing over a canvas that holds 2,000 dots, played headless with the engine prefab and the
// persistence system: the canvas is recyclable and every one of its dots is already shown, so each
// frame moves the oldest dot under the crayon's tip.
//
// BM_CrayonDrawingFrameLogic: one frame's logic while the crayon is dragged: the finger's move
// delivered through the engine's pointer dispatch (the drag follows it), then every behaviour updated
// (the game controller's controllers and objects included: the drawing controller finds the canvas
// under the tip, the canvas checks its 2,000 dots for one already at the tip and moves the oldest).
// The draw list is not built. Target: at most 0.3 ms, and no heap allocation ("allocs" 0).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/app.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"
#include "pretend/components/component_types.h"
#include "pretend/components/drawing.h"
#include "pretend_play_content.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDots = 2000;
constexpr float kDt = 1.0f / 60.0f;

std::string SceneJson() {
  return bench::PretendSceneJson("draw", R"(
         {"name":"Paper","rect":{"pos":[0,0],"size":[600,1000]},"behaviours":[{"type":"Image"},{"type":"PtdObject"},
           {"type":"PtdCanvas","m_canvasArea":"@Canvas/Main/Objects/Paper","m_reference":"@Canvas/Main/Objects/Paper/Dot",
            "m_size":[16,16],"m_maxCapacity":)" +
                                             std::to_string(kDots) + R"(,"m_isRecycleable":true}],
          "children":[{"name":"Dot","rect":{"size":[16,16]},"behaviours":[{"type":"Image","catchesTouches":false}]}]},
         {"name":"Crayon","rect":{"pos":[0,0],"size":[40,100]},"behaviours":[{"type":"Image"},{"type":"PtdObject"},
           {"type":"PtdDraggable"},{"type":"PtdDrawer","m_drawArea":"@Canvas/Main/Objects/Crayon/Tip","m_color":[1,0,0,1]}],
          "children":[{"name":"Tip","rect":{"pos":[0,-50],"size":[8,8]}}]})");
}

// The scene with the crayon held and every dot of the canvas drawn.
struct DrawingScene {
  bench::ScratchFolder scratch{"quenfold-drawing-bench"};
  fs::path content = scratch.path() / "content";
  platform::headless::HeadlessBackend backend;
  std::unique_ptr<engine::App> app;
  vantrel::pretend::PtdCanvas* canvas = nullptr;
  engine::Node* tip = nullptr;
  engine::InputFrame frame;
  long step = 0;

  DrawingScene() {
    engine::Log::SetPrintInfo(false);
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    bench::RegisterPretendPlayTypes(registry);
    vantrel::pretend::RegisterPretendComponentTypes(registry);
    bench::WritePretendPlayContent(content, "draw");
    bench::WriteFile(content / "scenes/draw.json", SceneJson());
    engine::AppConfig config;
    config.contentDir = content.string();
    config.dataDir = (scratch.path() / "data").string();
    app = std::make_unique<engine::App>(config, backend.Backends());
    if (!app->scenes().LoadSceneNow("draw")) std::abort();
    app->RunFrame();
    engine::Node* paper = app->world().FindPath("Canvas/Main/Objects/Paper");
    engine::Node* crayon = app->world().FindPath("Canvas/Main/Objects/Crayon");
    canvas = paper ? paper->GetBehaviour<vantrel::pretend::PtdCanvas>() : nullptr;
    tip = app->world().FindPath("Canvas/Main/Objects/Crayon/Tip");
    if (!canvas || !tip || canvas->DotCount() != kDots) std::abort();

    frame.pointers.reserve(4);
    frame.pointers.push_back({0, engine::PointerPhase::Down, crayon->rect().WorldPosition()});
    Deliver();
    // Enough frames to take the crayon and to show every dot once.
    for (int i = 0; i < kDots + 100; ++i) Move();
    for (size_t i = 0; i < canvas->DotCount(); ++i)
      if (!canvas->Dot(i)->node()->activeSelf()) std::abort();
  }
  ~DrawingScene() { app.reset(); }

  void Deliver() {
    app->input().Process(app->world(), frame);
    app->world().Update(kDt);
  }
  // The finger's next place: a slow wandering curve over the paper that never comes back to exactly
  // the same point, so every frame draws.
  void Move() {
    const float k = static_cast<float>(++step);
    frame.pointers[0] = {
        0,
        engine::PointerPhase::Move,
        {320.0f + 250.0f * std::sin(k * 0.0137f), 568.0f + 400.0f * std::sin(k * 0.0071f + 0.3f)}};
    Deliver();
  }
};

void BM_CrayonDrawingFrameLogic(benchmark::State& state) {
  static DrawingScene scene;
  bench::AllocationCounter allocations{state};
  for (auto _ : state) scene.Move();
  // The dot placed last stands under the tip: the frames drew.
  const int last = (scene.canvas->NextIndex() + kDots - 1) % kDots;
  const engine::Vec2 dot = scene.canvas->Dot(static_cast<size_t>(last))->node()->rect().WorldPosition();
  const engine::Vec2 at = scene.tip->rect().WorldPosition();
  if (std::abs(dot.x - at.x) > 0.01f || std::abs(dot.y - at.y) > 0.01f)
    state.SkipWithError("the crayon did not draw");
}
BENCHMARK(BM_CrayonDrawingFrameLogic)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
