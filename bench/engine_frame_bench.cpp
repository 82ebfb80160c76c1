// The engine's own frame with nothing happening: World::Update over a tree of OBJECTS nodes, each
// with one behaviour whose Update only counts, spread over a canvas of groups of 50 nodes (three
// levels deep, as scene objects sit). Measures the update walk itself (the update order, each
// behaviour's checks and the virtual call), not drawing or pretend-play logic.
//
// BM_IdleWorldUpdate/OBJECTS: target linear in the number of behaviours, at most 0.3 ms at 10,000.
// BM_WorldUpdateAfterTreeChange/OBJECTS: the same frame after one node was switched off and on
// again, so the update order is collected again (the cost of a frame in which the tree changed).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/behaviour.h"
#include "engine/node.h"
#include "engine/world.h"

namespace {

class CountingBehaviour final : public engine::Behaviour {
 public:
  std::string_view TypeName() const override { return "CountingBehaviour"; }
  void Update(float) override { ++updates; }
  long updates = 0;
};

struct IdleTree {
  explicit IdleTree(int objects) {
    engine::Node* canvas = world.CreateRoot("Canvas");
    engine::Node* group = nullptr;
    for (int i = 0; i < objects; ++i) {
      if (i % 50 == 0) group = canvas->AddChild("Group" + std::to_string(i / 50));
      engine::Node* object = group->AddChild("Object" + std::to_string(i));
      last = object->AddBehaviour<CountingBehaviour>();
    }
    world.Update(1.0f / 60.0f);  // starts every behaviour
  }
  engine::World world;
  CountingBehaviour* last = nullptr;
};

void BM_IdleWorldUpdate(benchmark::State& state) {
  IdleTree tree(static_cast<int>(state.range(0)));
  for (auto _ : state) tree.world.Update(1.0f / 60.0f);
  if (tree.last->updates < static_cast<long>(state.iterations()))
    state.SkipWithError("a behaviour was not updated");
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleWorldUpdate)->Arg(100)->Arg(1000)->Arg(10000)->Arg(16000)->Unit(benchmark::kMicrosecond);

void BM_WorldUpdateAfterTreeChange(benchmark::State& state) {
  IdleTree tree(static_cast<int>(state.range(0)));
  engine::Node* node = tree.last->node();
  for (auto _ : state) {
    node->SetActive(false);
    node->SetActive(true);
    tree.world.Update(1.0f / 60.0f);
  }
}
BENCHMARK(BM_WorldUpdateAfterTreeChange)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
