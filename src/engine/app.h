#pragma once
// The engine instance: owns the world and the engine services, and runs the frame loop over the
// backend chosen by the executable.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/data_folder.h"
#include "engine/draw_list.h"
#include "engine/draw_list_builder.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/signal.h"
#include "engine/world.h"

namespace engine {

struct AppConfig {
  std::string contentDir;
  std::string manifestPath;  // may be empty: the content folder is scanned
  std::string dataDir;
};

struct Backends {
  InputSource* input = nullptr;
  Clock* clock = nullptr;
  Renderer* renderer = nullptr;  // may be null (no drawing)
  AudioDevice* audio = nullptr;  // may be null (silent)
  LinkOpener* links = nullptr;   // may be null (links refused)
};

class App {
 public:
  App(AppConfig config, Backends backends);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The live application (the one engine instance of the process), or null.
  static App* Instance();

  World& world() { return world_; }
  Resources& resources() { return resources_; }
  DataFolder& files() { return files_; }
  SceneManager& scenes() { return scenes_; }
  Input& input() { return input_; }
  AudioDevice* audio() const { return backends_.audio; }
  bool OpenLink(std::string_view url);

  // One frame: poll input, deliver it, update behaviours, run deferred destroys and a pending scene
  // load, build the draw list and hand it to the renderer. In the frame that asks to quit (the
  // backend's quit event, or Quit()) the pending load is dropped and the run ends (End) once the
  // frame is done. Returns false once the application should end.
  bool RunFrame();
  // Runs frames until quit (then ends the run), or until `maxFrames` frames when it is not negative.
  int Run(int maxFrames = -1);
  // Asks the run to end at the end of the current frame.
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // Ends the run: `runEnded` is emitted once (the engine object saves every persister there).
  // RunFrame calls it for a quit; an executable that stops its loop for another reason (a frame
  // limit) calls it itself. Later calls do nothing.
  void End();
  bool ended() const { return ended_; }
  Signal<>& runEnded() { return runEnded_; }

  // Time in seconds summed over the frame deltas, and frames run.
  double time() const { return time_; }
  long frameCount() const { return frames_; }
  float deltaTime() const { return dt_; }
  // What the last frame drew (empty without a renderer).
  const DrawList& drawList() const { return drawList_; }

 private:
  AppConfig config_;
  Backends backends_;
  World world_;
  Resources resources_;
  DataFolder files_;
  SceneManager scenes_;
  Input input_;
  InputFrame frame_;
  DrawListBuilder drawBuilder_;
  DrawList drawList_;
  bool quit_ = false;
  bool ended_ = false;
  Signal<> runEnded_;
  double time_ = 0.0;
  long frames_ = 0;
  float dt_ = 0.0f;
};

}  // namespace engine
