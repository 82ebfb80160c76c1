/*
 * Reads the ordered list of scene names and replaces the world's scene roots with those of another
 * scene. LoadScene only records a name in m_pending, which PerformPendingLoad later consumes;
 * LoadSceneNow bypasses that slot, and both paths end in Load. Indices come from the build order,
 * so ReadBuildOrder must succeed before a request by index can. A scene outside that list still
 * loads by name, with -1 as its active index.
 */
#include "engine/scene_manager.h"

#include <algorithm>

#include "engine/app.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/scene_loader.h"

namespace engine {

namespace {

constexpr std::string_view kBuildOrderPath = "build";
constexpr std::string_view kScenesFolder = "scenes/";

struct BuildOrderFile {
  std::vector<std::string> scenes;
  void Reflect(Fields& f) { f.Field("scenes", scenes); }
};

std::string ScenePath(std::string_view sceneName) {
  return std::string(kScenesFolder) + std::string(sceneName);
}

}  // namespace

SceneManager::SceneManager(App& app) : m_app(app) {}

SceneManager::~SceneManager() = default;

SceneLoader& SceneManager::loader() {
  // Created on first use and then kept, so prefab files parsed for one scene serve later loads
  // too.
  if (!m_loader) m_loader = std::make_unique<SceneLoader>(m_app.world(), m_app.resources());
  return *m_loader;
}

bool SceneManager::ReadBuildOrder() {
  // Cleared before anything can fail, so after a failed read every request by index is refused.
  m_buildOrder.clear();
  const std::optional<std::string> text = m_app.resources().LoadText(kBuildOrderPath);
  if (!text) {
    Log::Error("build order: content/build.json is missing");
    return false;
  }
  BuildOrderFile file;
  std::string error;
  if (!FromJson(*text, file, error)) {
    Log::Error("build order: content/build.json: " + error);
    return false;
  }
  for (std::string& name : file.scenes) {
    // Indices count only the kept names: "a", "", "b", "a" gives a = 0 and b = 1.
    if (name.empty() || std::find(m_buildOrder.begin(), m_buildOrder.end(), name) != m_buildOrder.end()) {
      Log::Error("build order: skipped " +
                 (name.empty() ? std::string("an empty scene name") : "the repeated scene " + name));
      continue;
    }
    // A missing file only warns and the name keeps its slot, so the indices of later scenes do not
    // shift; LoadScene checks for the file again.
    if (!m_app.resources().Exists(ScenePath(name)))
      Log::Warning("build order: scene " + name + " has no file " + ScenePath(name));
    m_buildOrder.push_back(std::move(name));
  }
  if (m_buildOrder.empty()) {
    Log::Error("build order: content/build.json lists no scenes");
    return false;
  }
  return true;
}

int SceneManager::BuildIndexOf(std::string_view sceneName) const {
  for (size_t i = 0; i < m_buildOrder.size(); ++i)
    if (m_buildOrder[i] == sceneName) return static_cast<int>(i);
  return -1;
}

void SceneManager::LoadScene(std::string_view sceneName) {
  if (sceneName.empty() || !m_app.resources().Exists(ScenePath(sceneName))) {
    Log::Error("cannot load scene \"" + std::string(sceneName) + "\": no such scene");
    return;
  }
  // A later valid request replaces an earlier one, while a refused request leaves the pending name
  // untouched.
  m_pending.assign(sceneName);
}

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= m_buildOrder.size()) {
    Log::Error("cannot load scene " + std::to_string(buildIndex) + ": the build order has " +
               std::to_string(m_buildOrder.size()) + " scenes");
    return;
  }
  LoadScene(m_buildOrder[static_cast<size_t>(buildIndex)]);
}

bool SceneManager::PerformPendingLoad() {
  if (m_pending.empty()) return false;
  // Taken first: a load requested while this one is performed (from an Awake or a listener) waits for
  // the end of the next frame.
  const std::string name = std::move(m_pending);
  // A moved-from string has unspecified content, so it is emptied explicitly; leftover text would
  // count as another request.
  m_pending.clear();
  return Load(name);
}

bool SceneManager::LoadSceneNow(std::string_view sceneName) {
  if (sceneName.empty() || !m_app.resources().Exists(ScenePath(sceneName))) {
    Log::Error("cannot load scene \"" + std::string(sceneName) + "\": no such scene");
    return false;
  }
  // The copy keeps the name valid even if the view points into text that goes away with the old
  // scene.
  return Load(std::string(sceneName));
}

bool SceneManager::Load(const std::string& sceneName) {
  World& world = m_app.world();
  // The new scene is built, detached, before the current one goes: a scene that does not build is
  // refused and the current scene stays as it is.
  std::vector<std::unique_ptr<Node>> built;
  SceneLoader& sceneLoader = loader();
  if (!sceneLoader.BuildSceneDetached(ScenePath(sceneName), built)) {
    const auto& errors = sceneLoader.errors();
    Log::Error("scene " + sceneName +
               " refused: " + (errors.empty() ? std::string("it did not build") : errors.front()));
    for (size_t i = 1; i < errors.size(); ++i) Log::Error(errors[i]);
    return false;
  }

  m_app.input().CancelAll();
  world.DestroySceneRoots();
  std::vector<Node*> roots;
  roots.reserve(built.size());
  for (auto& root : built) {
    // The raw pointer is taken before the move, which leaves `root` null.
    roots.push_back(root.get());
    world.AdoptRoot(std::move(root));
  }
  // Name and index are set before any Awake or listener runs, so those already see the new scene
  // as active.
  m_active = sceneName;
  m_activeIndex = BuildIndexOf(sceneName);
  Log::Info("scene " + sceneName + " loaded (build index " + std::to_string(m_activeIndex) + ")");

  // Awake, in hierarchy order, only what is active; an inactive node's behaviours wake when it is
  // first activated.
  for (Node* root : roots) world.AwakeTree(root);

  // Listeners run after the Awake pass and before StartPending.
  m_sceneLoaded.Emit(m_activeIndex);

  world.StartPending();
  return true;
}

}  // namespace engine
