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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_types.h"
#include "core/game_persisters.h"
#include "core/vantrel_engine.h"
#include "engine/app.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"
#include "pretend/core/ptd_game_controller.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/ptd_persister.h"

namespace caretest {

namespace fs = std::filesystem;

inline constexpr float kDt = 1.0f / 64.0f;
inline constexpr engine::Vec2 kCentre{320.0f, 568.0f};

// Records every event delivered to its object; never takes one.
class CareEventSpy : public vantrel::pretend::PtdComponentActive {
  QF_BEHAVIOUR(CareEventSpy)

 public:
  struct Seen {
    std::string sender;
    std::string id;
    long frame = 0;
  };
  bool OnReceiveEvent(const vantrel::pretend::BaseSenderEv& ev, vantrel::pretend::EventScope) override {
    seen.push_back({ev.m_senderId, ev.m_eventId, app() ? app()->frameCount() : 0});
    return false;
  }
  std::vector<Seen> seen;
};

// Every type the game registers (the care types among them), and the spy.
inline void RegisterAllTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Global();
  quenfold::RegisterGameTypes(r);
  r.Register<CareEventSpy>();
}

inline fs::path ScratchPath(const std::string& kind) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  // The process id keeps two runs of the same test (two build folders) apart.
  return fs::temp_directory_path() / ("quenfold_care_" + kind + "_" + std::to_string(getpid()) + "_" + name);
}

inline void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string Num(float v) {
  std::string s = std::to_string(v);
  return s;
}

// A node with a rect and behaviours, as scene JSON; `extra` is appended inside the node object.
inline std::string NodeJson(const std::string& name, engine::Vec2 pos, engine::Vec2 size, const std::string& behaviours,
                            const std::string& extra = "") {
  return R"({ "name": ")" + name + R"(", "rect": { "pos": [)" + Num(pos.x) + ", " + Num(pos.y) + R"(], "size": [)" +
         Num(size.x) + ", " + Num(size.y) + R"(] }, "behaviours": [ )" + behaviours + " ]" +
         (extra.empty() ? "" : ", " + extra) + " }";
}

// A filter for events from anywhere else (Global scope, ids compared exactly).
inline std::string GlobalFilter(const std::string& sender, const std::string& id) {
  return R"({ "m_type": "Global", "m_eventId": ")" + id + R"(", "m_senderId": ")" + sender + R"(" })";
}
inline std::string Ev(const std::string& sender, const std::string& id) {
  return R"({ "m_senderId": ")" + sender + R"(", "m_eventId": ")" + id + R"(" })";
}

class CareSceneApp {
 public:
  CareSceneApp() : content_(ScratchPath("content")), data_(ScratchPath("data")) {
    std::error_code ec;
    fs::remove_all(content_, ec);
    fs::remove_all(data_, ec);
    RegisterAllTypes();
    const fs::path clip = fs::path(QUENFOLD_TEST_DATA_DIR) / "audio" / "tone_0_5s.wav";
    fs::create_directories(content_ / "audio");
    for (const char* name : {"tune_menu", "tune_game", "squeak", "splash", "scrub"})
      fs::copy_file(clip, content_ / "audio" / (std::string(name) + ".wav"));
    Content("build.json", R"({ "scenes": ["play", "other"] })");
    Content("prefabs/engine.json", R"({ "root": { "name": "VantrelEngine", "behaviours": [ { "type": "VantrelEngine",
      "m_systemTemplates": ["prefabs/systems/persisters", "prefabs/systems/audio", "prefabs/systems/shell"] } ] } })");
    Content("prefabs/systems/persisters.json", R"({ "root": { "name": "GamePersisters",
      "behaviours": [ { "type": "GamePersisters" } ],
      "children": [ { "name": "Ptd", "behaviours": [ { "type": "PtdPersister" } ] } ] } })");
    Content("prefabs/systems/shell.json", R"({ "root": { "name": "Shell", "behaviours": [ { "type": "QuenfoldPtdSystem",
      "m_bgmMenu": "tune_menu", "m_bgmGame": "tune_game" } ] } })");
    std::string sources, players;
    for (int i = 0; i < 8; ++i) {
      const std::string n = "Sound" + std::to_string(i);
      sources += std::string(i ? ", " : "") + "\"@Sfx/" + n + ":CSound\"";
      players += std::string(i ? ", " : "") + R"({ "name": ")" + n +
                 R"(", "behaviours": [ { "type": "AudioPlayer" }, { "type": "CSound" } ] })";
    }
    Content("prefabs/systems/audio.json", R"({ "root": { "name": "AudioSystem", "behaviours": [ { "type": "AudioSystem" } ],
      "children": [ { "name": "Sfx", "behaviours": [ { "type": "SfxManager", "m_path": "audio", "m_sources": [ )" +
                                              sources + R"( ] } ], "children": [ )" + players + " ] } ] } }");
    Content("scenes/other.json", Scene("other", ""));
    backend_.clock.SetDelta(kDt);
  }
  ~CareSceneApp() {
    app_.reset();
    std::error_code ec;
    fs::remove_all(content_, ec);
    fs::remove_all(data_, ec);
  }
  CareSceneApp(const CareSceneApp&) = delete;
  CareSceneApp& operator=(const CareSceneApp&) = delete;

  static std::string Scene(const std::string& screenId, const std::string& objects) {
    return R"({ "nodes": [
  { "prefab": "prefabs/engine" },
  { "name": "SceneStarter", "behaviours": [ { "type": "SceneStarter", "m_sceneControllerObjs": ["@GameController"] } ] },
  { "name": "GameController",
    "behaviours": [ { "type": "PtdGameController", "m_screenId": ")" +
           screenId + R"(", "m_mainScreen": "@Canvas/Main",
                      "m_objectRoot": "@Canvas/Main/Objects", "m_layerGroup": "@Canvas/Main/Objects" } ] },
  { "name": "Canvas",
    "behaviours": [ { "type": "CanvasScaler", "referenceResolution": [640, 1136], "matchMode": "Expand" } ],
    "children": [
      { "name": "Main", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] }, "children": [
        { "name": "Spy", "behaviours": [ { "type": "PtdObject" }, { "type": "CareEventSpy" } ] },
        { "name": "Sender", "behaviours": [ { "type": "PtdObject" } ] },
        { "name": "Objects", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] }, "children": [ )" +
           objects + R"( ] } ] } ] }
] })";
  }

  void Content(const std::string& file, const std::string& text) { WriteFile(content_ / file, text); }
  void PlayScene(const std::string& objects) { Content("scenes/play.json", Scene("play", objects)); }

  engine::App& Start() {
    engine::AppConfig config;
    config.contentDir = content_.string();
    config.dataDir = data_.string();
    app_ = std::make_unique<engine::App>(config, backend_.Backends());
    EXPECT_TRUE(app_->scenes().LoadSceneNow("play"));
    app_->RunFrame();
    return *app_;
  }

  engine::App& app() { return *app_; }
  platform::headless::SimulatedAudioDevice& audio() { return backend_.audio; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->RunFrame();
  }

  engine::Node* N(const std::string& path) { return app_->world().FindPath(path); }
  engine::Node* Obj(const std::string& name) { return N("Canvas/Main/Objects/" + name); }
  template <class T>
  T* Get(const std::string& path) {
    engine::Node* n = N(path);
    return n ? n->GetBehaviour<T>() : nullptr;
  }
  vantrel::pretend::PtdGameController* Controller() { return Get<vantrel::pretend::PtdGameController>("GameController"); }
  // Routes an event from the "Sender" object, as a component of it would send it.
  void Send(const std::string& sender, const std::string& id) {
    Controller()->BroadcastEvent(Get<vantrel::pretend::PtdObject>("Canvas/Main/Sender"),
                                 vantrel::pretend::BaseSenderEv(sender, id));
  }

  CareEventSpy* Spy() { return Get<CareEventSpy>("Canvas/Main/Spy"); }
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
  fs::path content_;
  fs::path data_;
  platform::headless::HeadlessBackend backend_;
  std::unique_ptr<engine::App> app_;
};

// The real game content, started on one scene with an empty data folder that survives Stop/Start.
class BathApp {
 public:
  explicit BathApp(float dt = 1.0f / 60.0f) : data_(ScratchPath("data")) {
    std::error_code ec;
    fs::remove_all(data_, ec);
    RegisterAllTypes();
    backend_.clock.SetDelta(dt);
  }
  ~BathApp() {
    app_.reset();
    std::error_code ec;
    fs::remove_all(data_, ec);
  }
  BathApp(const BathApp&) = delete;
  BathApp& operator=(const BathApp&) = delete;

  engine::App& Start(const std::string& scene) {
    engine::AppConfig config;
    config.contentDir = QUENFOLD_CONTENT_DIR;
    config.dataDir = data_.string();
    app_ = std::make_unique<engine::App>(config, backend_.Backends());
    EXPECT_TRUE(app_->scenes().LoadSceneNow(scene));
    app_->RunFrame();
    return *app_;
  }
  void Stop() { app_.reset(); }

  engine::App& app() { return *app_; }
  platform::headless::ScriptedInput& input() { return backend_.input; }
  platform::headless::SimulatedAudioDevice& audio() { return backend_.audio; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->RunFrame();
  }
  // Runs frames until everything scheduled has been delivered, then `after` more.
  void RunInput(int after = 1) {
    while (!backend_.input.Done()) app_->RunFrame();
    Frames(after);
  }
  long Next() const { return backend_.input.NextFrame(); }

  engine::Node* N(const std::string& path) { return app_->world().FindPath(path); }
  vantrel::pretend::PtdGameController* Controller() {
    engine::Node* n = N("GameController");
    return n ? n->GetBehaviour<vantrel::pretend::PtdGameController>() : nullptr;
  }
  // Sounds asked of the audio device, by clip name.
  size_t Plays(std::string_view clip) const {
    size_t n = 0;
    for (const auto& p : backend_.audio.PlayLog()) n += fs::path(p.clipPath).stem().string() == clip;
    return n;
  }
  bool DataExists(const std::string& file) const { return fs::exists(data_ / file); }

 private:
  fs::path data_;
  platform::headless::HeadlessBackend backend_;
  std::unique_ptr<engine::App> app_;
};

}  // namespace caretest
