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
#include <unistd.h>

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
#include "support/accepted_terms.h"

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
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  // The process id keeps two runs of the same test (two build folders) apart.
  return fs::temp_directory_path() / ("quenfold_care_" + kind + "_" + std::to_string(getpid()) + "_" + name);
}

inline std::string Num(float v) {
  std::string s = std::to_string(v);
  return s;
}

class CareSceneApp {
 public:
  CareSceneApp() : m_content(ScratchPath("content")), m_data(ScratchPath("data")) {
    std::error_code ec;
    fs::remove_all(m_content, ec);
    fs::remove_all(m_data, ec);
    RegisterAllTypes();
    const fs::path clip = fs::path(QUENFOLD_TEST_DATA_DIR) / "audio" / "tone_0_5s.wav";
    fs::create_directories(m_content / "audio");
    for (const char* name : {"tune_menu", "tune_game", "squeak", "splash", "scrub"})
      fs::copy_file(clip, m_content / "audio" / (std::string(name) + ".wav"));
    Content("build.json", R"({ "scenes": ["play", "other"] })");
    Content("prefabs/engine.json",
            R"({ "root": { "name": "VantrelEngine", "behaviours": [ { "type": "VantrelEngine",
      "m_systemTemplates": ["prefabs/systems/persisters", "prefabs/systems/audio", "prefabs/systems/shell"] } ] } })");
    Content("prefabs/systems/persisters.json", R"({ "root": { "name": "GamePersisters",
      "behaviours": [ { "type": "GamePersisters" } ],
      "children": [ { "name": "Ptd", "behaviours": [ { "type": "PtdPersister" } ] } ] } })");
    Content("prefabs/systems/shell.json",
            R"({ "root": { "name": "Shell", "behaviours": [ { "type": "QuenfoldPtdSystem",
      "m_bgmMenu": "tune_menu", "m_bgmGame": "tune_game" } ] } })");
    std::string sources, players;
    for (int i = 0; i < 8; ++i) {
      const std::string n = "Sound" + std::to_string(i);
      sources += std::string(i ? ", " : "") + "\"@Sfx/" + n + ":CSound\"";
      players += std::string(i ? ", " : "") + R"({ "name": ")" + n +
                 R"(", "behaviours": [ { "type": "AudioPlayer" }, { "type": "CSound" } ] })";
    }
    Content("prefabs/systems/audio.json",
            R"({ "root": { "name": "AudioSystem", "behaviours": [ { "type": "AudioSystem" } ],
      "children": [ { "name": "Sfx", "behaviours": [ { "type": "SfxManager", "m_path": "audio", "m_sources": [ )" +
                sources + R"( ] } ], "children": [ )" + players + " ] } ] } }");
    Content("scenes/other.json", Scene("other", ""));
    m_backend.clock.SetDelta(kDt);
  }
  ~CareSceneApp() {
    m_app.reset();
    std::error_code ec;
    fs::remove_all(m_content, ec);
    fs::remove_all(m_data, ec);
  }
  CareSceneApp(const CareSceneApp&) = delete;
  CareSceneApp& operator=(const CareSceneApp&) = delete;

  // A pretend-play scene with a "Sender" object beside the spy.
  static std::string Scene(const std::string& screenId, const std::string& objects) {
    return ptdtest::PretendScene(screenId, objects,
                                 R"({ "name": "Sender", "behaviours": [ { "type": "PtdObject" } ] })");
  }

  void Content(const std::string& file, const std::string& text) { WriteFile(m_content / file, text); }
  void PlayScene(const std::string& objects) { Content("scenes/play.json", Scene("play", objects)); }

  engine::App& Start() {
    engine::AppConfig config;
    config.contentDir = m_content.string();
    config.dataDir = m_data.string();
    m_app = std::make_unique<engine::App>(config, m_backend.Backends());
    EXPECT_TRUE(m_app->scenes().LoadSceneNow("play"));
    m_app->RunFrame();
    return *m_app;
  }

  engine::App& app() { return *m_app; }
  platform::headless::SimulatedAudioDevice& audio() { return m_backend.audio; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_app->RunFrame();
  }

  engine::Node* N(const std::string& path) { return m_app->world().FindPath(path); }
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

 private:
  fs::path m_content;
  fs::path m_data;
  platform::headless::HeadlessBackend m_backend;
  std::unique_ptr<engine::App> m_app;
};

// The real game content, started on one scene with an empty data folder that survives Stop/Start.
class BathApp {
 public:
  explicit BathApp(float dt = 1.0f / 60.0f) : m_data(ScratchPath("data")) {
    std::error_code ec;
    fs::remove_all(m_data, ec);
    RegisterAllTypes();
    m_backend.clock.SetDelta(dt);
  }
  ~BathApp() {
    m_app.reset();
    std::error_code ec;
    fs::remove_all(m_data, ec);
  }
  BathApp(const BathApp&) = delete;
  BathApp& operator=(const BathApp&) = delete;

  engine::App& Start(const std::string& scene) {
    engine::AppConfig config;
    config.contentDir = QUENFOLD_CONTENT_DIR;
    config.dataDir = m_data.string();
    testsupport::AcceptTermsIn(m_data);
    m_app = std::make_unique<engine::App>(config, m_backend.Backends());
    EXPECT_TRUE(m_app->scenes().LoadSceneNow(scene));
    m_app->RunFrame();
    return *m_app;
  }
  void Stop() { m_app.reset(); }

  engine::App& app() { return *m_app; }
  platform::headless::HeadlessBackend& backend() { return m_backend; }
  platform::headless::ScriptedInput& input() { return m_backend.input; }
  platform::headless::SimulatedAudioDevice& audio() { return m_backend.audio; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_app->RunFrame();
  }
  // Runs frames until everything scheduled has been delivered, then `after` more.
  void RunInput(int after = 1) {
    while (!m_backend.input.Done()) m_app->RunFrame();
    Frames(after);
  }
  long Next() const { return m_backend.input.NextFrame(); }

  engine::Node* N(const std::string& path) { return m_app->world().FindPath(path); }
  vantrel::pretend::PtdGameController* Controller() {
    engine::Node* n = N("GameController");
    return n ? n->GetBehaviour<vantrel::pretend::PtdGameController>() : nullptr;
  }
  // Sounds asked of the audio device, by clip name.
  size_t Plays(std::string_view clip) const {
    size_t n = 0;
    for (const auto& p : m_backend.audio.PlayLog()) n += fs::path(p.clipPath).stem().string() == clip;
    return n;
  }
  bool DataExists(const std::string& file) const { return fs::exists(m_data / file); }
  // A saved file as the game wrote it (empty when missing).
  std::string ReadData(const std::string& file) const {
    std::ifstream in(m_data / file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A file in the data folder as a previous run (or damage) left it; to be written before Start.
  void WriteData(const std::string& file, const std::string& text) const { WriteFile(m_data / file, text); }
  // The names of the files in the data folder.
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_data, ec))
      out.push_back(entry.path().filename().string());
    return out;
  }

  // From the menu, as a child goes: the play button (canvas (0, -150)) to the scene map, then the
  // map's door `door` ("DoorBath"...), and frames until `scene` has started.
  void PlayThroughTheMap(const std::string& door, const std::string& scene) {
    m_backend.input.Tap(Next(), {320.0f, 568.0f - 150.0f});
    RunInput(1);
    for (int i = 0; i < 180 && m_app->scenes().activeScene() != "map"; ++i) m_app->RunFrame();
    ASSERT_EQ(m_app->scenes().activeScene(), "map");
    EnterThroughTheMapDoor(door, scene);
  }

  // In the scene map (as a home button leads there), the door `door`, and frames until `scene` has
  // started.
  void EnterThroughTheMapDoor(const std::string& door, const std::string& scene) {
    ASSERT_EQ(m_app->scenes().activeScene(), "map");
    m_app->RunFrame();
    engine::Node* doorNode = N("Canvas/Main/Objects/" + door);
    ASSERT_NE(doorNode, nullptr) << door;
    m_backend.input.Tap(Next(), doorNode->rect().WorldPosition());
    RunInput(1);
    for (int i = 0; i < 180 && m_app->scenes().activeScene() != scene; ++i) m_app->RunFrame();
    ASSERT_EQ(m_app->scenes().activeScene(), scene);
  }

 private:
  fs::path m_data;
  platform::headless::HeadlessBackend m_backend;
  std::unique_ptr<engine::App> m_app;
};

}  // namespace caretest
