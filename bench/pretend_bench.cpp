// Event routing and the scene lifecycle of a pretend-play scene of 1,000 objects, each with four
// active components holding two filters each (Global filters, Match on sender and event ids, every id
// distinct) and a third filter on its second component that every object shares, played headless
// with the engine prefab, the persistence system and the scene-state persister. Every object is
// saveable.
//
// BM_SceneStart: the game controller's init and start (controllers built, objects set up, woken,
// registered and initialised, saved records loaded, objects and controllers started). Target: at
// most 30 ms.
// BM_SceneLoad: for comparison, the whole scene load: the scene file parsed, the tree built and
// awoken, then the start above.
// BM_IdleFrame: one engine frame in which nothing happens (every behaviour with an Update of its own
// updated, the game controller's controllers and objects included; behaviours keeping the default
// Update, which does nothing, have left the update order after their first frame). Target: at most
// 0.3 ms.
// The steady-state benchmarks also report heap allocations per iteration ("allocs"), expected 0.
// BM_IdleFrameTenThousandObjects: the same idle frame in a scene of 10,000 such objects with one
// component each (20,000 pretend behaviours). Target: at most 0.3 ms.
// BM_IdleSceneControllerUpdate: for comparison, the game controller's part of that frame alone.
// BM_UnmatchedBroadcastCallsNoComponent: one event that no filter matches. The router's index finds
// that no component can take it, so no component is called at all: this measures the index lookup
// and the broadcast's bookkeeping, not a walk over the objects. Target: at most 40 us.
// BM_BroadcastEveryObjectMatches: one event that a filter of every object matches, so each of the
// 999 objects other than its sender is handed it and one of its components reacts (counted, no
// further event).
// BM_BroadcastWithTenReactions: one event that ten objects react to, each by sending one further
// event (which nobody takes). Target: at most 60 us. Checks that exactly ten reactions happened.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "core/scene_starter.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"
#include "pretend/core/ptd_component_active.h"
#include "pretend/core/ptd_game_controller.h"
#include "pretend/core/ptd_object.h"
#include "pretend_play_content.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

using namespace vantrel::pretend;

constexpr int kObjects = 1000;
// The large scene: ten times the objects, one component each (its file stays under the scene
// loader's size limit).
constexpr int kLargeObjects = 10000;
constexpr int kLargeComponents = 1;
constexpr int kComponents = 4;
constexpr int kReactors = 10;

// Reacts to the first of its filters that matches by sending m_reaction (when it has one).
class BenchReactor : public PtdComponentActive {
  QF_BEHAVIOUR(BenchReactor)

 public:
  void Reflect(engine::Fields& f) override {
    PtdComponentActive::Reflect(f);
    f.Field("m_filters", m_filters);
    f.Field("m_reaction", m_reaction);
  }
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override {
    for (const BaseReceiverEv& f : m_filters) {
      if (!f.Matches(ev, scope, false)) continue;
      ++reactions;
      if (m_reaction.IsSendable()) BroadcastEvent(m_reaction);
      return true;
    }
    return false;
  }

  std::vector<BaseReceiverEv> m_filters;
  BaseSenderEv m_reaction;
  static inline long reactions = 0;
};

std::string Pad(int i) {
  std::string s = std::to_string(i);
  return std::string(4 - s.size(), '0') + s;
}

std::string FilterJson(const std::string& sender, const std::string& eventId) {
  return R"({"m_type":"Global","m_eventId":")" + eventId + R"(","m_compareEvType":"Match","m_senderId":")" +
         sender + R"(","m_compareSenderType":"Match"})";
}

std::string SceneJson(int objectCount, int componentCount) {
  std::string objects;
  for (int i = 0; i < objectCount; ++i) {
    if (i) objects += ",";
    objects += R"({"name":"Obj)" + Pad(i) + R"(","rect":{"pos":[)" + std::to_string(i % 40 * 15 - 300) + "," +
               std::to_string(i / 40 * 40 - 500) +
               R"(],"size":[60,60]},"behaviours":[{"type":"PtdObject","m_isSaveable":true})";
    for (int c = 0; c < componentCount; ++c) {
      const std::string id = Pad(i) + "_" + std::to_string(c);
      std::string first = FilterJson("sender_" + Pad(i), "ev_react_" + id + "_a");
      std::string reaction;
      if (c == 0 && i % (objectCount / kReactors) == 0) {
        first = FilterJson("bench", "ev_hit");
        reaction =
            R"(,"m_reaction":{"m_senderId":"obj)" + Pad(i) + R"(","m_eventId":"ev_after_)" + Pad(i) + R"("})";
      }
      const std::string shared = c == 1 ? "," + FilterJson("bench", "ev_every") : std::string();
      objects += R"(,{"type":"BenchReactor","m_filters":[)" + first + "," +
                 FilterJson("sender_" + Pad(i), "ev_react_" + id + "_b") + shared + "]" + reaction + "}";
    }
    objects += "]}";
  }
  return bench::PretendSceneJson("bench", objects);
}

// The application with the bench scene of `objectCount` objects loaded and started, shared by every
// benchmark of that size.
struct BenchScene {
  const int objectCount;
  const int componentCount;
  bench::ScratchFolder scratch{"quenfold-pretend-bench"};
  fs::path content = scratch.path() / "content";
  fs::path data = scratch.path() / "data";
  platform::headless::HeadlessBackend backend;
  std::unique_ptr<engine::App> app;
  PtdGameController* controller = nullptr;
  vantrel::SceneStarter* starter = nullptr;

  BenchScene(int objects, int components) : objectCount(objects), componentCount(components) {
    engine::Log::SetPrintInfo(false);
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    bench::RegisterPretendPlayTypes(registry);
    registry.Register<BenchReactor>();
    bench::WritePretendPlayContent(content, "bench");
    bench::WriteFile(content / "scenes/bench.json", SceneJson(objectCount, componentCount));
    engine::AppConfig config;
    config.contentDir = content.string();
    config.dataDir = data.string();
    app = std::make_unique<engine::App>(config, backend.Backends());
    Load();
    // Leave through the controller once so every object has a saved record to load from now on.
    controller->Save();
  }
  ~BenchScene() { app.reset(); }
  void Load() {
    if (!app->scenes().LoadSceneNow("bench")) std::abort();
    controller = app->world().FindRoot("GameController")->GetBehaviour<PtdGameController>();
    starter = app->world().FindRoot("SceneStarter")->GetBehaviour<vantrel::SceneStarter>();
    if (!controller || controller->Objects().size() != static_cast<size_t>(objectCount)) std::abort();
    app->RunFrame();
  }
};

BenchScene& Scene() {
  static BenchScene scene(kObjects, kComponents);
  return scene;
}

BenchScene& LargeScene() {
  static BenchScene scene(kLargeObjects, kLargeComponents);
  return scene;
}

void BM_SceneStart(benchmark::State& state) {
  BenchScene& s = Scene();
  for (auto _ : state) {
    s.controller->InitSceneController(*s.starter);
    s.controller->StartSceneController(*s.starter);
  }
  if (s.controller->Objects().size() != kObjects) state.SkipWithError("objects missing");
}
BENCHMARK(BM_SceneStart)->Unit(benchmark::kMillisecond);

void BM_SceneLoad(benchmark::State& state) {
  BenchScene& s = Scene();
  for (auto _ : state) s.Load();
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

void BM_IdleFrame(benchmark::State& state) {
  BenchScene& s = Scene();
  bench::AllocationCounter allocations{state};
  for (auto _ : state) s.app->RunFrame();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleFrameTenThousandObjects(benchmark::State& state) {
  BenchScene& s = LargeScene();
  bench::AllocationCounter allocations{state};
  for (auto _ : state) s.app->RunFrame();
}
BENCHMARK(BM_IdleFrameTenThousandObjects)->Unit(benchmark::kMicrosecond);

void BM_IdleSceneControllerUpdate(benchmark::State& state) {
  BenchScene& s = Scene();
  bench::AllocationCounter allocations{state};
  for (auto _ : state) s.controller->UpdateSceneController(1.0f / 60.0f);
}
BENCHMARK(BM_IdleSceneControllerUpdate)->Unit(benchmark::kMicrosecond);

void BM_UnmatchedBroadcastCallsNoComponent(benchmark::State& state) {
  BenchScene& s = Scene();
  bench::AllocationCounter allocations{state};
  PtdObject* sender = s.controller->Objects()[kObjects / 2 + 1];  // not a reacting object
  const BaseSenderEv ev("sender_9999", "ev_react_9999_0_a");
  const long before = BenchReactor::reactions;
  for (auto _ : state) s.controller->BroadcastEvent(sender, ev);
  if (BenchReactor::reactions != before) state.SkipWithError("something reacted");
}
BENCHMARK(BM_UnmatchedBroadcastCallsNoComponent)->Unit(benchmark::kMicrosecond);

void BM_BroadcastEveryObjectMatches(benchmark::State& state) {
  BenchScene& s = Scene();
  bench::AllocationCounter allocations{state};
  PtdObject* sender = s.controller->Objects()[kObjects / 2 + 1];
  const BaseSenderEv ev("bench", "ev_every");
  long rounds = 0;
  const long before = BenchReactor::reactions;
  for (auto _ : state) {
    s.controller->BroadcastEvent(sender, ev);
    ++rounds;
  }
  if (BenchReactor::reactions - before != rounds * (kObjects - 1))  // the sender is not sent its own event
    state.SkipWithError(("not every object reacted: " + std::to_string(BenchReactor::reactions - before) +
                         " reactions in " + std::to_string(rounds) + " rounds")
                            .c_str());
}
BENCHMARK(BM_BroadcastEveryObjectMatches)->Unit(benchmark::kMicrosecond);

void BM_BroadcastWithTenReactions(benchmark::State& state) {
  BenchScene& s = Scene();
  bench::AllocationCounter allocations{state};
  PtdObject* sender = s.controller->Objects()[kObjects / 2 + 1];  // not a reacting object
  const BaseSenderEv ev("bench", "ev_hit");
  long rounds = 0;
  const long before = BenchReactor::reactions;
  for (auto _ : state) {
    s.controller->BroadcastEvent(sender, ev);
    ++rounds;
  }
  if (BenchReactor::reactions - before != rounds * kReactors)
    state.SkipWithError("wrong number of reactions");
}
BENCHMARK(BM_BroadcastWithTenReactions)->Unit(benchmark::kMicrosecond);

// For comparison: the unmatched event routed without the router's index, every component asked.
void BM_UnmatchedBroadcastAskingEveryComponent(benchmark::State& state) {
  BenchScene& s = Scene();
  PtdObject* sender = s.controller->Objects()[kObjects / 2 + 1];
  const BaseSenderEv ev("sender_9999", "ev_react_9999_0_a");
  for (auto _ : state) s.controller->BroadcastEventToAll(sender, ev);
}
BENCHMARK(BM_UnmatchedBroadcastAskingEveryComponent)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
