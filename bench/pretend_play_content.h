#pragma once
// A content folder for a benchmark's own small scene: a build order of that one scene and the engine
// prefab with the persistence system (holding the pretend-play persister) and the pretend-play
// system. The benchmark writes the scene itself (scenes/<scene>.json) and any art it draws.

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace bench
