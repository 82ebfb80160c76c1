// Fuzzes scene files: arbitrary bytes are built as a scene over the real content folder (so prefab
// references reach the game's real prefabs) with the engine's and the framework's types registered.
// A file is either built or refused with errors listed; either way nothing is left in the world and
// no limit is passed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/core_types.h"
#include "engine/engine_types.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/scene_loader.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Node count of a tree, its root included.
size_t CountNodes(const engine::Node& node) {
  size_t n = 1;
  for (const auto& child : node.children()) n += CountNodes(*child);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const bool registered = [] {
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    vantrel::RegisterCoreTypes(engine::TypeRegistry::Global());
    return true;
  }();
  static const engine::Resources resources(QUENFOLD_CONTENT_DIR, "");
  (void)registered;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  engine::LogCapture capture;
  engine::World world;
  engine::SceneLoader loader(world, resources);
  std::vector<std::unique_ptr<engine::Node>> roots;
  const bool built = loader.BuildSceneTextDetached(text, "fuzz.json", roots);
  Check(built || !loader.errors().empty());
  Check(built || roots.empty());
  Check(loader.errors().size() <= loader.limits().maxErrors + 1);
  size_t nodes = 0;
  for (const auto& root : roots) nodes += CountNodes(*root);
  Check(nodes <= loader.limits().maxNodes + roots.size());
  return 0;
}
