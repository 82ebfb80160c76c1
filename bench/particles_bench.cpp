// The per-frame cost of picture particles in a pretend-play scene, played headless: one looping
// controller of each kind (40 confetti, 30 dust puffs, 40 splashes, 30 spreading pieces, 30
// twinkles) and a ring of 12, all started and running (170 + 12 particles, far more than any scene
// shows at once).
//
// BM_ParticleUpdates: the controllers' own updates for one frame (every particle moved, faded and
// timed). The game's busiest scene frame must stay at most 0.5 ms as a whole, so this should be a
// small part of that.
// BM_ParticleSceneFrame: one whole engine frame of that scene (every behaviour updated, the game
// controller with its objects included; no drawing).
// Both report heap allocations per iteration ("allocs"), expected 0: particles, their timers and
// their tweens are made at set-up and only reused afterwards.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "audio/audio_types.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"
#include "pretend/components/circular_particles.h"
#include "pretend/components/effect_types.h"
#include "pretend/components/particles.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_game_controller.h"
#include "pretend/core/ptd_object.h"
#include "pretend_play_content.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace vantrel::pretend;

constexpr float kDt = 1.0f / 60.0f;

std::string Emitter(const std::string& name, const std::string& type, const std::string& kind, int total,
                    const std::string& events) {
  return R"({"name":")" + name +
         R"(","rect":{"pos":[0,0],"size":[640,1136]},"behaviours":[{"type":"PtdObject"},
    {"type":")" +
         type + R"(","m_total":)" + std::to_string(total) + kind + R"(,"m_sprites":["sprites/dot"],
     "m_template":"@Canvas/Main/Objects/)" +
         name + R"(/Template",)" + events + R"(}],
    "children":[{"name":"Template","rect":{"size":[20,20]},"behaviours":[{"type":"Image"}]}]})";
}

std::string SceneJson() {
  const std::string go = R"({"m_type":"Global","m_senderId":"bench","m_eventId":"ev_go"})";
  const std::string linear = R"("m_onStartParticleEv":)" + go;
  std::string objects;
  const struct {
    const char* kind;
    int total;
  } kinds[] = {{"Confetti", 40}, {"Dust", 30}, {"Splash", 40}, {"Spread", 30}, {"Twinkle", 30}};
  for (const auto& k : kinds)
    objects += Emitter(std::string("Fx") + k.kind, "PtdParticleController",
                       std::string(R"(,"m_isLoop":true,"m_type":")") + k.kind + "\"", k.total, linear) +
               ",";
  objects +=
      Emitter("Ring", "PtdCircularParticleController", "", 12, R"("m_onStartParticleEv":[)" + go + "]");
  return bench::PretendSceneJson("bench", objects, R"({"name":"Sender","behaviours":[{"type":"PtdObject"}]},
       )");
}

struct BenchScene {
  bench::ScratchFolder scratch{"quenfold-particles-bench"};
  fs::path content = scratch.path() / "content";
  fs::path data = scratch.path() / "data";
  platform::headless::HeadlessBackend backend;
  std::unique_ptr<engine::App> app;
  std::vector<PtdParticleController*> controllers;
  PtdCircularParticleController* ring = nullptr;

  BenchScene() {
    engine::Log::SetPrintInfo(false);
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    bench::RegisterPretendPlayTypes(registry);
    vantrel::RegisterAudioTypes(registry);
    RegisterPretendEffectTypes(registry);
    bench::WritePretendPlayContent(content, "bench");
    bench::WriteFile(content / "sprites/dot.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"></svg>)");
    bench::WriteFile(content / "scenes/bench.json", SceneJson());
    engine::AppConfig config;
    config.contentDir = content.string();
    config.dataDir = data.string();
    app = std::make_unique<engine::App>(config, backend.Backends());
    if (!app->scenes().LoadSceneNow("bench")) std::abort();
    app->RunFrame();
    auto* controller = app->world().FindRoot("GameController")->GetBehaviour<PtdGameController>();
    engine::Node* objects = app->world().FindPath("Canvas/Main/Objects");
    for (const auto& child : objects->children())
      if (auto* c = child->GetBehaviour<PtdParticleController>()) controllers.push_back(c);
    ring = objects->FindChild("Ring")->GetBehaviour<PtdCircularParticleController>();
    controller->BroadcastEvent(app->world().FindPath("Canvas/Main/Sender")->GetBehaviour<PtdObject>(),
                               BaseSenderEv("bench", "ev_go"));
    if (controllers.size() != 5 || !ring->IsAnimated()) std::abort();
    for (PtdParticleController* c : controllers)
      if (!c->IsAnimated() || c->GetParticles().empty()) std::abort();
    // Past every show delay and into the rounds that follow, so the frames measured are typical.
    for (int i = 0; i < 300; ++i) app->RunFrame();
  }
  ~BenchScene() { app.reset(); }
};

BenchScene& Scene() {
  static BenchScene scene;
  return scene;
}

void BM_ParticleUpdates(benchmark::State& state) {
  BenchScene& s = Scene();
  bench::AllocationCounter allocations{state};
  for (auto _ : state) {
    for (PtdParticleController* c : s.controllers) c->UpdateComponent(kDt);
    s.ring->UpdateComponent(kDt);
  }
  for (PtdParticleController* c : s.controllers)
    if (!c->IsAnimated()) state.SkipWithError("a looping controller stopped");
}
BENCHMARK(BM_ParticleUpdates)->Unit(benchmark::kMicrosecond);

void BM_ParticleSceneFrame(benchmark::State& state) {
  BenchScene& s = Scene();
  bench::AllocationCounter allocations{state};
  for (auto _ : state) s.app->RunFrame();
}
BENCHMARK(BM_ParticleSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
