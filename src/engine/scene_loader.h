#pragma once
// Builds node trees from scene and prefab files (JSON). A file that has an unknown type, an unknown
// field, a wrong value type or an unresolved reference builds nothing: every error names the file,
// the node path and the field, and the load is refused.
//
// Scene file:   { "nodes": [ NODE, ... ] }
// Prefab file:  { "root": NODE }
// NODE:  { "name": "Sponge", "active": true,
//          "rect": { "pos": [x, y], "size": [w, h], "anchorMin": [..], "anchorMax": [..],
//                    "pivot": [..], "scale": [x, y(, z)], "rotation": z | [x, y, z] },
//          "behaviours": [ { "type": "Image", FIELD: VALUE, ... }, ... ],
//          "children": [ NODE, ... ] }
//   or a prefab instance:
//        { "prefab": "prefabs/engine", "name": "...", "active": .., "rect": { .. },
//          "overrides": [ { "node": "Child/Path", "active": .., "rect": { .. } },
//                         { "node": "", "type": "Image", "index": 0, "fields": { .. } } ] }
//   An instance's name, active flag and rect replace those of the prefab's root (rect keys one by
//   one). An override picks a node by its path below the instance root ("" is the root itself) and
//   sets its active flag, rect keys and/or the fields of one of its behaviours: the index-th one of
//   `type` (or of a type derived from it). Each behaviour may be overridden once per instance.
// References are "@path" or "@path:Type". In a scene file the path starts at a top node ("@Canvas/Main");
// in a prefab file it starts below the prefab's root ("@Audio" is the root's child Audio, "@" the root).
// References written in a prefab are resolved when its instance is complete; references in an
// override belong to the file that writes the override. ":Type" picks the first behaviour on the node
// of that type (or derived from it).
//
// Lifecycle: nothing built here is awoken. Nodes are built detached from the world, references are
// resolved after the whole tree exists, and only a complete, error-free tree is handed over.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;
class Resources;
class World;

struct SceneLoaderLimits {
  size_t maxFileBytes = 8 * 1024 * 1024;
  size_t maxJsonDepth = 256;   // JSON nesting of one file
  size_t maxNodeDepth = 100;   // node levels below the scene root, prefab instances included
  size_t maxNodes = 100000;    // nodes built by one call, prefab instances included
  size_t maxPrefabDepth = 16;  // prefabs instanced inside prefabs
  size_t maxErrors = 50;       // errors kept per call (the build stops after that many)
};

class SceneLoader {
 public:
  SceneLoader(World& world, const Resources& resources);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  void SetLimits(const SceneLoaderLimits& limits) { m_limits = limits; }
  const SceneLoaderLimits& limits() const { return m_limits; }

  // Builds the scene file at resource path `scenePath` ("scenes/bath") as new roots of the world.
  // On success the new roots are appended to `roots` and are not yet awoken. On failure nothing is
  // added, and errors() lists every problem.
  bool BuildScene(std::string_view scenePath, std::vector<Node*>& roots);
  // Builds scene text directly (tests, tools); `fileLabel` names it in errors.
  bool BuildSceneText(std::string_view text, std::string_view fileLabel, std::vector<Node*>& roots);
  // The same, but the roots stay outside the world (the caller adopts them with World::AdoptRoot);
  // the scene manager builds a new scene this way before it destroys the current one.
  bool BuildSceneDetached(std::string_view scenePath, std::vector<std::unique_ptr<Node>>& roots);
  bool BuildSceneTextDetached(std::string_view text, std::string_view fileLabel,
                              std::vector<std::unique_ptr<Node>>& roots);
  // Builds one prefab under `parent` (null: as a root); null on failure (errors logged). Not awoken.
  Node* BuildPrefab(std::string_view prefabPath, Node* parent);

  const std::vector<std::string>& errors() const { return m_errors; }

 private:
  struct PrefabFile;
  class Build;
  friend class Build;
  // The parsed prefab file (parsed once per loader), or null when it is missing; `error` is set
  // when it cannot be read or parsed.
  const PrefabFile* Prefab(std::string_view prefabPath);

  World& m_world;
  const Resources& m_resources;
  SceneLoaderLimits m_limits;
  std::vector<std::string> m_errors;
  std::unordered_map<std::string, std::unique_ptr<PrefabFile>> m_prefabs;
};

}  // namespace engine
