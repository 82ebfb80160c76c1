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

std::string ScenePath(std::string_view sceneName) { return std::string(kScenesFolder) + std::string(sceneName); }

}  // namespace

SceneManager::SceneManager(App& app) : app_(app) {}

SceneManager::~SceneManager() = default;

SceneLoader& SceneManager::loader() {
  if (!loader_) loader_ = std::make_unique<SceneLoader>(app_.world(), app_.resources());
  return *loader_;
}

bool SceneManager::ReadBuildOrder() {
  buildOrder_.clear();
  const std::optional<std::string> text = app_.resources().LoadText(kBuildOrderPath);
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
    if (name.empty() || std::find(buildOrder_.begin(), buildOrder_.end(), name) != buildOrder_.end()) {
      Log::Error("build order: skipped " + (name.empty() ? std::string("an empty scene name") : "the repeated scene " + name));
      continue;
    }
    if (!app_.resources().Exists(ScenePath(name)))
      Log::Warning("build order: scene " + name + " has no file " + ScenePath(name));
    buildOrder_.push_back(std::move(name));
  }
  if (buildOrder_.empty()) {
    Log::Error("build order: content/build.json lists no scenes");
    return false;
  }
  return true;
}

int SceneManager::BuildIndexOf(std::string_view sceneName) const {
  for (size_t i = 0; i < buildOrder_.size(); ++i)
    if (buildOrder_[i] == sceneName) return static_cast<int>(i);
  return -1;
}

void SceneManager::LoadScene(std::string_view sceneName) {
  if (sceneName.empty() || !app_.resources().Exists(ScenePath(sceneName))) {
    Log::Error("cannot load scene \"" + std::string(sceneName) + "\": no such scene");
    return;
  }
  pending_.assign(sceneName);
}

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= buildOrder_.size()) {
    Log::Error("cannot load scene " + std::to_string(buildIndex) + ": the build order has " +
               std::to_string(buildOrder_.size()) + " scenes");
    return;
  }
  LoadScene(buildOrder_[static_cast<size_t>(buildIndex)]);
}

bool SceneManager::PerformPendingLoad() {
  if (pending_.empty()) return false;
  // Taken first: a load requested while this one is performed (from an Awake or a listener) waits for
  // the end of the next frame.
  const std::string name = std::move(pending_);
  pending_.clear();
  return Load(name);
}

bool SceneManager::LoadSceneNow(std::string_view sceneName) {
  if (sceneName.empty() || !app_.resources().Exists(ScenePath(sceneName))) {
    Log::Error("cannot load scene \"" + std::string(sceneName) + "\": no such scene");
    return false;
  }
  return Load(std::string(sceneName));
}

bool SceneManager::Load(const std::string& sceneName) {
  World& world = app_.world();
  // The new scene is built, detached, before the current one goes: a scene that does not build is
  // refused and the current scene stays as it is.
  std::vector<std::unique_ptr<Node>> built;
  SceneLoader& sceneLoader = loader();
  if (!sceneLoader.BuildSceneDetached(ScenePath(sceneName), built)) {
    const auto& errors = sceneLoader.errors();
    Log::Error("scene " + sceneName + " refused: " + (errors.empty() ? std::string("it did not build") : errors.front()));
    for (size_t i = 1; i < errors.size(); ++i) Log::Error(errors[i]);
    return false;
  }

  app_.input().CancelAll();
  world.DestroySceneRoots();
  std::vector<Node*> roots;
  roots.reserve(built.size());
  for (auto& root : built) {
    roots.push_back(root.get());
    world.AdoptRoot(std::move(root));
  }
  active_ = sceneName;
  activeIndex_ = BuildIndexOf(sceneName);
  Log::Info("scene " + sceneName + " loaded (build index " + std::to_string(activeIndex_) + ")");

  // Awake, in hierarchy order, only what is active; an inactive node's behaviours wake when it is
  // first activated.
  for (Node* root : roots) world.AwakeTree(root);

  sceneLoaded_.Emit(activeIndex_);

  world.StartPending();
  return true;
}

}  // namespace engine
