/*
 * Builds node trees from scene and prefab JSON. One Build object carries a whole build: it creates
 * nodes detached from the world, keeps one Scope per file being read, queues the references found
 * in behaviour fields, and binds them once that file's tree is complete. Errors are collected up
 * to a limit instead of stopping at the first, and a single one fails the build, so the world
 * receives a complete tree or nothing. Parsed prefabs are kept in m_prefabs and reused by later
 * builds, while a scene is parsed each time. Building happens between the world's BeginBuild and
 * EndBuild.
 */
#include "engine/scene_loader.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/behaviour.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace engine {

namespace dom = simdjson::dom;

// `root` refers into `doc`, so the two must live together. Scopes also keep views of `label` while
// a build runs.
struct SceneLoader::PrefabFile {
  std::string label;  // "prefabs/engine.json", for messages
  std::string error;  // why it cannot be used (unreadable, malformed); empty when it can
  JsonDocument doc;
  dom::element root;  // the prefab's root NODE, valid when error is empty
};

namespace {

constexpr std::string_view kDefaultNodeName = "Node";

// `out` is a view into the parsed document and must not outlive it.
bool AsString(const dom::element& e, std::string_view& out) {
  return e.get_string().get(out) == simdjson::SUCCESS;
}

// Accepts integers and decimals. The limit lies just under the largest float (about 3.4e38), so
// the cast cannot overflow: 1e39 is refused. `out` is written only on success.
bool AsNumber(const dom::element& e, float& out) {
  double d = 0.0;
  if (!e.is_number() || e.get_double().get(d) != simdjson::SUCCESS) return false;
  if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
  out = static_cast<float>(d);
  return true;
}

// Reads [a, b] or [a, b, c] (when `count` allows it); returns how many numbers were read, 0 on failure.
size_t AsNumbers(const dom::element& e, float* out, size_t minCount, size_t maxCount) {
  dom::array array;
  if (e.get_array().get(array) != simdjson::SUCCESS) return 0;
  // The count is checked before anything is written, so `out` needs room for maxCount numbers at
  // most. A bad item further on leaves the earlier numbers in `out`, so callers read into a
  // scratch array and copy it only on success.
  const size_t n = array.size();
  if (n < minCount || n > maxCount) return 0;
  size_t i = 0;
  for (dom::element item : array)
    if (!AsNumber(item, out[i++])) return 0;
  return n;
}

// "prefabs/ui/button" -> "button": the name an instance shows in messages before its node exists.
std::string_view LastSegment(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// =================================================================================================
// One build: the staged (detached) roots, the references waiting for their targets, and the errors.
// =================================================================================================

class SceneLoader::Build {
 public:
  explicit Build(SceneLoader& loader)
      : m_loader(loader), m_limits(loader.m_limits), m_errors(loader.m_errors) {
    m_report.reportUnknownKeys = true;
    m_report.allowReferences = true;
  }

  std::vector<std::unique_ptr<Node>>& staged() { return m_staged; }
  // One message is enough to fail the build, even if it is only about an unknown key. The list
  // belongs to the loader and must be cleared before a Build starts, or errors of the previous
  // call would fail this one.
  bool failed() const { return !m_errors.empty(); }

  // Checks the top level, builds the listed nodes in order at depth 1, then resolves references.
  // Resolving comes last because a reference may point to a top-level node that stands later in
  // the file.
  void Scene(std::string_view text, std::string_view label) {
    JsonDocument doc;
    std::string parseError;
    if (!doc.Parse(text, JsonLimits{m_limits.maxFileBytes, m_limits.maxJsonDepth}, parseError)) {
      Add(std::string(label) + ": " + parseError);
      return;
    }
    Scope scene;
    scene.file = label;
    scene.isScene = true;
    dom::object top;
    if (doc.root().get_object().get(top) != simdjson::SUCCESS) {
      Add(std::string(label) + ": expected a scene object { \"nodes\": [ ... ] }");
      return;
    }
    dom::array nodes;
    bool hasNodes = false;
    // The nodes are built after this loop, so unknown keys are reported wherever they stand, and
    // the nodes are still checked in the same run.
    for (auto [key, value] : top) {
      if (key == "nodes") {
        hasNodes = true;
        if (value.get_array().get(nodes) != simdjson::SUCCESS) {
          Add(std::string(label) + ": \"nodes\": expected a list of nodes");
          return;
        }
      } else {
        Add(std::string(label) + ": unknown key \"" + std::string(key) + "\"");
      }
    }
    if (!hasNodes) {
      Add(std::string(label) + ": missing \"nodes\"");
      return;
    }
    for (dom::element node : nodes) {
      if (m_abort) break;
      BuildNode(node, nullptr, scene, 1);
    }
    Resolve(scene);
  }

  // A prefab as a staged root, for SceneLoader::BuildPrefab.
  Node* PrefabRoot(std::string_view prefabPath) {
    // Without an outer scope, messages carry no instance suffix; without a parent, the root lands
    // in m_staged.
    return InstantiatePrefab(prefabPath, nullptr, nullptr, LastSegment(prefabPath), 1);
  }

 private:
  // `ref` points into the behaviour that holds the reference. Nothing may resize or destroy the
  // list it sits in before Resolve has run.
  struct PendingRef {
    RefBase* ref;
    std::string path;
    std::string typeName;
    std::string field;
    Node* node;                  // the node whose behaviour holds the reference
    std::string_view behaviour;  // that behaviour's type name
  };

  // The file a piece of the tree comes from: references and node paths in messages are relative to it.
  struct Scope {
    // A view: of the caller's label for a scene, of the cached PrefabFile's label for a prefab.
    // Both outlive the scope.
    std::string_view file;
    bool isScene = false;
    Node* root = nullptr;  // a prefab's root node (the first node built in its scope)
    std::vector<PendingRef> refs;
    // Where this prefab is instanced, for messages.
    Scope* outer = nullptr;
    Node* instanceParent = nullptr;
    std::string_view instanceName;
  };

  // --- messages --------------------------------------------------------------------------------

  void Add(std::string message) {
    // With a limit of 3, the third message gets " (stopped after 3 errors)" appended and raises
    // m_abort; later ones are dropped while the recursion unwinds.
    if (m_errors.size() >= m_limits.maxErrors) {
      m_abort = true;
      return;
    }
    m_errors.push_back(std::move(message));
    if (m_errors.size() == m_limits.maxErrors) {
      m_errors.back() += " (stopped after " + std::to_string(m_limits.maxErrors) + " errors)";
      m_abort = true;
    }
  }

  // "Canvas/Main/Sponge" in a scene; "Root/Child" in a prefab, from the prefab's root.
  static std::string ScopePath(const Node* node, const Scope& scope) {
    if (!node) return {};
    // Before a prefab's root exists, the only node at hand is the one it is being built under, so
    // its full path is used.
    if (scope.isScene || !scope.root) return node->Path();
    std::string path = node->name();
    // Stops at the prefab's own root, so the path starts with that root's name and leaves out the
    // nodes above the instance.
    for (const Node* n = node; n != scope.root && n->parent(); n = n->parent())
      path = n->parent()->name() + "/" + path;
    return path;
  }

  // Names the place of the instance in the file that contains it. A prefab "button" under
  // Canvas/Main gives " (in the instance Canvas/Main/button of FILE)". Only the nearest enclosing
  // file is named; a scene, or a prefab built directly, gets no suffix.
  static std::string InstanceSuffix(const Scope& scope) {
    if (!scope.outer) return {};
    std::string where = ScopePath(scope.instanceParent, *scope.outer);
    if (!where.empty()) where += '/';
    where += scope.instanceName;
    return " (in the instance " + where + " of " + std::string(scope.outer->file) + ")";
  }

  // The message reads "FILE: NODE PATH: what (in the instance ...)"; the node path is left out
  // when `node` is null.
  void Error(const Scope& scope, const Node* node, std::string_view what) {
    std::string message(scope.file);
    message += ": ";
    if (node) {
      message += ScopePath(node, scope);
      message += ": ";
    }
    message += what;
    message += InstanceSuffix(scope);
    Add(std::move(message));
  }

  // An error at a place that has no node yet (an instance that could not be made).
  void ErrorAt(const Scope* scope, const Node* parent, std::string_view name, std::string_view what) {
    // No scope means the prefab was asked for directly through BuildPrefab, so there is no place
    // in a file to name.
    if (!scope) {
      Add(std::string(what));
      return;
    }
    std::string where = ScopePath(parent, *scope);
    if (!where.empty()) where += '/';
    where += name;
    Error(*scope, nullptr, where + ": " + std::string(what));
  }

  // --- nodes -----------------------------------------------------------------------------------

  Node* Create(Node* parent, std::string_view name, Scope& scope) {
    // Counts over the whole build, nodes of nested prefabs included, so many instances of a small
    // prefab reach the limit too. Exactly maxNodes nodes are allowed; the next one aborts the
    // build.
    if (++m_nodeCount > m_limits.maxNodes) {
      if (!m_abort) Error(scope, nullptr, "more than " + std::to_string(m_limits.maxNodes) + " nodes");
      m_abort = true;
      return nullptr;
    }
    Node* node;
    // A child is owned by its parent, a node without a parent by m_staged. Either way the tree
    // stays out of the world's roots until it is adopted.
    if (parent) {
      node = parent->AddChild(std::string(name));
    } else {
      m_staged.push_back(std::make_unique<Node>(&m_loader.m_world, std::string(name)));
      node = m_staged.back().get();
    }
    // The first node of a prefab's scope is its root (also for the prefabs a variant builds on).
    for (Scope* s = &scope; s && !s->isScene && !s->root; s = s->outer) s->root = node;
    return node;
  }

  // Builds one node and, by recursion, everything below it. Mistakes inside a node are recorded
  // and reading goes on, so a returned node does not mean the build succeeded; null means that no
  // node was made here.
  Node* BuildNode(const dom::element& json, Node* parent, Scope& scope, size_t depth) {
    if (m_abort) return nullptr;
    dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS) {
      Error(scope, parent, "expected a node object");
      return nullptr;
    }
    // Also bounds the recursion of this function. An instance's root takes the depth of the
    // instance itself, so nesting adds up across prefab files.
    if (depth > m_limits.maxNodeDepth) {
      Error(scope, parent, "nodes nested deeper than " + std::to_string(m_limits.maxNodeDepth) + " levels");
      m_abort = true;
      return nullptr;
    }
    // This key decides how the object is read: an instance accepts other keys than a plain node,
    // and "behaviours" or "children" are unknown there.
    dom::element prefab;
    if (object.at_key("prefab").get(prefab) == simdjson::SUCCESS)
      return BuildInstance(object, prefab, parent, scope, depth);

    std::string_view name = kDefaultNodeName;
    dom::element nameJson;
    const bool hasName = object.at_key("name").get(nameJson) == simdjson::SUCCESS;
    // A name of the wrong type still gets a node under the default name, so the rest of the object
    // is checked and the error can show a path.
    const bool nameOk = !hasName || AsString(nameJson, name);
    Node* node = Create(parent, nameOk ? name : kDefaultNodeName, scope);
    if (!node) return nullptr;
    if (!nameOk) Error(scope, node, "name: expected a string");

    // Set aside until the loop ends, so the order of keys in the file does not matter: active and
    // rect are applied first, then behaviours, then children.
    dom::element behaviours, children;
    bool hasBehaviours = false, hasChildren = false;
    for (auto [key, value] : object) {
      if (key == "name") continue;
      if (key == "active") {
        ReadActive(value, node, scope);
      } else if (key == "rect") {
        ReadRect(value, node, scope);
      } else if (key == "behaviours") {
        behaviours = value;
        hasBehaviours = true;
      } else if (key == "children") {
        children = value;
        hasChildren = true;
      } else {
        Error(scope, node, "unknown key \"" + std::string(key) + "\"");
      }
    }
    if (hasBehaviours) ReadBehaviours(behaviours, node, scope);
    if (hasChildren) {
      dom::array list;
      if (children.get_array().get(list) != simdjson::SUCCESS) {
        Error(scope, node, "children: expected a list of nodes");
      } else {
        for (dom::element child : list) {
          if (m_abort) break;
          BuildNode(child, node, scope, depth + 1);
        }
      }
    }
    return node;
  }

  void ReadActive(const dom::element& value, Node* node, const Scope& scope) {
    bool active = true;
    // A value of the wrong type leaves the node's state as it was.
    if (value.get_bool().get(active) != simdjson::SUCCESS) {
      Error(scope, node, "active: expected true or false");
      return;
    }
    node->SetActive(active);
  }

  // Writes only the values whose keys are present. Instances and overrides depend on this:
  // whatever they leave out keeps the prefab's value.
  void ReadRect(const dom::element& value, Node* node, const Scope& scope) {
    dom::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS) {
      Error(scope, node, "rect: expected an object");
      return;
    }
    RectTransform& rect = node->rect();
    for (auto [key, item] : object) {
      float v[3] = {0.0f, 0.0f, 0.0f};
      Vec2* target = nullptr;
      if (key == "pos")
        target = &rect.anchoredPosition;
      else if (key == "size")
        target = &rect.sizeDelta;
      else if (key == "anchorMin")
        target = &rect.anchorMin;
      else if (key == "anchorMax")
        target = &rect.anchorMax;
      else if (key == "pivot")
        target = &rect.pivot;

      if (target) {
        if (AsNumbers(item, v, 2, 2) == 0) {
          Error(scope, node, "rect." + std::string(key) + ": expected [x, y]");
        } else {
          *target = Vec2(v[0], v[1]);
        }
      } else if (key == "scale") {
        // Seeded with the current z, which a two-number scale leaves alone: [2, 3] on a rect with
        // z 1 gives (2, 3, 1).
        v[2] = rect.localScale.z;
        if (AsNumbers(item, v, 2, 3) == 0)
          Error(scope, node, "rect.scale: expected [x, y] or [x, y, z]");
        else
          rect.localScale = Vec3(v[0], v[1], v[2]);
      } else if (key == "rotation") {
        // A single number turns the rect about z and keeps x and y, so 45 gives (x, y, 45); a list
        // replaces all three angles.
        if (AsNumber(item, v[2])) {
          rect.localEulerAngles = Vec3(rect.localEulerAngles.x, rect.localEulerAngles.y, v[2]);
        } else if (AsNumbers(item, v, 3, 3) != 0) {
          rect.localEulerAngles = Vec3(v[0], v[1], v[2]);
        } else {
          Error(scope, node, "rect.rotation: expected degrees about z or [x, y, z]");
        }
      } else {
        Error(scope, node, "rect: unknown key \"" + std::string(key) + "\"");
      }
    }
  }

  // Behaviours are added in file order, which is also the order in which an override's "index"
  // counts them. A bad item is reported and skipped, and the others are still read.
  void ReadBehaviours(const dom::element& value, Node* node, Scope& scope) {
    dom::array list;
    if (value.get_array().get(list) != simdjson::SUCCESS) {
      Error(scope, node, "behaviours: expected a list");
      return;
    }
    size_t index = 0;
    for (dom::element item : list) {
      // Counts skipped items as well, so the number in a message is the position in the file's
      // list.
      const size_t i = index++;
      dom::object object;
      dom::element typeJson;
      std::string_view type;
      if (item.get_object().get(object) != simdjson::SUCCESS) {
        Error(scope, node, "behaviours[" + std::to_string(i) + "]: expected an object with a \"type\"");
        continue;
      }
      // One message covers a type that is absent, not a string, or empty.
      if (object.at_key("type").get(typeJson) != simdjson::SUCCESS || !AsString(typeJson, type) ||
          type.empty()) {
        Error(scope, node, "behaviours[" + std::to_string(i) + "]: missing \"type\"");
        continue;
      }
      std::unique_ptr<Behaviour> created = TypeRegistry::Global().Create(type);
      if (!created) {
        Error(scope, node, "unknown behaviour type " + std::string(type));
        continue;
      }
      // The node takes ownership, while `b` stays as the handle for filling in the fields.
      Behaviour* b = node->AddBehaviour(std::move(created));
      ReadBehaviourFields(item, b, node, scope, /*behaviourObject=*/true);
    }
  }

  // Reads authored fields into `b`; the references found wait in `scope` until its tree is complete.
  void ReadBehaviourFields(const dom::element& object, Behaviour* b, Node* node, Scope& scope,
                           bool behaviourObject) {
    // The report is shared by all behaviours of the build. Messages or references left from the
    // previous one would be attributed to this behaviour.
    m_report.errors.clear();
    m_report.refs.clear();
    // The "type" key of a behaviour object names the type; an override's "fields" object has none.
    if (behaviourObject && m_report.ignoredKeys.empty()) m_report.ignoredKeys.emplace_back("type");
    // Inside an override's "fields", a "type" key is therefore treated like any other key instead
    // of being skipped.
    if (!behaviourObject) m_report.ignoredKeys.clear();
    ReadFields(
        object, [b](Fields& f) { b->Reflect(f); }, m_report);
    // "field m_label: expected a string" reads as "Image.m_label: expected a string", like the
    // reference errors.
    constexpr std::string_view kFieldPrefix = "field ";
    for (const std::string& e : m_report.errors) {
      if (std::string_view(e).starts_with(kFieldPrefix))
        Error(scope, node, std::string(b->TypeName()) + "." + e.substr(kFieldPrefix.size()));
      else
        Error(scope, node, std::string(b->TypeName()) + ": " + e);
    }
    // Each reference is queued with its node and behaviour type, which Resolve needs for its
    // message once this call is over.
    for (JsonReadReport::PendingRef& r : m_report.refs)
      scope.refs.push_back(
          {r.ref, std::move(r.path), std::move(r.typeName), std::move(r.field), node, b->TypeName()});
  }

  // --- prefabs ---------------------------------------------------------------------------------

  Node* BuildInstance(const dom::object& object, const dom::element& prefabJson, Node* parent, Scope& scope,
                      size_t depth) {
    // Checks the instance's own keys, builds the prefab in place, then applies name, active, rect
    // and overrides on top of it, so the values of the instance win over those in the prefab file.
    std::string_view prefabPath;
    std::string_view name;
    dom::element nameJson;
    const bool hasName = object.at_key("name").get(nameJson) == simdjson::SUCCESS;
    if (hasName && !AsString(nameJson, name)) {
      // Stands for the name in messages when none can be read from the file.
      ErrorAt(&scope, parent, "?", "name: expected a string");
      return nullptr;
    }
    if (!AsString(prefabJson, prefabPath) || prefabPath.empty()) {
      ErrorAt(&scope, parent, hasName ? name : "?", "prefab: expected a prefab path");
      return nullptr;
    }
    const std::string_view shownName = hasName ? name : LastSegment(prefabPath);
    // An unknown key is reported but the prefab is still built, so errors in its overrides show up
    // in the same run.
    for (auto [key, value] : object) {
      if (key != "prefab" && key != "name" && key != "active" && key != "rect" && key != "overrides")
        ErrorAt(&scope, parent, shownName, "unknown key \"" + std::string(key) + "\" of a prefab instance");
    }

    Node* root = InstantiatePrefab(prefabPath, parent, &scope, shownName, depth);
    if (!root) return nullptr;

    // The instance's own settings, then its overrides, in the scope of the file that writes them.
    if (hasName) root->SetName(std::string(name));
    dom::element value;
    if (object.at_key("active").get(value) == simdjson::SUCCESS) ReadActive(value, root, scope);
    if (object.at_key("rect").get(value) == simdjson::SUCCESS) ReadRect(value, root, scope);
    if (object.at_key("overrides").get(value) == simdjson::SUCCESS) {
      dom::array list;
      if (value.get_array().get(list) != simdjson::SUCCESS) {
        Error(scope, root, "overrides: expected a list");
      } else {
        // Belongs to this one list. An outer file that instances this prefab starts with an empty
        // set and may override the same behaviour again.
        std::unordered_set<const Behaviour*> overridden;
        for (dom::element item : list) {
          if (m_abort) break;
          ApplyOverride(item, root, scope, overridden);
        }
      }
    }
    return root;
  }

  Node* InstantiatePrefab(std::string_view prefabPath, Node* parent, Scope* outer, std::string_view shownName,
                          size_t depth) {
    // Only prefabs still being built are on the stack, so the same prefab may appear twice side by
    // side. If a contains b and b contains a, the message ends in "a -> b -> a".
    if (std::find(m_stack.begin(), m_stack.end(), prefabPath) != m_stack.end()) {
      std::string chain;
      for (std::string_view p : m_stack) chain += std::string(p) + " -> ";
      chain += prefabPath;
      ErrorAt(outer, parent, shownName, "prefab recursion: " + chain);
      return nullptr;
    }
    // Stops chains that never repeat a prefab. With a limit of 8, eight may be open at once and
    // the ninth is refused.
    if (m_stack.size() >= m_limits.maxPrefabDepth) {
      ErrorAt(outer, parent, shownName,
              "prefabs nested deeper than " + std::to_string(m_limits.maxPrefabDepth) + " levels");
      return nullptr;
    }
    // Null means there is no such resource; a file that exists but cannot be used comes back with
    // its error set.
    const PrefabFile* file = m_loader.Prefab(prefabPath);
    if (!file) {
      ErrorAt(outer, parent, shownName, "missing prefab " + std::string(prefabPath));
      return nullptr;
    }
    if (!file->error.empty()) {
      // A scope made only for the message, so that it starts with the prefab's file and ends with
      // the place of the instance.
      Scope at;
      at.file = file->label;
      at.outer = outer;
      at.instanceParent = parent;
      at.instanceName = shownName;
      Error(at, nullptr, file->error);
      return nullptr;
    }

    Scope inner;
    inner.file = file->label;
    inner.outer = outer;
    inner.instanceParent = parent;
    inner.instanceName = shownName;
    // The stack holds views of the path text, which lies in the enclosing document or with the
    // caller and so outlives this entry.
    m_stack.push_back(prefabPath);
    // If the prefab's root is itself an instance, this recurses with `inner` as the outer scope,
    // and Create makes the first node built the root of both scopes.
    Node* root = BuildNode(file->root, parent, inner, depth);
    m_stack.pop_back();
    // A prefab's references only reach into the prefab, so they are resolved as soon as it is complete
    // (before the instance's overrides, which may resize the lists that hold them).
    if (root) Resolve(inner);
    return root;
  }

  // Reads all keys before applying any, so their order does not matter and a "node", "type" or
  // "index" of the wrong kind leaves the instance untouched.
  void ApplyOverride(const dom::element& json, Node* instanceRoot, Scope& scope,
                     std::unordered_set<const Behaviour*>& overridden) {
    dom::object object;
    if (json.get_object().get(object) != simdjson::SUCCESS) {
      Error(scope, instanceRoot, "overrides: expected an object per override");
      return;
    }
    std::string_view path, type;
    bool hasType = false, hasIndex = false, hasFields = false;
    int64_t index = 0;
    dom::element fields, active, rect;
    bool hasActive = false, hasRect = false;
    for (auto [key, value] : object) {
      if (key == "node") {
        if (!AsString(value, path)) {
          Error(scope, instanceRoot, "override: node: expected a node path");
          return;
        }
      } else if (key == "type") {
        if (!AsString(value, type) || type.empty()) {
          Error(scope, instanceRoot, "override: type: expected a behaviour type");
          return;
        }
        hasType = true;
      } else if (key == "index") {
        if (value.get_int64().get(index) != simdjson::SUCCESS || index < 0) {
          Error(scope, instanceRoot, "override: index: expected a number from 0");
          return;
        }
        hasIndex = true;
      } else if (key == "fields") {
        fields = value;
        hasFields = true;
      } else if (key == "active") {
        active = value;
        hasActive = true;
      } else if (key == "rect") {
        rect = value;
        hasRect = true;
      } else {
        Error(scope, instanceRoot, "override: unknown key \"" + std::string(key) + "\"");
      }
    }
    // The path is looked up from the instance's root, not from the top of the scene. It is empty
    // when the override has no "node" key.
    Node* target = instanceRoot->FindPath(path);
    if (!target) {
      Error(scope, instanceRoot, "override: no node \"" + std::string(path) + "\" in the instance");
      return;
    }
    // These two belong to the node and need no "type", so an override may consist of them alone.
    if (hasActive) ReadActive(active, target, scope);
    if (hasRect) ReadRect(rect, target, scope);
    if ((hasFields || hasIndex) && !hasType) {
      Error(scope, target, "override: \"fields\" and \"index\" need a \"type\"");
      return;
    }
    if (!hasType) return;
    const std::string selector = std::string(type) + "[" + std::to_string(index) + "]";
    Behaviour* chosen = nullptr;
    // Counts only behaviours that match `type`. With Image, Button, Image and index 1, the first
    // Image raises `seen` to 1, Button is passed over, and the second Image is chosen. Without an
    // "index" the first match is taken.
    int64_t seen = 0;
    for (const auto& b : target->behaviours())
      if (BehaviourMatchesTypeName(b.get(), type) && seen++ == index) {
        chosen = b.get();
        break;
      }
    if (!chosen) {
      Error(scope, target, "override: no behaviour " + selector + " on the node");
      return;
    }
    // References from the first override still wait as pointers into this behaviour, and reading
    // fields a second time could resize a list that holds them.
    if (!overridden.insert(chosen).second) {
      Error(scope, target, "override: " + selector + " is overridden twice");
      return;
    }
    // Without "fields" the override only checks that the behaviour exists, and it still counts as
    // overridden.
    if (!hasFields) return;
    if (!fields.is_object()) {
      Error(scope, target, "override: fields: expected an object");
      return;
    }
    // References go into the scope of the file that wrote the override, so their paths are
    // relative to that file and may reach outside the instanced prefab.
    ReadBehaviourFields(fields, chosen, target, scope, /*behaviourObject=*/false);
  }

  // --- references --------------------------------------------------------------------------------

  Node* FindTarget(const PendingRef& r, const Scope& scope) const {
    std::string_view path = r.path;
    // Within a prefab the path starts below the root and does not name it.
    if (!scope.isScene) return scope.root ? scope.root->FindPath(path) : nullptr;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // In a scene the first segment picks a top-level node: "Canvas/Main/Sponge" finds the root
    // "Canvas" and asks it for "Main/Sponge". If two roots share a name, the first in the file is
    // used, even when only the second has the rest of the path.
    const size_t slash = path.find('/');
    const std::string_view top = path.substr(0, slash);
    if (top.empty()) return nullptr;
    for (const auto& root : m_staged)
      if (root->name() == top)
        return slash == std::string_view::npos ? root.get() : root->FindPath(path.substr(slash + 1));
    return nullptr;
  }

  // Binds each queued reference and reports those that fail, with the likely reason: no node at
  // the path, a type given for a plain node field, an unknown type name, or a node without a
  // fitting behaviour. It must run while the behaviours holding the references are alive and
  // unchanged.
  void Resolve(Scope& scope) {
    for (PendingRef& r : scope.refs) {
      Node* target = FindTarget(r, scope);
      if (target && r.ref->Bind(target, r.typeName)) continue;
      std::string what = std::string(r.behaviour) + "." + r.field + ": unresolved reference @" + r.path;
      if (!r.typeName.empty()) what += ":" + r.typeName;
      if (!target) {
        // the bare message: no node at that path
      } else if (dynamic_cast<NodeRef*>(r.ref)) {
        what += " (this field refers to a node; it takes no type)";
      } else if (!r.typeName.empty() && !TypeRegistry::Global().Contains(r.typeName)) {
        what += " (unknown type " + r.typeName + ")";
      } else {
        what += " (the node has no behaviour of the field's type)";
      }
      Error(scope, r.node, what);
    }
    // The entries hold raw pointers into behaviours, so none are kept once they have been tried.
    scope.refs.clear();
  }

  SceneLoader& m_loader;
  const SceneLoaderLimits& m_limits;
  // The loader's own list, so the messages remain after the Build is gone.
  std::vector<std::string>& m_errors;
  // Owns the nodes without a parent. Whatever has not been moved out is freed together with the
  // Build.
  std::vector<std::unique_ptr<Node>> m_staged;
  std::vector<std::string_view> m_stack;  // prefabs being built, outermost first
  JsonReadReport m_report;                // reused for every behaviour
  size_t m_nodeCount = 0;
  // Raised by the node, depth and error limits and not lowered again. BuildNode and the loops over
  // nodes and overrides test it to unwind early.
  bool m_abort = false;
};

// =================================================================================================
// SceneLoader
// =================================================================================================

SceneLoader::SceneLoader(World& world, const Resources& resources) : m_world(world), m_resources(resources) {}

// Defined here because m_prefabs owns PrefabFile objects, and that type is complete only in this
// source file.
SceneLoader::~SceneLoader() = default;

// Parses a prefab on first use and answers from the cache afterwards. A broken file is cached with
// its error, so each use reports it again without parsing again. The entries are held by pointer,
// so the result stays valid when nested prefabs add more entries to the map.
const SceneLoader::PrefabFile* SceneLoader::Prefab(std::string_view prefabPath) {
  const std::string key(prefabPath);
  // The stored pointer may be null, which means the prefab was looked up before and does not
  // exist.
  if (auto it = m_prefabs.find(key); it != m_prefabs.end()) return it->second.get();
  std::unique_ptr<PrefabFile> file;
  if (m_resources.Exists(prefabPath)) {
    file = std::make_unique<PrefabFile>();
    file->label = key + m_resources.Extension(prefabPath);
    const std::optional<std::string> text = m_resources.LoadText(prefabPath);
    std::string error;
    dom::object top;
    if (!text) {
      file->error = "cannot read the prefab file";
    } else if (!file->doc.Parse(*text, JsonLimits{m_limits.maxFileBytes, m_limits.maxJsonDepth}, error)) {
      file->error = error;
    } else if (file->doc.root().get_object().get(top) != simdjson::SUCCESS ||
               top.at_key("root").get(file->root) != simdjson::SUCCESS) {
      file->error = "expected a prefab object { \"root\": NODE }";
    } else {
      // One unknown key makes the whole prefab unusable, and only the first is named.
      for (auto [k, v] : top)
        if (k != "root") {
          file->error = "unknown key \"" + std::string(k) + "\"";
          break;
        }
    }
  }
  // Missing prefabs are remembered too: content does not change while the game runs.
  return m_prefabs.emplace(key, std::move(file)).first->second.get();
}

// Appends to `roots` only on success, so the caller's list is unchanged after a failure. The nodes
// are not adopted by the world; the caller owns them.
bool SceneLoader::BuildSceneTextDetached(std::string_view text, std::string_view fileLabel,
                                         std::vector<std::unique_ptr<Node>>& roots) {
  m_errors.clear();
  // Created before BeginBuild and destroyed on return, so staged nodes of a failed build are freed
  // after EndBuild.
  Build build(*this);
  m_world.BeginBuild();
  build.Scene(text, fileLabel);
  m_world.EndBuild();
  // On failure the staged nodes are freed here, never awoken, so no behaviour callback runs.
  if (build.failed()) return false;
  for (auto& root : build.staged()) roots.push_back(std::move(root));
  return true;
}

// Finds and reads the file, then hands its text over. The label includes the extension, so
// messages name the real file. Errors stay in m_errors and are not logged here.
bool SceneLoader::BuildSceneDetached(std::string_view scenePath, std::vector<std::unique_ptr<Node>>& roots) {
  m_errors.clear();
  if (!m_resources.Exists(scenePath)) {
    m_errors.push_back(std::string(scenePath) + ": no such scene file");
    return false;
  }
  const std::string label = std::string(scenePath) + m_resources.Extension(scenePath);
  const std::optional<std::string> text = m_resources.LoadText(scenePath);
  if (!text) {
    m_errors.push_back(label + ": cannot read the file");
    return false;
  }
  return BuildSceneTextDetached(*text, label, roots);
}

bool SceneLoader::BuildScene(std::string_view scenePath, std::vector<Node*>& roots) {
  std::vector<std::unique_ptr<Node>> built;
  if (!BuildSceneDetached(scenePath, built)) return false;
  // Adoption starts only when the whole file has been built, so a failed scene adds nothing to the
  // world.
  for (auto& root : built) {
    // Taken before the move, which empties `root`. The world owns the node from then on, and the
    // caller gets a plain pointer.
    roots.push_back(root.get());
    m_world.AdoptRoot(std::move(root));
  }
  return true;
}

// Like BuildScene, for text already in memory; `fileLabel` serves only to name it in messages.
bool SceneLoader::BuildSceneText(std::string_view text, std::string_view fileLabel,
                                 std::vector<Node*>& roots) {
  std::vector<std::unique_ptr<Node>> built;
  if (!BuildSceneTextDetached(text, fileLabel, built)) return false;
  for (auto& root : built) {
    roots.push_back(root.get());
    m_world.AdoptRoot(std::move(root));
  }
  return true;
}

// Builds one prefab and places it under `parent`, or leaves it as a root of the world when
// `parent` is null. Unlike the scene functions, it also logs its errors.
Node* SceneLoader::BuildPrefab(std::string_view prefabPath, Node* parent) {
  m_errors.clear();
  if (parent && parent->world() != &m_world) {
    m_errors.push_back(std::string(prefabPath) + ": the parent belongs to another world");
    Log::Error(m_errors.back());
    return nullptr;
  }
  Build build(*this);
  m_world.BeginBuild();
  Node* root = build.PrefabRoot(prefabPath);
  // Both tests are needed: a root can come back although something below it was wrong. EndBuild
  // has to run on this way out too, to close the BeginBuild above.
  if (!root || build.failed()) {
    m_world.EndBuild();
    // Makes sure that a failure comes with at least one message.
    if (m_errors.empty()) m_errors.push_back(std::string(prefabPath) + ": nothing was built");
    for (const std::string& e : m_errors) Log::Error(e);
    return nullptr;
  }
  // Adopted as a root, then moved under the parent keeping its local placement; still inside the
  // build, so nothing is awoken by the move.
  m_world.AdoptRoot(std::move(build.staged().front()));
  if (parent) root->SetParent(parent, false);
  m_world.EndBuild();
  return root;
}

}  // namespace engine
