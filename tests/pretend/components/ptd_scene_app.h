#pragma once
// A headless pretend-play game over a scratch content folder: the engine prefab with the persistence
// system (holding the pretend-play persister), the pretend-play system and an audio system with a few
// short clips; two scenes written by each test, "play" and "other", each a pretend-play scene with a
// game controller whose main root is Canvas/Main/Objects. The screen is the reference canvas
// (640 x 1136), so canvas units are pixels and the canvas centre sits at screen (320, 568); frames
// run at 1/64 s, so times add up exactly in floating point.
//
// Input goes through the engine's real pointer dispatch (ScriptedInput -> engine::Input -> pointer
// triggers -> gesture handlers). Every scene carries a "Spy" object whose component records every
// event the router delivers to it, with the frame it arrived in (every event visits every object, so
// the spy sees each once).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_types.h"
#include "core/core_types.h"
#include "core/game_persisters.h"
#include "core/vantrel_engine.h"
#include "engine/app.h"
#include "engine/engine_types.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"
#include "pretend/components/component_types.h"
#include "pretend/core/event_records.h"
#include "pretend/core/pretend_core_types.h"
#include "pretend/core/ptd_component_active.h"
#include "pretend/core/ptd_game_controller.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/ptd_persister.h"
#include "support/scratch_content_game.h"
#include "support/scratch_files.h"
#include "tween/tween_types.h"
#include "ui/gesture_handler.h"
#include "ui/ui_types.h"

namespace ptdtest {

namespace fs = std::filesystem;

inline constexpr float kDt = 1.0f / 64.0f;
// The canvas centre on screen.
inline constexpr engine::Vec2 kCentre{320.0f, 568.0f};

// Records every event delivered to its object; never takes one.
class TestEventSpy : public vantrel::pretend::PtdComponentActive {
  QF_BEHAVIOUR(TestEventSpy)

 public:
  struct Seen {
    std::string sender;
    std::string id;
    long frame = 0;
  };
  bool ReactsWhileInactive() const override { return true; }
  bool ReceivesEveryEvent() const override { return true; }
  bool ReactToEvent(const vantrel::pretend::BaseSenderEv& ev, vantrel::pretend::EventScope) override {
    seen.push_back({ev.m_senderId, ev.m_eventId, app() ? app()->frameCount() : 0});
    return false;
  }
  std::vector<Seen> seen;
};

inline fs::path ScratchPath(const std::string& kind) {
  return testsupport::TestScratchPath("ptdcomp", kind);
}

using testsupport::WriteFile;

// A node with a rect and behaviours, as scene JSON. `extra` is appended inside the node object
// (children, active flag).
inline std::string NodeJson(const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                            const std::string& behaviours, const std::string& extra = "") {
  auto num = [](float v) {
    std::string s = std::to_string(v);
    return s;
  };
  return R"({ "name": ")" + name + R"(", "rect": { "pos": [)" + num(pos.x) + ", " + num(pos.y) +
         R"(], "size": [)" + num(size.x) + ", " + num(size.y) + R"(] }, "behaviours": [ )" + behaviours +
         " ]" + (extra.empty() ? "" : ", " + extra) + " }";
}

// The scene around `objects` (comma-separated node JSON under Canvas/Main/Objects) and `others`
// (further nodes under Canvas/Main, drawn behind the objects).
inline std::string PretendScene(const std::string& screenId, const std::string& objects,
                                const std::string& others = "") {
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
        { "name": "Spy", "behaviours": [ { "type": "PtdObject" }, { "type": "TestEventSpy" } ] })" +
         (others.empty() ? "" : ",\n        " + others) + R"(,
        { "name": "Objects", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] }, "children": [ )" +
         objects + R"( ] } ] } ] }
] })";
}

// A sender event record as JSON.
inline std::string Ev(const std::string& sender, const std::string& id) {
  return R"({ "m_senderId": ")" + sender + R"(", "m_eventId": ")" + id + R"(" })";
}
// A filter for events from anywhere else (Global scope, ids compared exactly).
inline std::string GlobalFilter(const std::string& sender, const std::string& id) {
  return R"({ "m_type": "Global", "m_eventId": ")" + id + R"(", "m_senderId": ")" + sender + R"(" })";
}
// A scale tween of `seconds` that changes nothing visible, to give a reaction its running time.
inline std::string WaitTween(const std::string& id, float seconds) {
  const std::string s = std::to_string(seconds);
  return R"({ "type": "TweenScale", "m_tweenData": { "m_id": ")" + id + R"(" }, "m_type": "UiRect",
              "m_scaleData": [ { "m_scale": [1, 1], "m_tween": { "m_easeType": "Linear",
                "m_timeData": { "m_duration": { "m_min": )" +
         s + ", \"m_max\": " + s + " } } } } ] }";
}
// A tappable button object that sends one event on every tap.
inline std::string Button(const std::string& name, engine::Vec2 pos, const std::string& sender,
                          const std::string& id) {
  return NodeJson(name, pos, {80, 80},
                  R"({ "type": "Image" }, { "type": "PtdObject" },
                 { "type": "PtdTappable", "m_startIdx": -1, "m_tapData": [ )" +
                      Ev(sender, id) + " ] }");
}

// Short clips under `content`/audio with these names (without extension), all the same half-second
// tone of the test fixtures.
inline void CopyClips(const fs::path& content, std::initializer_list<const char*> names) {
  const fs::path clip = fs::path(QUENFOLD_TEST_DATA_DIR) / "audio" / "tone_0_5s.wav";
  fs::create_directories(content / "audio");
  for (const char* name : names) fs::copy_file(clip, content / "audio" / (std::string(name) + ".wav"));
}

// The persistence system prefab, holding the pretend-play persister.
inline constexpr const char* kPersistersPrefab = R"({ "root": { "name": "GamePersisters",
      "behaviours": [ { "type": "GamePersisters" } ],
      "children": [ { "name": "Ptd", "behaviours": [ { "type": "PtdPersister" } ] } ] } })";

// An audio system prefab whose effects manager plays the clips under "audio" on `players` pooled
// players.
inline std::string SfxAudioPrefab(int players) {
  std::string sources, nodes;
  for (int i = 0; i < players; ++i) {
    const std::string n = "Sound" + std::to_string(i);
    sources += std::string(i ? ", " : "") + "\"@Sfx/" + n + ":CSound\"";
    nodes += std::string(i ? ", " : "") + R"({ "name": ")" + n +
             R"(", "behaviours": [ { "type": "AudioPlayer" }, { "type": "CSound" } ] })";
  }
  return R"({ "root": { "name": "AudioSystem", "behaviours": [ { "type": "AudioSystem" } ],
      "children": [ { "name": "Sfx", "behaviours": [ { "type": "SfxManager", "m_path": "audio", "m_sources": [ )" +
         sources + R"( ] } ], "children": [ )" + nodes + " ] } ] } }";
}

class PtdSceneApp : public testsupport::ScratchContentGame {
 public:
  PtdSceneApp() : ScratchContentGame("ptdcomp") {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    engine::RegisterEngineTypes(r);
    vantrel::RegisterCoreTypes(r);
    vantrel::RegisterAudioTypes(r);
    vantrel::RegisterTweenTypes(r);
    vantrel::RegisterUiTypes(r);
    vantrel::pretend::RegisterPretendCoreTypes(r);
    vantrel::pretend::RegisterPretendComponentTypes(r);
    r.Register<TestEventSpy>();

    CopyClips(contentDir(), {"pick", "drop", "rub", "bell", "ding"});
    Content("build.json", R"({ "scenes": ["play", "other"] })");
    Content("prefabs/engine.json",
            R"({ "root": { "name": "VantrelEngine", "behaviours": [ { "type": "VantrelEngine",
      "m_systemTemplates": ["prefabs/systems/persisters", "prefabs/systems/ptd", "prefabs/systems/audio"] } ] } })");
    Content("prefabs/systems/persisters.json", kPersistersPrefab);
    Content("prefabs/systems/ptd.json",
            R"({ "root": { "name": "PtdSystem", "behaviours": [ { "type": "PtdSystem" } ] } })");
    Content("prefabs/systems/audio.json", SfxAudioPrefab(16));
    Content("scenes/other.json", PretendScene("other", ""));
    backend().clock.SetDelta(kDt);
  }
  // The "play" scene with these objects (and further nodes under Canvas/Main).
  void PlayScene(const std::string& objects, const std::string& others = "") {
    Content("scenes/play.json", PretendScene("play", objects, others));
  }

  // Starts the application on the "play" scene and runs its first frame (controllers start there).
  engine::App& Start() {
    engine::App& started = MakeAppOnFolders();
    EXPECT_TRUE(started.scenes().LoadSceneNow("play"));
    started.RunFrame();
    return started;
  }

  // --- running (frames, input and sounds: HeadlessPlay) ---
  long Frame() { return app().frameCount(); }

  // --- the scene ---
  engine::Node* Obj(const std::string& name) { return N("Canvas/Main/Objects/" + name); }
  template <class T>
  T* Get(const std::string& path) {
    engine::Node* n = N(path);
    return n ? n->GetBehaviour<T>() : nullptr;
  }
  vantrel::pretend::PtdObject* Ptd(engine::Node* n) {
    return n ? n->GetBehaviour<vantrel::pretend::PtdObject>() : nullptr;
  }
  vantrel::pretend::PtdGameController* Controller() {
    return Get<vantrel::pretend::PtdGameController>("GameController");
  }
  // Screen point of a node's pivot.
  static engine::Vec2 ScreenOf(const engine::Node* n) { return n->rect().WorldPosition(); }
  static engine::Vec2 Pos(const engine::Node* n) { return n->rect().anchoredPosition; }

  // --- events seen by the spy ---
  TestEventSpy* Spy() { return Get<TestEventSpy>("Canvas/Main/Spy"); }
  size_t Count(std::string_view id) {
    size_t c = 0;
    for (const auto& s : Spy()->seen) c += s.id == id;
    return c;
  }
  std::vector<long> FramesOf(std::string_view id) {
    std::vector<long> out;
    for (const auto& s : Spy()->seen)
      if (s.id == id) out.push_back(s.frame);
    return out;
  }
  std::vector<std::string> Ids() {
    std::vector<std::string> out;
    for (const auto& s : Spy()->seen) out.push_back(s.id);
    return out;
  }

  // --- saved state ---
  vantrel::pretend::PtdPersister* Persister() {
    auto* e = vantrel::VantrelEngine::Instance();
    auto* p = e ? e->GetSystem<vantrel::GamePersisters>() : nullptr;
    return p ? p->GetPersister<vantrel::pretend::PtdPersister>() : nullptr;
  }
  // The keys of an object's record in the current scene's saved list, in order.
  std::vector<std::string> SavedKeys(std::string_view objectId) {
    std::vector<std::string> keys;
    auto* persister = Persister();
    auto record = persister ? persister->GetObjectData(objectId) : nullptr;
    if (record)
      for (const auto& kv : record->kv) keys.push_back(kv.k);
    return keys;
  }
};

// How far content scrolled by swipe deltas (a shelf, a picking strip) follows a finger that moves
// `length` pixels along one axis in `frames` even steps (ScriptedInput::Drag): the engine starts a
// drag only once the finger is more than kDragThresholdPixels from where it went down, and the
// gesture handler starts a swipe only once the finger is more than m_swipDistanceTreshold from where
// the drag began; the update that starts the swipe scrolls nothing. Every later step scrolls by the
// step. (A dragged object is different: it keeps its grip and follows the whole way.)
inline float Followed(float length, int frames) {
  const float step = length / static_cast<float>(frames);
  int k = 1;
  while (static_cast<float>(k) * step <= engine::kDragThresholdPixels) ++k;
  const int begin = k;
  while (static_cast<float>(k - begin) * step <= vantrel::CGestureHandler::m_swipDistanceTreshold) ++k;
  return static_cast<float>(frames - k) * step;
}

}  // namespace ptdtest
