// Scene loading: a generated scene of 2,000 nodes (four levels), four behaviours on every node, each
// with several fields and references. Measured: SceneLoader::BuildSceneText (parse, build, read fields,
// resolve references) plus awakening the tree. Target: at most 20 ms per load.
//
// BM_SceneLoadPrefabs builds the same tree with every leaf a prefab instance with an override, which
// is how real scenes hold repeated objects (the prefab file is parsed once per loader).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/scene_loader.h"
#include "engine/type_registry.h"
#include "engine/world.h"
#include "scratch_folder.h"

namespace {

using engine::Fields;

// Generates a JSON scene in memory and times turning it into an awakened tree, once as plain nodes
// and once with prefab leaves. MakeScene writes the nodes recursively, Behaviours fills in their
// components, and the four reflected classes receive the values. RunLoad registers those classes
// and writes the prefab file before the first load, then builds, awakens, counts and clears the
// tree in each iteration. The keys in the Reflect methods are the ones Behaviours writes, so the
// two must change together.
enum class BenchAlign { Left = 0, Center = 1, Right = 2 };
constexpr engine::EnumEntry kBenchAlignNames[] = {{"Left", 0}, {"Center", 1}, {"Right", 2}};
// The unnamed argument only selects the overload by its type. The span views a table of static
// lifetime, so it stays valid after the return.
std::span<const engine::EnumEntry> EnumEntriesOf(BenchAlign) {
  return kBenchAlignNames;
}

class BenchSprite final : public engine::Behaviour {
  QF_BEHAVIOUR(BenchSprite)

 public:
  std::string sprite;
  engine::Color color;
  bool catchesTouches = true;
  engine::Vec2 nativeSize;
  void Reflect(Fields& f) override {
    f.Field("sprite", sprite);
    f.Field("color", color);
    f.Field("catchesTouches", catchesTouches);
    f.Field("nativeSize", nativeSize);
  }

 protected:
  // The other three bench types do not override Awake, so awakening costs one increment per node
  // in the bench's own code.
  void Awake() override { awakeCount += 1; }
  int awakeCount = 0;
};

class BenchLabel final : public engine::Behaviour {
  QF_BEHAVIOUR(BenchLabel)

 public:
  std::string text;
  int32_t fontSize = 24;
  // Written as a number array, while BenchSprite's colour is a hex string, so a load reads both
  // forms.
  engine::Color color;
  // Odd node numbers write Center and even ones Right, so a loaded label does not keep this
  // default.
  BenchAlign align = BenchAlign::Left;
  void Reflect(Fields& f) override {
    f.Field("text", text);
    f.Field("fontSize", fontSize);
    f.Field("color", color);
    f.Field("align", align);
  }
};

class BenchGroup final : public engine::Behaviour {
  QF_BEHAVIOUR(BenchGroup)

 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksTouches = true;
  void Reflect(Fields& f) override {
    f.Field("alpha", alpha);
    f.Field("interactable", interactable);
    f.Field("blocksTouches", blocksTouches);
  }
};

class BenchLink final : public engine::Behaviour {
  QF_BEHAVIOUR(BenchLink)

 public:
  // In the plain tree this points at the parent node, or at the Canvas itself for the root;
  // `sprite` points at the BenchSprite on the link's own node.
  engine::NodeRef target;
  engine::Ref<BenchSprite> sprite;
  float weight = 0.0f;
  std::vector<int32_t> ids;
  void Reflect(Fields& f) override {
    f.Field("target", target);
    f.Field("sprite", sprite);
    f.Field("weight", weight);
    f.Field("ids", ids);
  }
};

void RegisterBenchTypes() {
  auto& r = engine::TypeRegistry::Global();
  r.Register<BenchSprite>();
  r.Register<BenchLabel>();
  r.Register<BenchGroup>();
  r.Register<BenchLink>();
}

constexpr int kNodes = 2000;
// Indexed by the parent's level. Uncapped this would give 1 + 8 + 64 + 1984 = 2057 nodes. Filled
// depth first, the cap falls in the eighth panel, whose seventh section gets 6 leaves and is its
// last.
constexpr int kFanout[] = {8, 8, 31};  // Canvas -> 8 panels -> 64 sections -> leaves, capped at kNodes

// `n` varies the values from node to node: 7 gives sprite s7, catchesTouches true, font size 27,
// Center and ids [1, 2, 7].
std::string Behaviours(const std::string& path, const std::string& linkTarget, int n) {
  const std::string i = std::to_string(n);
  return R"([ { "type": "BenchSprite", "sprite": "sprites/bench/s)" + std::to_string(n % 17) +
         R"(", "color": "#ffcc88", "catchesTouches": )" + (n % 3 ? "true" : "false") +
         R"(, "nativeSize": [64, 48] },
      { "type": "BenchLabel", "text": "label )" +
         i + R"(", "fontSize": )" + std::to_string(20 + n % 30) +
         R"(, "color": [0.1, 0.2, 0.3, 1], "align": ")" + (n % 2 ? "Center" : "Right") + R"(" },
      { "type": "BenchGroup", "alpha": 0.75, "interactable": true, "blocksTouches": false },
      { "type": "BenchLink", "target": "@)" +
         linkTarget + R"(", "sprite": "@)" + path + R"(:BenchSprite", "weight": 1.5, "ids": [1, 2, )" + i +
         "] } ]";
}

// A plain tree, or (with `prefabLeaves`) leaves that instance prefabs/bench_leaf with an override.
std::string MakeScene(bool prefabLeaves) {
  std::string out = R"({ "nodes": [ )";
  int count = 0;
  struct Gen {
    std::string& out;
    // A reference, so the whole recursion shares one running total and the cap holds across all
    // branches.
    int& count;
    bool prefabLeaves;
    void Node(const std::string& name, const std::string& parentPath, int level, int index) {
      const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
      ++count;
      // The empty override node is the prefab's root, where its BenchLink sits. Only target and
      // weight are replaced; the link's sprite and ids come from the prefab file.
      if (level == 3 && prefabLeaves) {
        out += R"({ "prefab": "prefabs/bench_leaf", "name": ")" + name + R"(", "rect": { "pos": [)" +
               std::to_string(index * 3) +
               R"(, 5] }, "overrides": [ { "node": "", "type": "BenchLink", "fields": { "target": "@)" +
               parentPath + R"(", "weight": )" + std::to_string(index) + " } } ] }";
        return;
      }
      out += R"({ "name": ")" + name + R"(", "rect": { "pos": [)" + std::to_string(index * 3) + ", " +
             std::to_string(-index) + R"(], "size": [120, 40], "anchorMin": [0, 0], "anchorMax": [1, 1] },
             "behaviours": )" +
             Behaviours(path, parentPath.empty() ? path : parentPath, count);
      if (level < 3) {
        out += R"(, "children": [ )";
        // The cap is tested before the comma is written, so stopping early leaves no trailing
        // comma in the array.
        for (int c = 0; c < kFanout[level] && count < kNodes; ++c) {
          if (c) out += ", ";
          Node((level == 0   ? "Panel"
                : level == 1 ? "Section"
                             : "Leaf") +
                   std::to_string(c),
               path, level + 1, c);
        }
        out += " ]";
      }
      out += " }";
    }
  } gen{out, count, prefabLeaves};
  gen.Node("Canvas", "", 0, 0);
  out += " ] }";
  return out;
}

void RunLoad(benchmark::State& state, bool prefabLeaves) {
  RegisterBenchTypes();
  engine::Log::SetPrintInfo(false);
  const bench::ScratchFolder scratch{"quenfold-scene-load-bench"};
  const std::filesystem::path dir = scratch.path();
  std::filesystem::create_directories(dir / "prefabs");
  {
    // The enclosing block closes the stream, so the file is fully written before the loader can
    // read it.
    std::ofstream prefab(dir / "prefabs" / "bench_leaf.json", std::ios::trunc);
    prefab << R"({ "root": { "name": "Leaf", "rect": { "size": [120, 40] }, "behaviours": )"
           << Behaviours("", "", 7) << " } }";
  }
  // Inside the prefab a path starts below its root: "@:BenchSprite" is the root's own sprite.
  const std::string text = MakeScene(prefabLeaves);
  engine::Resources resources(dir.string(), "");
  engine::World world;
  // Kept across iterations, so only the first load pays for parsing the prefab file.
  engine::SceneLoader loader(world, resources);
  size_t nodes = 0;
  for (auto _ : state) {
    std::vector<engine::Node*> roots;
    if (!loader.BuildSceneText(text, "scenes/bench.json", roots)) {
      // After SkipWithError the loop must be left at once, hence the break.
      state.SkipWithError(loader.errors().empty() ? "build failed" : loader.errors().front().c_str());
      break;
    }
    for (engine::Node* root : roots) world.AwakeTree(root);
    // Counting and tearing down the tree stay out of the measured time.
    state.PauseTiming();
    nodes = 0;
    // Walks the built tree with an explicit stack, so the counter shows what the loader really
    // made and not just kNodes.
    std::vector<const engine::Node*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
      const engine::Node* n = stack.back();
      stack.pop_back();
      ++nodes;
      for (const auto& c : n->children()) stack.push_back(c.get());
    }
    // Empties the world so that the next load does not add to this one's tree.
    world.Clear();
    state.ResumeTiming();
  }
  state.counters["nodes"] = static_cast<double>(nodes);
  // Counts the scene text only, not the prefab file.
  state.counters["json_kb"] = static_cast<double>(text.size()) / 1024.0;
}

void BM_SceneLoad(benchmark::State& state) {
  RunLoad(state, false);
}
void BM_SceneLoadPrefabs(benchmark::State& state) {
  RunLoad(state, true);
}

BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneLoadPrefabs)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
