#pragma once
// The engine instance: owns the world and the engine services, and runs the frame loop over the
// backend chosen by the executable.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/data_folder.h"
#include "engine/draw_list.h"
#include "engine/draw_list_builder.h"
#include "engine/http.h"
#include "engine/input.h"
#include "engine/kiosk_exit_hold.h"
#include "engine/link_gate.h"
#include "engine/physical_screen.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/signal.h"
#include "engine/world.h"

namespace engine {

struct AppConfig {
  std::string contentDir;
  std::string manifestPath;  // may be empty: the content folder is scanned
  std::string dataDir;
  // Named options of the executable's command line that systems read (the analytics log file).
  std::map<std::string, std::string, std::less<>> options;
  // False: behaviours that start ambient animations by themselves (a scene's idle loops) leave them
  // off, so a screen nobody touches stays still. Animations that answer input still play.
  bool ambientAnimations = true;
  // The smallest side, in millimetres on the screen, of the area in which a handled picture is
  // touched (see Input::TouchTest); 0 touches pictures exactly.
  float minimumTouchMm = kMinimumTouchTargetMm;
};

struct Backends {
  InputSource* input = nullptr;
  Clock* clock = nullptr;
  Renderer* renderer = nullptr;  // may be null (no drawing)
  AudioDevice* audio = nullptr;  // may be null (silent)
  LinkOpener* links = nullptr;   // may be null (links refused)
  HttpClient* http = nullptr;    // may be null (every request fails: no network)
};

class App {
 public:
  App(AppConfig config, Backends backends);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The live application (the one engine instance of the process), or null.
  static App* Instance();

  World& world() { return m_world; }
  Resources& resources() { return m_resources; }
  DataFolder& files() { return m_files; }
  SceneManager& scenes() { return m_scenes; }
  Input& input() { return m_input; }
  AudioDevice* audio() const { return m_backends.audio; }
  // The command-line option `name`, or empty.
  const std::string& Option(std::string_view name) const;

  // Asks to leave the game for `url`: a web or store link, or one of the game's shipped documents
  // ("doc:NAME", see link_rules.h). Anything else is refused at once; an allowed link is handed to the
  // grown-ups' gate and opened only when a grown-up passes it. False when refused (logged) or when
  // the gate did not take the request; true when the gate was shown. Without a gate nothing opens.
  bool OpenLink(std::string_view url);
  // The gate every link goes through; the gate installs itself and removes itself when it goes
  // (ClearLinkGate clears only the gate given, so a second gate's removal leaves the first).
  void SetLinkGate(LinkGate* gate) { m_linkGate = gate; }
  void ClearLinkGate(LinkGate* gate) {
    if (m_linkGate == gate) m_linkGate = nullptr;
  }
  LinkGate* linkGate() const { return m_linkGate; }
  // A GET through the backend's client; without one the request has already failed (no network).
  std::unique_ptr<HttpRequest> HttpGet(std::string_view url, size_t maxBytes);
  bool ambientAnimations() const { return m_config.ambientAnimations; }
  // Screen pixels per millimetre of the screen in the hand (see physical_screen.h).
  float pixelsPerMillimetre() const { return m_pixelsPerMm; }

  // One frame: poll input, deliver it, update behaviours, run deferred destroys and a pending scene
  // load, build the draw list and hand it to the renderer. In the frame that asks to quit (the
  // backend's quit event, or Quit()) the pending load is dropped and the run ends (End) once the
  // frame is done. Returns false once the application should end.
  bool RunFrame();
  // Runs frames until quit (then ends the run), or until `maxFrames` frames when it is not negative.
  int Run(int maxFrames = -1);
  // Asks the run to end at the end of the current frame.
  void Quit() { m_quit = true; }
  bool quitRequested() const { return m_quit; }

  // Ends the run: `runEnded` is emitted once (the engine object saves every persister there).
  // RunFrame calls it for a quit; an executable that stops its loop for another reason (a frame
  // limit) calls it itself. Later calls do nothing.
  void End();
  bool ended() const { return m_ended; }
  Signal<>& runEnded() { return m_runEnded; }

  // Emitted in a frame in which the window lost the focus or the app is going to the background: a
  // phone may kill a background app without another word, so everything is saved here (the engine
  // object saves every persister). The game goes on afterwards.
  Signal<>& suspended() { return m_suspended; }
  // Between going to the background and coming back: the audio device is paused meanwhile.
  bool inBackground() const { return m_inBackground; }

  // Kiosk mode, for a device handed to a child: the window's close button and the back key no longer
  // end the game (a close acts as the back key, which leads back to the menu, and the menu asks no
  // exit question); only a grown-up's deliberate hold of the top left corner (KioskExitHold) or a
  // signal ends it.
  void SetKiosk(bool kiosk) { m_kiosk = kiosk; }
  bool kiosk() const { return m_kiosk; }

  // Time in seconds summed over the frame deltas, and frames run.
  double time() const { return m_time; }
  long frameCount() const { return m_frames; }
  float deltaTime() const { return m_dt; }
  // What the last frame drew (empty without a renderer).
  const DrawList& drawList() const { return m_drawList; }

 private:
  // Kiosk mode: turns the frame's close request into the back key, and quits on the corner hold.
  void FollowKioskInput();
  // Focus, background and foreground: pauses or resumes the audio, and saves (suspended).
  void FollowLifecycle();

  AppConfig m_config;
  float m_pixelsPerMm = ReferencePhone::kPixelsPerInch / kMillimetresPerInch;
  Backends m_backends;
  LinkGate* m_linkGate = nullptr;
  World m_world;
  Resources m_resources;
  DataFolder m_files;
  SceneManager m_scenes;
  Input m_input;
  InputFrame m_frame;
  DrawListBuilder m_drawBuilder;
  DrawList m_drawList;
  bool m_quit = false;
  bool m_ended = false;
  Signal<> m_runEnded;
  Signal<> m_suspended;
  bool m_inBackground = false;
  bool m_kiosk = false;
  KioskExitHold m_kioskExit;
  double m_time = 0.0;
  long m_frames = 0;
  float m_dt = 0.0f;
};

}  // namespace engine
