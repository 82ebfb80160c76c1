#pragma once
// A headless game over a scratch content folder: a few short clips copied from the test fixtures
// under game-like names, four scenes that each carry the engine prefab, and an engine whose only
// system is an audio system built from a prefab the test describes (pool size, playlists). Frames
// run at a fixed 1/8 second, so clip lengths and fade steps are exact in floating point:
// a 0.5 s clip lasts 4 frames, a 1.25 s clip 10 and a 3.5 s clip 28.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_system.h"
#include "audio/audio_types.h"
#include "audio/bgm_manager.h"
#include "audio/sfx_manager.h"
#include "core/core_types.h"
#include "core/vantrel_engine.h"
#include "engine/app.h"
#include "engine/engine_types.h"
#include "engine/log.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"
#include "support/scratch_content_game.h"
#include "support/scratch_files.h"

namespace audiotest {

namespace fs = std::filesystem;

inline constexpr float kDt = 0.125f;

inline fs::path ScratchPath(const std::string& kind) {
  return testsupport::TestScratchPath("audio", kind);
}

using testsupport::WriteFile;

inline void RegisterAllTypes() {
  engine::RegisterEngineTypes(engine::TypeRegistry::Global());
  vantrel::RegisterCoreTypes(engine::TypeRegistry::Global());
  vantrel::RegisterAudioTypes(engine::TypeRegistry::Global());
}

// The audio system prefab: `poolSize` effect players under an SfxManager reading "audio/sfx", and a
// BgmManager reading "audio/music" with the playlists given as the JSON array `bgmsJson`.
inline std::string AudioPrefab(int poolSize, const std::string& bgmsJson = "[]") {
  std::string sources;
  std::string players;
  for (int i = 0; i < poolSize; ++i) {
    const std::string name = "Sound" + std::to_string(i);
    sources += std::string(i ? ", " : "") + "\"@Sfx/" + name + ":CSound\"";
    players += std::string(i ? ", " : "") + R"({ "name": ")" + name +
               R"(", "behaviours": [ { "type": "AudioPlayer" }, { "type": "CSound" } ] })";
  }
  return R"({ "root": { "name": "AudioSystem", "behaviours": [ { "type": "AudioSystem" } ], "children": [
    { "name": "Sfx", "behaviours": [ { "type": "SfxManager", "m_path": "audio/sfx", "m_sources": [ )" +
         sources + R"( ] } ], "children": [ )" + players + R"( ] },
    { "name": "Bgm", "behaviours": [ { "type": "BgmManager", "m_path": "audio/music", "m_sourceSound": "@Bgm/Music:CSound",
                                       "m_bgms": )" +
         bgmsJson + R"( } ],
      "children": [ { "name": "Music", "behaviours": [ { "type": "AudioPlayer" }, { "type": "CSound" } ] } ] } ] } })";
}

class AudioTestApp : public testsupport::ScratchContentGame {
 public:
  AudioTestApp() : ScratchContentGame("audio") {
    RegisterAllTypes();
    const fs::path fixtures = fs::path(QUENFOLD_TEST_DATA_DIR) / "audio";
    const fs::path sfx = contentDir() / "audio" / "sfx";
    const fs::path music = contentDir() / "audio" / "music";
    fs::create_directories(sfx);
    fs::create_directories(music);
    for (const char* name : {"pop", "warning", "tap"})
      fs::copy_file(fixtures / "tone_0_5s.wav", sfx / (std::string(name) + ".wav"));
    for (const char* name : {"bg_kids_menu", "bg_kids_game"})
      fs::copy_file(fixtures / "tone_1_25s.ogg", sfx / (std::string(name) + ".ogg"));
    fs::copy_file(fixtures / "noise_3_5s.ogg", sfx / "long_noise.ogg");
    WriteFile(sfx / "notes.txt", "clips for the audio tests");
    fs::copy_file(fixtures / "tone_1_25s.ogg", music / "tune_a.ogg");
    fs::copy_file(fixtures / "tone_0_5s.wav", music / "tune_b.wav");
    fs::copy_file(fixtures / "noise_3_5s.ogg", music / "tune_c.ogg");

    WriteFile(contentDir() / "build.json", R"({ "scenes": ["menu", "care", "shop", "extra"] })");
    for (const char* scene : {"menu", "care", "shop", "extra"})
      WriteFile(contentDir() / "scenes" / (std::string(scene) + ".json"),
                R"({ "nodes": [ { "prefab": "prefabs/engine" } ] })");
    WriteFile(
        contentDir() / "prefabs" / "engine.json",
        R"({ "root": { "name": "VantrelEngine", "behaviours": [ { "type": "VantrelEngine", "m_systemTemplates": ["prefabs/systems/audio"] } ] } })");
    backend().clock.SetDelta(kDt);
  }

  // A clip file that no device can read, before Start (its load is logged).
  void AddBrokenClip() { WriteFile(contentDir() / "audio" / "sfx" / "broken.wav", "this is not a sound"); }

  // Starts the application on the first scene, with the given audio system prefab.
  engine::App& Start(const std::string& audioPrefab) {
    Content("prefabs/systems/audio.json", audioPrefab);
    engine::App& started = MakeAppOnFolders();
    EXPECT_TRUE(started.scenes().LoadSceneNow("menu"));
    return started;
  }

  platform::headless::SimulatedAudioDevice& device() { return audio(); }

  vantrel::AudioSystem* Audio() const {
    auto* e = vantrel::VantrelEngine::Instance();
    return e ? e->GetSystem<vantrel::AudioSystem>() : nullptr;
  }
  vantrel::SfxManager& Sfx() const { return *Audio()->GetManager<vantrel::SfxManager>(); }
  vantrel::BgmManager& Bgm() const { return *Audio()->GetManager<vantrel::BgmManager>(); }
  vantrel::CSound& Player(size_t i) const { return *Sfx().Sources().at(i).get(); }

  // Loads a scene by build index (performed at the end of the next frame, which this runs).
  void LoadScene(int buildIndex) {
    app().scenes().LoadScene(buildIndex);
    app().RunFrame();
  }

  // --- what the device was asked to play ---
  static std::string ClipNameOf(const std::string& filePath) { return fs::path(filePath).stem().string(); }
  // Every play in order, by clip name.
  std::vector<std::string> PlayedNames() const {
    std::vector<std::string> out;
    for (const auto& p : backend().audio.PlayLog()) out.push_back(ClipNameOf(p.clipPath));
    return out;
  }
  std::vector<double> PlayTimes(std::string_view name) const {
    std::vector<double> out;
    for (const auto& p : backend().audio.PlayLog())
      if (ClipNameOf(p.clipPath) == name) out.push_back(p.time);
    return out;
  }
  // The most recent voice of that clip (0 when it never played).
  engine::VoiceHandle LastVoice(std::string_view name) const {
    engine::VoiceHandle v = 0;
    for (const auto& p : backend().audio.PlayLog())
      if (ClipNameOf(p.clipPath) == name) v = p.voice;
    return v;
  }
  float LastVolume(std::string_view name) const { return backend().audio.VolumeOf(LastVoice(name)); }
  bool Sounding(std::string_view name) const { return backend().audio.IsPlaying(LastVoice(name)); }
  size_t FreePlayers() const {
    size_t n = 0;
    for (const auto& s : Sfx().Sources()) n += s->IsFree();
    return n;
  }
};

}  // namespace audiotest
