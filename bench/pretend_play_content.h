#pragma once
// A content folder for a benchmark's own small pretend-play scene: a build order of that one scene
// and the engine prefab with the persistence system (holding the pretend-play persister) and the
// pretend-play system; the scene's frame around the benchmark's objects; and the types every such
// scene needs. The benchmark writes the scene itself (scenes/<scene>.json) and any art it draws.

#include <filesystem>
#include <fstream>
#include <string>

#include "core/core_types.h"
#include "engine/engine_types.h"
#include "engine/type_registry.h"
#include "pretend/core/pretend_core_types.h"
#include "tween/tween_types.h"
#include "ui/ui_types.h"

namespace bench {

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline void WritePretendPlayContent(const std::filesystem::path& content, const std::string& scene) {
  WriteFile(content / "build.json", R"({"scenes":[")" + scene + R"("]})");
  WriteFile(content / "prefabs/engine.json", R"({"root":{"name":"VantrelEngine","behaviours":[
      {"type":"VantrelEngine","m_systemTemplates":["prefabs/systems/persisters","prefabs/systems/ptd"]}]}})");
  WriteFile(content / "prefabs/systems/persisters.json", R"({"root":{"name":"GamePersisters",
      "behaviours":[{"type":"GamePersisters"}],"children":[{"name":"PtdPersister","behaviours":[{"type":"PtdPersister"}]}]}})");
  WriteFile(content / "prefabs/systems/ptd.json",
            R"({"root":{"name":"PtdSystem","behaviours":[{"type":"PtdSystem"}]}})");
}

// The engine's, the framework's (core, tween, ui) and the pretend-play core's types; a benchmark adds
// the components it uses.
inline void RegisterPretendPlayTypes(engine::TypeRegistry& registry) {
  engine::RegisterEngineTypes(registry);
  vantrel::RegisterCoreTypes(registry);
  vantrel::RegisterTweenTypes(registry);
  vantrel::RegisterUiTypes(registry);
  vantrel::pretend::RegisterPretendCoreTypes(registry);
}

// A pretend-play scene: the engine prefab, the scene starter, the game controller of screen
// `screenId` and the reference canvas, with `objects` (comma-separated node JSON) under
// Canvas/Main/Objects and `before` (node JSON, each followed by a comma) under Canvas/Main ahead of
// them.
inline std::string PretendSceneJson(const std::string& screenId, const std::string& objects,
                                    const std::string& before = "") {
  return R"({"nodes":[{"prefab":"prefabs/engine"},
    {"name":"SceneStarter","behaviours":[{"type":"SceneStarter","m_sceneControllerObjs":["@GameController"]}]},
    {"name":"GameController","behaviours":[{"type":"PtdGameController","m_screenId":")" +
         screenId + R"(",
      "m_mainScreen":"@Canvas/Main","m_objectRoot":"@Canvas/Main/Objects","m_layerGroup":"@Canvas/Main/Objects"}]},
    {"name":"Canvas","behaviours":[{"type":"CanvasScaler","referenceResolution":[640,1136],"matchMode":"Expand"}],
     "children":[{"name":"Main","rect":{"anchorMin":[0,0],"anchorMax":[1,1]},"children":[
       )" +
         before + R"({"name":"Objects","rect":{"anchorMin":[0,0],"anchorMax":[1,1]},"children":[)" + objects +
         "]}]}]}]}";
}

}  // namespace bench
