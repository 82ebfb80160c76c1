#pragma once
// Scenes by name or build index (the order of content/build.json; index 0 is the main menu). Loads
// requested during a frame are performed at its end: the current scene's nodes are destroyed (kept
// alive nodes stay), the new scene is built, awoken, announced with its build index, then started.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/signal.h"

namespace engine {

class App;
class SceneLoader;

class SceneManager {
 public:
  explicit SceneManager(App& app);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Reads content/build.json; false (logged) when it is missing or malformed.
  bool ReadBuildOrder();
  const std::vector<std::string>& buildOrder() const { return m_buildOrder; }
  int BuildIndexOf(std::string_view sceneName) const;  // -1 when not in the build order

  // Requests a load at the end of the frame; a later request in the same frame replaces an earlier
  // one. A scene outside the build order can be loaded by name (build index -1) when its file exists
  // (development, tests). An unknown name or index is logged and ignored.
  void LoadScene(std::string_view sceneName);
  void LoadScene(int buildIndex);
  bool HasPendingLoad() const { return !m_pending.empty(); }
  // Performs the pending load now (the app calls this at the end of each frame). A scene that fails
  // to build is refused with a log line and the current scene stays.
  bool PerformPendingLoad();
  // Loads a scene at once (start-up).
  bool LoadSceneNow(std::string_view sceneName);

  const std::string& activeScene() const { return m_active; }
  int activeBuildIndex() const { return m_activeIndex; }

  // Emitted with the new scene's build index once its behaviours are awake and before they start.
  // Listeners follow the signal's rules: one connected during a notification hears the next one, one
  // disconnected during a notification is not called again.
  Signal<int>& sceneLoaded() { return m_sceneLoaded; }

 private:
  bool Load(const std::string& sceneName);
  SceneLoader& loader();

  App& m_app;
  // Created on first use; kept so prefab files (the engine prefab is in every scene) are parsed once.
  std::unique_ptr<SceneLoader> m_loader;
  std::vector<std::string> m_buildOrder;
  std::string m_pending;
  std::string m_active;
  int m_activeIndex = -1;
  Signal<int> m_sceneLoaded;
};

}  // namespace engine
