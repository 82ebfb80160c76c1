#pragma once
// Headless pretend-play games for the care components.
//
// CareSceneApp runs small scenes written by each test over a scratch content folder: the engine
// prefab with the persistence system, the game shell system (which is the pretend-play system of
// this game) and an audio system with a few short clips. Build order: "play" (index 0, so the shell
// starts the menu music "tune_menu" there) and "other". Each "play" scene has a game controller whose
// main root is Canvas/Main/Objects and a "Spy" object that records every event the router delivers.
// The screen is the reference canvas (640 x 1136), so canvas units are pixels and the canvas centre
// is at screen (320, 568); frames run at 1/64 s, so times add up exactly.
//
// BathApp runs the game's real content folder (every layer's types registered, as the executable
// does) with a scratch data folder, starting on a chosen scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_types.h"
#include "core/game_persisters.h"
#include "core/vantrel_engine.h"
#include "engine/app.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"
#include "pretend/components/ptd_scene_app.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_game_controller.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/ptd_persister.h"
#include "support/real_content_game.h"
#include "support/scratch_content_game.h"
#include "support/scratch_files.h"

namespace caretest {

namespace fs = std::filesystem;

// The scratch files, the spy, the JSON builders and the scene around the objects are the pretend-play
// component tests' own (the screen, frame time and spy are the same); what differs here is the
// systems (the game shell instead of the bare pretend-play system), the clips and the "Sender".
using ptdtest::Ev;
using ptdtest::GlobalFilter;
using ptdtest::kCentre;
using ptdtest::kDt;
using ptdtest::NodeJson;
using ptdtest::TestEventSpy;
using ptdtest::WriteFile;

// Every type the game registers (the care types among them), and the spy.
inline void RegisterAllTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Global();
  quenfold::RegisterGameTypes(r);
  r.Register<TestEventSpy>();
}

inline fs::path ScratchPath(const std::string& kind) {
  return testsupport::TestScratchPath("care", kind);
}

inline std::string Num(float v) {
  std::string s = std::to_string(v);
  return s;
}

class CareSceneApp : public testsupport::ScratchContentGame {
 public:
  CareSceneApp() : ScratchContentGame("care") {
    RegisterAllTypes();
    ptdtest::CopyClips(contentDir(), {"tune_menu", "tune_game", "squeak", "splash", "scrub"});
    Content("build.json", R"({ "scenes": ["play", "other"] })");
    Content("prefabs/engine.json",
            R"({ "root": { "name": "VantrelEngine", "behaviours": [ { "type": "VantrelEngine",
      "m_systemTemplates": ["prefabs/systems/persisters", "prefabs/systems/audio", "prefabs/systems/shell"] } ] } })");
    Content("prefabs/systems/persisters.json", ptdtest::kPersistersPrefab);
    Content("prefabs/systems/shell.json",
            R"({ "root": { "name": "Shell", "behaviours": [ { "type": "QuenfoldPtdSystem",
      "m_bgmMenu": "tune_menu", "m_bgmGame": "tune_game" } ] } })");
    Content("prefabs/systems/audio.json", ptdtest::SfxAudioPrefab(8));
    Content("scenes/other.json", Scene("other", ""));
    backend().clock.SetDelta(kDt);
  }

  // A pretend-play scene with a "Sender" object beside the spy.
  static std::string Scene(const std::string& screenId, const std::string& objects) {
    return ptdtest::PretendScene(screenId, objects,
                                 R"({ "name": "Sender", "behaviours": [ { "type": "PtdObject" } ] })");
  }

  void PlayScene(const std::string& objects) { Content("scenes/play.json", Scene("play", objects)); }

  engine::App& Start() {
    engine::App& started = MakeAppOnFolders();
    EXPECT_TRUE(started.scenes().LoadSceneNow("play"));
    started.RunFrame();
    return started;
  }

  engine::Node* Obj(const std::string& name) { return N("Canvas/Main/Objects/" + name); }
  template <class T>
  T* Get(const std::string& path) {
    engine::Node* n = N(path);
    return n ? n->GetBehaviour<T>() : nullptr;
  }
  vantrel::pretend::PtdGameController* Controller() {
    return Get<vantrel::pretend::PtdGameController>("GameController");
  }
  // Routes an event from the "Sender" object, as a component of it would send it.
  void Send(const std::string& sender, const std::string& id) {
    Controller()->BroadcastEvent(Get<vantrel::pretend::PtdObject>("Canvas/Main/Sender"),
                                 vantrel::pretend::BaseSenderEv(sender, id));
  }

  TestEventSpy* Spy() { return Get<TestEventSpy>("Canvas/Main/Spy"); }
  std::vector<std::string> Ids() {
    std::vector<std::string> out;
    for (const auto& s : Spy()->seen) out.push_back(s.id);
    return out;
  }
  size_t Count(std::string_view id) {
    size_t c = 0;
    for (const auto& s : Spy()->seen) c += s.id == id;
    return c;
  }
};

// The real game content, started on one scene with an empty data folder that survives Stop/Start.
class BathApp : public testsupport::RealContentGame {
 public:
  explicit BathApp(float dt = 1.0f / 60.0f) : RealContentGame(ScratchPath("data")) {
    RegisterAllTypes();
    backend().clock.SetDelta(dt);
  }

  engine::App& Start(const std::string& scene) {
    RealContentGame::Start();
    EXPECT_TRUE(app().scenes().LoadSceneNow(scene));
    app().RunFrame();
    return app();
  }

  vantrel::pretend::PtdGameController* Controller() {
    engine::Node* n = N("GameController");
    return n ? n->GetBehaviour<vantrel::pretend::PtdGameController>() : nullptr;
  }
  bool DataExists(const std::string& file) const { return fs::exists(data() / file); }
  // A saved file as the game wrote it (empty when missing).
  std::string ReadData(const std::string& file) const {
    std::ifstream in(data() / file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A file in the data folder as a previous run (or damage) left it; to be written before Start.
  void WriteData(const std::string& file, const std::string& text) const { WriteFile(data() / file, text); }
  // The names of the files in the data folder.
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data(), ec))
      out.push_back(entry.path().filename().string());
    return out;
  }

  // From the menu, as a child goes: the play button (canvas (0, -150)) to the scene map, then the
  // map's door `door` ("DoorBath"...), and frames until `scene` has started.
  void PlayThroughTheMap(const std::string& door, const std::string& scene) {
    input().Tap(Next(), {320.0f, 568.0f - 150.0f});
    RunInput(1);
    for (int i = 0; i < 180 && app().scenes().activeScene() != "map"; ++i) app().RunFrame();
    ASSERT_EQ(app().scenes().activeScene(), "map");
    EnterThroughTheMapDoor(door, scene);
  }

  // In the scene map (as a home button leads there), the door `door`, and frames until `scene` has
  // started.
  void EnterThroughTheMapDoor(const std::string& door, const std::string& scene) {
    ASSERT_EQ(app().scenes().activeScene(), "map");
    app().RunFrame();
    engine::Node* doorNode = N("Canvas/Main/Objects/" + door);
    ASSERT_NE(doorNode, nullptr) << door;
    input().Tap(Next(), doorNode->rect().WorldPosition());
    RunInput(1);
    for (int i = 0; i < 180 && app().scenes().activeScene() != scene; ++i) app().RunFrame();
    ASSERT_EQ(app().scenes().activeScene(), scene);
  }
};

// The screen point of canvas position `canvas` on the reference screen (canvas units are pixels).
inline engine::Vec2 Screen(engine::Vec2 canvas) {
  return kCentre + canvas;
}

// A real scene played through a BathApp, seen by its objects (under Canvas/Main/Objects) and where
// they are on the canvas; a test's own view adds the scene's parts and gestures.
class SceneView {
 public:
  explicit SceneView(BathApp& t) : m_t(t) {}

  engine::Node* Obj(const std::string& path) { return m_t.N("Canvas/Main/Objects/" + path); }
  // Where an object is on the canvas (its pivot), whatever it is parented to.
  engine::Vec2 At(const std::string& path) {
    const engine::Vec2 s = Obj(path)->rect().WorldPosition();
    return {s.x - kCentre.x, s.y - kCentre.y};
  }

 protected:
  BathApp& m_t;
};

}  // namespace caretest
