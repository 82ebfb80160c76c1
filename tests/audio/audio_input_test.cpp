// Faulty audio content: the game goes on with a clear log line.
#include <gtest/gtest.h>

#include <string>

#include "audio/sfx_manager.h"
#include "audio/sound.h"
#include "audio_test_app.h"
#include "engine/audio_player.h"
#include "engine/log.h"
#include "engine/node.h"

namespace {

using audiotest::AudioTestApp;

// Covers a path that names no folder in the scratch content and a path left empty; both must end
// the same way, with one kind of warning, no clips and silence. The warning is matched by the
// manager's node path, which starts at the engine node because the prefab is built beneath it.
TEST(AudioInputTest, AMissingOrEmptyClipFolderIsLoggedAndEverySoundIsDropped) {
  for (const char* folder : {"audio/nowhere", ""}) {
    AudioTestApp t;
    const std::string prefab =
        R"({ "root": { "name": "AudioSystem", "behaviours": [ { "type": "AudioSystem" } ], "children": [
      { "name": "Sfx", "behaviours": [ { "type": "SfxManager", "m_path": ")" +
        std::string(folder) +
        R"(", "m_sources": ["@Sfx/S0:CSound"] } ],
        "children": [ { "name": "S0", "behaviours": [ { "type": "AudioPlayer" }, { "type": "CSound" } ] } ] } ] } })";
    // Capturing starts before Start, since the warning is already expected by the time Start
    // returns.
    engine::LogCapture log;
    t.Start(prefab);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SfxManager on VantrelEngine/AudioSystem/Sfx"))
        << folder;
    EXPECT_TRUE(t.Sfx().Clips().empty());
    t.Sfx().PlaySound("pop");
    t.Frames(2);
    EXPECT_TRUE(t.device().PlayLog().empty());
  }
}

// The prefab leaves out m_sources while audio/sfx does hold clips, so the silence comes from the
// lack of a player, not of a clip.
TEST(AudioInputTest, APoolWithoutPlayersIsLoggedAndDropsEverySound) {
  AudioTestApp t;
  engine::LogCapture log;
  t.Start(R"({ "root": { "name": "AudioSystem", "behaviours": [ { "type": "AudioSystem" } ], "children": [
      { "name": "Sfx", "behaviours": [ { "type": "SfxManager", "m_path": "audio/sfx" } ] } ] } })");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has no sound players"));
  t.Sfx().PlaySound("pop");
  EXPECT_EQ(t.Sfx().GetAvailableSound(), nullptr);
  t.Frames(2);
  EXPECT_TRUE(t.device().PlayLog().empty());
}

TEST(AudioInputTest, APlayerNodeWithoutAnAudioPlayerGetsOneAndPlays) {
  AudioTestApp t;
  engine::LogCapture log;
  t.Start(R"({ "root": { "name": "AudioSystem", "behaviours": [ { "type": "AudioSystem" } ], "children": [
      { "name": "Sfx", "behaviours": [ { "type": "SfxManager", "m_path": "audio/sfx", "m_sources": ["@Sfx/Bare:CSound"] } ],
        "children": [ { "name": "Bare", "behaviours": [ { "type": "CSound" } ] } ] } ] } })");
  t.Sfx().PlaySound("pop");
  // One frame is 1/8 s and the pop clip lasts 0.5 s, or 4 frames, so the sound has started and is
  // still playing when it is checked below.
  t.Frames(1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "CSound on VantrelEngine/AudioSystem/Sfx/Bare has no AudioPlayer"));
  EXPECT_TRUE(t.Sfx().IsSoundPlaying("pop"));
  EXPECT_NE(t.Player(0).node()->GetBehaviour<engine::AudioPlayer>(), nullptr);
  EXPECT_EQ(t.Plays("pop"), 1u);
}

}  // namespace
