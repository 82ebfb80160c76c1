/*
 * Checks that the audio system gathers the managers on its node and below, and passes start-up,
 * updates and scene changes on to them in hierarchy order. Recording managers that share one call
 * log show the order first, on a bare world where the test makes each call itself. The real effect
 * and music managers follow, once driven by the engine's frames and once built from the game's own
 * prefab. In the tests without an engine, InitSystem is called before the manager list is read.
 */
#include "audio/audio_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/bgm_manager.h"
#include "audio/sfx_manager.h"
#include "audio/sound.h"
#include "audio_test_app.h"
#include "core/vantrel_engine.h"
#include "engine/audio_player.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene_loader.h"

namespace {

using audiotest::AudioPrefab;
using audiotest::AudioTestApp;
using vantrel::AudioSystem;

using CallLog = std::vector<std::string>;

// Records every call the system makes, as "label.call".
class RecordingManager : public engine::Behaviour, public vantrel::IAudioManager {
  QF_BEHAVIOUR(RecordingManager)

 public:
  // The log is borrowed and is written only in the three calls below. A manager may therefore be
  // destroyed after it, as in the first test, where the log is declared after the world and goes
  // first.
  RecordingManager(std::string label, CallLog* log) : m_label(std::move(label)), m_log(log) {}
  float Volume() const override { return m_volume; }
  void SetVolume(float v) override { m_volume = v; }
  void InitAudioManager() override { m_log->push_back(m_label + ".init"); }
  void OnChangeScene(int idx) override { m_log->push_back(m_label + ".scene" + std::to_string(idx)); }
  // std::to_string writes a float with six decimals, so a step of 0.5 is recorded as
  // "update0.500000".
  void UpdateAudio(float dt) override { m_log->push_back(m_label + ".update" + std::to_string(dt)); }

 private:
  std::string m_label;
  CallLog* m_log;
  float m_volume = 1.0f;
};

// Behaves as its base but has a type of its own, so a lookup by type can be seen to pass over a
// plain RecordingManager.
class OtherRecordingManager : public RecordingManager {
  QF_BEHAVIOUR(OtherRecordingManager)

 public:
  using RecordingManager::RecordingManager;
};

TEST(AudioSystemTest, DrivesEveryManagerOnItsNodeAndBelowInHierarchyOrderInactiveOnesIncluded) {
  engine::World world;
  CallLog log;
  engine::Node* root = world.CreateRoot("AudioSystem");
  auto* system = root->AddBehaviour<AudioSystem>();
  root->AddBehaviour<RecordingManager>("self", &log);
  engine::Node* a = root->AddChild("A");
  // Deep hangs under this node, so two of the four managers sit in an inactive branch and must
  // still be called.
  a->SetActive(false);
  a->AddBehaviour<OtherRecordingManager>("a", &log);
  a->AddChild("Deep")->AddBehaviour<RecordingManager>("deep", &log);
  root->AddChild("B")->AddBehaviour<RecordingManager>("b", &log);

  system->InitSystem();
  system->UpdateSystem(0.5f);
  system->OnChangeScene(3);
  // Each call reaches all four managers before the next call begins, and a child comes before its
  // parent's next sibling: deep before b.
  const CallLog expected = {
      "self.init",           "a.init",           "deep.init",           "b.init",
      "self.update0.500000", "a.update0.500000", "deep.update0.500000", "b.update0.500000",
      "self.scene3",         "a.scene3",         "deep.scene3",         "b.scene3"};
  EXPECT_EQ(log, expected);
  ASSERT_EQ(system->Managers().size(), 4u);
  // The first manager of the asked type, in hierarchy order.
  EXPECT_EQ(system->GetManager<RecordingManager>(), root->GetBehaviour<RecordingManager>());
  // "self" comes first but is not of this type, so the search goes on to "a".
  EXPECT_EQ(system->GetManager<OtherRecordingManager>(), a->GetBehaviour<OtherRecordingManager>());
  EXPECT_EQ(system->GetManager<vantrel::SfxManager>(), nullptr);
}

TEST(AudioSystemTest, WithoutManagersItSaysSoAndRuns) {
  engine::World world;
  auto* system = world.CreateRoot("Audio")->AddBehaviour<AudioSystem>();
  engine::LogCapture log;
  system->InitSystem();
  // With no managers, the update and the scene change must simply pass through.
  system->UpdateSystem(0.1f);
  system->OnChangeScene(0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "AudioSystem on Audio has no audio managers"));
  EXPECT_TRUE(system->Managers().empty());
}

TEST(AudioSystemTest, IsAnEngineSystemThatOthersReachThroughTheEngine) {
  AudioTestApp t;
  t.Start(AudioPrefab(3));
  auto* engineObj = vantrel::VantrelEngine::Instance();
  ASSERT_NE(engineObj, nullptr);
  AudioSystem* audio = engineObj->GetSystem<AudioSystem>();
  ASSERT_NE(audio, nullptr);
  ASSERT_EQ(audio->Managers().size(), 2u);
  EXPECT_NE(audio->GetManager<vantrel::SfxManager>(), nullptr);
  EXPECT_NE(audio->GetManager<vantrel::BgmManager>(), nullptr);
  EXPECT_EQ(audio->GetManager<vantrel::SfxManager>()->Sources().size(), 3u);
  // Driven by the engine's frame: a sound requested now sounds after the next frame.
  audio->GetManager<vantrel::SfxManager>()->PlaySound("pop");
  t.Frames(1);
  EXPECT_TRUE(audio->GetManager<vantrel::SfxManager>()->IsSoundPlaying("pop"));
}

// The game's own audio system prefab builds with the registered types and gives a free pool.
TEST(AudioSystemTest, TheGamePrefabBuildsWithAFreePoolAndAMusicPlayer) {
  // No AudioTestApp is made here, so the types its constructor would register are registered by
  // hand before the prefab is built.
  audiotest::RegisterAllTypes();
  platform::headless::HeadlessBackend backend;
  const auto data = audiotest::ScratchPath("data");
  engine::LogCapture log;
  {
    engine::App app({QUENFOLD_CONTENT_DIR, "", data.string(), {}}, backend.Backends());
    engine::SceneLoader loader(app.world(), app.resources());
    engine::Node* node = loader.BuildPrefab("prefabs/systems/audio", nullptr);
    ASSERT_NE(node, nullptr) << (loader.errors().empty() ? "" : loader.errors().front());
    // No engine drives this prefab, so the test wakes the tree and then initialises the system
    // itself.
    app.world().AwakeTree(node);
    auto* audio = node->GetBehaviour<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    audio->InitSystem();
    auto* sfx = audio->GetManager<vantrel::SfxManager>();
    auto* bgm = audio->GetManager<vantrel::BgmManager>();
    ASSERT_NE(sfx, nullptr);
    ASSERT_NE(bgm, nullptr);
    EXPECT_GE(sfx->Sources().size(), 8u);
    std::vector<const vantrel::CSound*> seen;
    for (const auto& source : sfx->Sources()) {
      ASSERT_NE(source.get(), nullptr);
      EXPECT_TRUE(source->IsFree());
      EXPECT_NE(source->node()->GetBehaviour<engine::AudioPlayer>(), nullptr);
      // The count is taken before the player is added, so a player listed twice would give 1 here.
      EXPECT_EQ(std::count(seen.begin(), seen.end(), source.get()), 0) << "each player is in the pool once";
      seen.push_back(source.get());
    }
    // Its clip folder is where the game's clips are made: every clip directly in content/audio.
    size_t clipFiles = 0;
    // The iterator does not go down into subfolders, so clips kept in those are not counted.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(QUENFOLD_CONTENT_DIR) / "audio")) {
      const std::string ext = entry.path().extension().string();
      // The condition adds 1 or 0; a folder whose name ends in .ogg adds nothing.
      clipFiles += entry.is_regular_file() && (ext == ".ogg" || ext == ".wav");
    }
    EXPECT_EQ(sfx->Clips().size(), clipFiles);
    ASSERT_NE(bgm->MusicPlayer(), nullptr);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), bgm->MusicPlayer()), 0) << "music has its own player";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  }
  // The app's block has closed by now, so its data folder is no longer in use. With an error code
  // passed, a failed removal does not throw.
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

}  // namespace
