#pragma once
// A headless application for the game shell's tests: over scratch content, an engine carrying the
// persisters (with the scene persister), an audio system with a small player pool, the game's
// language system with three tables, the shell system and, when asked, a stand-in rate prompt. Scenes
// are written per test: index 0 of the build order is the menu.
//
// The music clips are copies of the game's own clips, so the simulated audio device knows their
// lengths.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "audio/audio_types.h"
#include "audio/sfx_manager.h"
#include "core/core_test_app.h"
#include "core/system.h"
#include "core/vantrel_engine.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "engine/ui_elements.h"
#include "game/shell/quenfold_ptd_locale.h"
#include "game/shell/quenfold_ptd_system.h"
#include "game/shell/shell_types.h"
#include "locale/locale_types.h"
#include "pretend/core/pretend_core_types.h"
#include "pretend/core/ptd_persister.h"
#include "prompts/i_rate_game_manager.h"
#include "prompts/prompt_types.h"
#include "tween/tween_types.h"

namespace shelltest {

// A rate prompt stand-in with the counting rules of the real one: the count rises by AddCount,
// Show(false) shows unless the player has answered and starts the count again from 0.
class FakeRateGameManager : public engine::Behaviour,
                            public vantrel::ISystem,
                            public quenfold::IRateGameManager {
  QF_BEHAVIOUR(FakeRateGameManager)

 public:
  void Reflect(engine::Fields& f) override {
    f.Field("m_checkCounterOnChangeScene", m_checkCounterOnChangeScene);
    f.Field("m_showCounter", m_showCounter);
    f.Field("m_stopRateGame", m_stopRateGame);
  }
  void InitSystem() override {}
  void StartSystem(vantrel::VantrelEngine&) override {}
  void UpdateSystem(float) override {}
  void OnChangeScene(int) override {}

  bool CheckCounterOnChangeScene() const override { return m_checkCounterOnChangeScene; }
  bool IsExceedCounter() const override { return m_counter >= m_showCounter; }
  bool IsStopShowRate() const override { return m_stopRateGame; }
  void Show(bool checkCounter) override {
    ++m_showCalls;
    if (m_stopRateGame || (checkCounter && m_counter < m_showCounter)) return;
    m_counter = 0;
    m_showing = true;
  }
  void AddCount() override { ++m_counter; }

  bool IsViewShowing() const override { return m_showing; }
  bool IsViewTransitioning() const override { return m_transitioning; }
  void HideView() override {
    ++m_hideCalls;
    m_showing = false;
  }

  bool m_checkCounterOnChangeScene = false;
  int32_t m_showCounter = 3;
  bool m_stopRateGame = false;
  int m_counter = 0;
  int m_showCalls = 0;
  int m_hideCalls = 0;
  bool m_showing = false;
  bool m_transitioning = false;
};

struct ShellConfig {
  bool withRateManager = false;
  std::string rateFields;   // extra authored fields of the stand-in ("\"m_showCounter\": 2")
  std::string shellFields;  // extra authored fields of the shell system
  // The shell system's store links.
  std::string links =
      R"("MoreAndroid1": "https://example.org/android", "MoreAmazon": "https://example.org/amazon")";
  std::string languagePanel;  // children of the language system's node (JSON nodes)

  static ShellConfig Shell(std::string fields) {
    ShellConfig c;
    c.shellFields = std::move(fields);
    return c;
  }
  static ShellConfig Rate(std::string fields = {}) {
    ShellConfig c;
    c.withRateManager = true;
    c.rateFields = std::move(fields);
    return c;
  }
  static ShellConfig Panel(std::string children) {
    ShellConfig c;
    c.languagePanel = std::move(children);
    return c;
  }
};

class ShellTestApp : public coretest::TestApp {
 public:
  ShellTestApp() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    vantrel::RegisterTweenTypes(registry);
    vantrel::RegisterAudioTypes(registry);
    vantrel::RegisterLocaleTypes(registry);
    vantrel::pretend::RegisterPretendCoreTypes(registry);
    quenfold::RegisterPromptTypes(registry);
    quenfold::pretend::RegisterShellTypes(registry);
    registry.Register<FakeRateGameManager>();
    CopyClip(std::string(QUENFOLD_CONTENT_DIR) + "/audio/bg_kids_menu.ogg", "bg_kids_menu");
    CopyClip(std::string(QUENFOLD_CONTENT_DIR) + "/audio/bg_kids_gameplay.ogg", "bg_kids_gameplay");
    CopyClip(std::string(QUENFOLD_CONTENT_DIR) + "/audio/pop.ogg", "pop");
    CopyClip(std::string(QUENFOLD_TEST_DATA_DIR) + "/audio/tone_1_25s.ogg", "bg_custom");
    Table("en", R"({ "txt_play": "Play", "txt_sound": "Sound", "txt_only_en": "Only English" })");
    Table("es", R"({ "txt_play": "Jugar", "txt_sound": "Sonido" })");
    Table("ar", R"({ "txt_play": "العب", "txt_sound": "الأصوات" })");
  }

  void Table(const std::string& lang, const std::string& text) {
    Content("locale/locale_" + lang + ".json", text);
  }

  // The engine prefab and its system templates.
  void Engine(const ShellConfig& config = {}) {
    Content("prefabs/systems/persisters.json", R"({ "root": { "name": "GamePersisters",
      "behaviours": [ { "type": "GamePersisters" } ],
      "children": [ { "name": "Ptd", "behaviours": [ { "type": "PtdPersister" } ] } ] } })");
    Content("prefabs/systems/audio.json", R"({ "root": { "name": "AudioSystem",
      "behaviours": [ { "type": "AudioSystem" } ],
      "children": [ { "name": "Sfx",
        "behaviours": [ { "type": "SfxManager", "m_path": "audio",
                          "m_sources": ["@Sfx/S0:CSound", "@Sfx/S1:CSound", "@Sfx/S2:CSound", "@Sfx/S3:CSound"] } ],
        "children": [
          { "name": "S0", "behaviours": [ { "type": "AudioPlayer" }, { "type": "CSound" } ] },
          { "name": "S1", "behaviours": [ { "type": "AudioPlayer" }, { "type": "CSound" } ] },
          { "name": "S2", "behaviours": [ { "type": "AudioPlayer" }, { "type": "CSound" } ] },
          { "name": "S3", "behaviours": [ { "type": "AudioPlayer" }, { "type": "CSound" } ] } ] } ] } })");
    Content("prefabs/systems/language.json", R"({ "root": { "name": "Language",
      "behaviours": [ { "type": "QuenfoldPtdLocale",
                        "m_languages": [ { "m_code": "en" }, { "m_code": "es" }, { "m_code": "ar" } ] } ],
      "children": [ )" + config.languagePanel + R"( ] } })");
    Content("prefabs/systems/shell.json",
            R"({ "root": { "name": "Shell",
      "behaviours": [ { "type": "QuenfoldPtdSystem", )" +
                config.links + (config.shellFields.empty() ? "" : ", " + config.shellFields) + R"( } ] } })");
    std::string templates =
        R"("prefabs/systems/persisters", "prefabs/systems/audio", "prefabs/systems/language")";
    if (config.withRateManager) {
      Content("prefabs/systems/rate.json", R"({ "root": { "name": "RateGameSys",
        "behaviours": [ { "type": "FakeRateGameManager")" +
                                               (config.rateFields.empty() ? "" : ", " + config.rateFields) +
                                               R"( } ] } })");
      templates += R"(, "prefabs/systems/rate")";
    }
    templates += R"(, "prefabs/systems/shell")";
    Content("prefabs/engine.json", R"({ "root": { "name": "VantrelEngine",
      "behaviours": [ { "type": "VantrelEngine", "m_systemTemplates": [ )" +
                                       templates + R"( ] },
                      { "type": "CanvasScaler" } ] } })");
  }

  // A scene with the engine prefab and `nodes` (JSON nodes, comma separated) after it.
  void Scene(const std::string& name, const std::string& nodes = "") {
    Content("scenes/" + name + ".json",
            R"({ "nodes": [ { "prefab": "prefabs/engine" })" + (nodes.empty() ? "" : ", " + nodes) + " ] }");
  }

  // The menu scene: a menu controller (with the two off nodes unless `withOffNodes` is false) and a
  // locale scene manager over a canvas with one localized text, "Canvas/Play".
  void MenuScene(const std::string& name = "menu", bool withOffNodes = true) {
    const std::string offFields =
        withOffNodes ? R"("m_soundOffBtn": "@Canvas/SoundOff", "m_BGMOffBtn": "@Canvas/MusicOff", )" : "";
    Scene(name, R"(
      { "name": "SceneStarter", "behaviours": [ { "type": "SceneStarter", "m_sceneControllerObjs": ["@Menu", "@Locale"] } ] },
      { "name": "Menu", "behaviours": [ { "type": "QuenfoldPtdMenu", )" +
                    offFields +
                    R"("m_defaultPlayScene": "game1" } ] },
      { "name": "Locale", "behaviours": [ { "type": "LocaleSceneManager", "m_root": "@Canvas" } ] },
      { "name": "Canvas", "behaviours": [ { "type": "CanvasScaler" } ], "children": [
        { "name": "Play", "behaviours": [ { "type": "Text", "text": "authored" }, { "type": "LocaleText", "m_textId": "txt_play" } ] },
        { "name": "SoundOff", "behaviours": [ { "type": "Image" } ] },
        { "name": "MusicOff", "behaviours": [ { "type": "Image" } ] } ] })");
  }

  // Loads a scene at the end of a frame and runs the next frame, so its music has started.
  void Change(const std::string& scene) {
    app().scenes().LoadScene(scene);
    app().RunFrame();
    app().RunFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app().RunFrame();
  }

  // --- the systems ---
  static vantrel::VantrelEngine* EngineObject() { return vantrel::VantrelEngine::Instance(); }
  static quenfold::pretend::QuenfoldPtdSystem* Shell() {
    return EngineObject() ? EngineObject()->GetSystem<quenfold::pretend::QuenfoldPtdSystem>() : nullptr;
  }
  static quenfold::pretend::QuenfoldPtdLocale* Locale() {
    return EngineObject() ? EngineObject()->GetSystem<quenfold::pretend::QuenfoldPtdLocale>() : nullptr;
  }
  static vantrel::SfxManager* Sfx() {
    auto* audio = EngineObject() ? EngineObject()->GetSystem<vantrel::AudioSystem>() : nullptr;
    return audio ? audio->GetManager<vantrel::SfxManager>() : nullptr;
  }
  static FakeRateGameManager* Rate() {
    return EngineObject() ? EngineObject()->GetSystem<FakeRateGameManager>() : nullptr;
  }

  // --- what the audio device hears ---
  static bool IsClip(const std::string& path, const std::string& clip) {
    const std::string tail = "/audio/" + clip + ".ogg";
    return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
  }
  // Some voice of the clip is sounding now.
  bool Playing(const std::string& clip) {
    for (const auto& p : backend().audio.PlayLog())
      if (IsClip(p.clipPath, clip) && backend().audio.IsPlaying(p.voice)) return true;
    return false;
  }
  // How many times the device was asked to start the clip.
  size_t Starts(const std::string& clip) {
    size_t n = 0;
    for (const auto& p : backend().audio.PlayLog())
      if (IsClip(p.clipPath, clip)) ++n;
    return n;
  }
  // The volume of the clip's latest voice (-1 when it never played).
  float VolumeOf(const std::string& clip) {
    float volume = -1.0f;
    for (const auto& p : backend().audio.PlayLog())
      if (IsClip(p.clipPath, clip)) volume = backend().audio.VolumeOf(p.voice);
    return volume;
  }

 private:
  void CopyClip(const std::string& from, const std::string& name) {
    const auto to = coretest::ScratchPath("content") / "audio" / (name + ".ogg");
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
  }
};

}  // namespace shelltest
