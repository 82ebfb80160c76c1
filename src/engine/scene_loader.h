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
// References are "@path" or "@path:Type", the path taken from the scene root (the list of top nodes)
// or, inside a prefab, from the prefab's root node.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;
class Resources;
class World;

class SceneLoader {
 public:
  SceneLoader(World& world, const Resources& resources) : world_(world), resources_(resources) {}

  // Builds the scene file at resource path `scenePath` ("scenes/bath") as new roots of the world.
  // On success the new roots are appended to `roots` and are not yet awoken. On failure nothing is
  // added, and errors() lists every problem.
  bool BuildScene(std::string_view scenePath, std::vector<Node*>& roots);
  // Builds scene text directly (tests, tools); `fileLabel` names it in errors.
  bool BuildSceneText(std::string_view text, std::string_view fileLabel, std::vector<Node*>& roots);
  // Builds one prefab under `parent` (null: as a root); null on failure. Not awoken.
  Node* BuildPrefab(std::string_view prefabPath, Node* parent);

  const std::vector<std::string>& errors() const { return errors_; }

 private:
  World& world_;
  const Resources& resources_;
  std::vector<std::string> errors_;
};

}  // namespace engine
