#include "audio/bgm_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/bgm_level_data.h"
#include "audio/sound.h"
#include "audio_test_app.h"

namespace {

using audiotest::AudioPrefab;
using audiotest::AudioTestApp;
using vantrel::AudioFadeType;

// Build index 0 (menu): tune_a once, then tune_b twice. 1 (care): tune_c without end (then tune_a,
// which only a skipped first track would reach). 2 (shop): tune_b
// once, fading in at 0.5 per second. 3 (extra) has no playlist.
const char* kPlaylists = R"([
  { "m_bgmLevels": [ { "m_name": "tune_a", "m_loopCount": 1 }, { "m_name": "tune_b", "m_loopCount": 2 } ] },
  { "m_bgmLevels": [ { "m_name": "tune_c", "m_loopCount": -1 }, { "m_name": "tune_a", "m_loopCount": 1 } ] },
  { "m_bgmLevels": [ { "m_name": "tune_b", "m_loopCount": 1, "m_isFadeOnStart": true, "m_fadeSpeed": 0.5 } ] }
])";

class BgmManagerTest : public ::testing::Test {
 protected:
  void Start() { t_.Start(AudioPrefab(2, kPlaylists)); }
  vantrel::CSound& Music() { return *t_.Bgm().MusicPlayer(); }
  AudioTestApp t_;
};

TEST_F(BgmManagerTest, TheFirstSceneStartsItsPlaylistWhichRepeatsInOrder) {
  Start();
  EXPECT_EQ(t_.Bgm().BgmIndex(), 0);
  EXPECT_EQ(t_.Bgm().BgmCount(), 0);
  // tune_a lasts 10 frames and tune_b 4; between tracks the player frees itself on one update and
  // the next track is started on the following one.
  t_.Frames(41);
  EXPECT_EQ(t_.PlayedNames(),
            (std::vector<std::string>{"tune_a", "tune_b", "tune_b", "tune_a", "tune_b", "tune_b"}));
  EXPECT_EQ(t_.Bgm().BgmCount(), 1);
  EXPECT_TRUE(Music().IsPlaying());
  // Music and effects are separate: the effects pool stayed free.
  EXPECT_EQ(t_.FreePlayers(), 2u);
}

TEST_F(BgmManagerTest, TheSameSceneOrOneWithoutAPlaylistLeavesTheMusicAlone) {
  Start();
  t_.Frames(2);
  const auto voice = t_.LastVoice("tune_a");
  for (int index : {0, 3}) {
    t_.LoadScene(index);
    EXPECT_EQ(t_.Bgm().BgmIndex(), 0) << index;
    EXPECT_EQ(Music().FadeState(), AudioFadeType::NONE) << index;
    EXPECT_TRUE(t_.device().IsPlaying(voice)) << index;
    EXPECT_FLOAT_EQ(t_.device().VolumeOf(voice), 1.0f) << index;
  }
  EXPECT_EQ(t_.device().PlayLog().size(), 1u);
}

TEST_F(BgmManagerTest, ANewPlaylistFadesTheMusicOutAtOnePerSecondBeforeItsFirstTrack) {
  Start();
  t_.LoadScene(1);  // frame 1: tune_a has just started
  EXPECT_EQ(t_.Bgm().BgmIndex(), 1);
  EXPECT_EQ(Music().FadeState(), AudioFadeType::OUT);
  for (int k = 1; k <= 8; ++k) {
    t_.Frames(1);
    EXPECT_FLOAT_EQ(t_.LastVolume("tune_a"), 1.0f - 0.125f * static_cast<float>(k)) << k;
  }
  EXPECT_EQ(t_.Plays("tune_c"), 0u);
  t_.Frames(1);  // silent: the next track is set up, and sounds from the next update on
  EXPECT_FALSE(t_.Sounding("tune_a"));
  EXPECT_EQ(t_.Plays("tune_c"), 0u);
  t_.Frames(1);
  EXPECT_EQ(t_.Plays("tune_c"), 1u);
  EXPECT_FLOAT_EQ(t_.LastVolume("tune_c"), 1.0f) << "the new track is heard at the player's volume";
  EXPECT_EQ(t_.Plays("tune_a"), 1u);

  // From the endless track to a playlist whose track fades in at its own speed.
  t_.Frames(3);
  t_.LoadScene(2);
  t_.Frames(9);
  ASSERT_EQ(t_.Plays("tune_b"), 0u);
  t_.Frames(1);
  ASSERT_EQ(t_.Plays("tune_b"), 1u);
  EXPECT_FLOAT_EQ(t_.device().PlayLog().back().volume, 0.0f);
  for (int k = 1; k <= 3; ++k) {
    t_.Frames(1);
    EXPECT_FLOAT_EQ(t_.LastVolume("tune_b"), 0.0625f * static_cast<float>(k)) << k;
  }
  EXPECT_EQ(t_.Plays("tune_c"), 1u);
}

TEST_F(BgmManagerTest, ATrackThatEndsBeforeItHasFadedOutStillHandsOverToTheNewPlaylist) {
  Start();
  t_.Frames(5);
  t_.LoadScene(1);  // tune_a ends five frames into its fade-out
  t_.Frames(8);
  EXPECT_EQ(t_.PlayedNames(), (std::vector<std::string>{"tune_a", "tune_c"}));
  EXPECT_EQ(t_.Bgm().BgmCount(), 0);
  EXPECT_TRUE(t_.Sounding("tune_c"));
}

TEST_F(BgmManagerTest, StopMutesUntilAnotherPlaylistStarts) {
  Start();
  t_.Frames(2);
  t_.Bgm().Stop();
  EXPECT_TRUE(t_.Bgm().IsMute());
  EXPECT_TRUE(Music().IsFree());
  EXPECT_FALSE(t_.Sounding("tune_a"));
  t_.Frames(30);
  t_.LoadScene(0);
  t_.Frames(5);
  EXPECT_EQ(t_.device().PlayLog().size(), 1u);
  t_.LoadScene(1);
  EXPECT_FALSE(t_.Bgm().IsMute());
  t_.Frames(1);
  EXPECT_EQ(t_.PlayedNames(), (std::vector<std::string>{"tune_a", "tune_c"}));
  EXPECT_EQ(t_.Bgm().BgmCount(), 0);
}

TEST_F(BgmManagerTest, VolumeAndFadeActOnTheMusicPlayer) {
  Start();
  t_.Frames(1);
  t_.Bgm().SetVolume(0.5f);
  EXPECT_FLOAT_EQ(t_.Bgm().Volume(), 0.5f);
  EXPECT_FLOAT_EQ(t_.LastVolume("tune_a"), 0.5f);
  t_.Bgm().Fade(AudioFadeType::OUT, 2.0f);
  t_.Frames(1);
  EXPECT_FLOAT_EQ(t_.LastVolume("tune_a"), 0.25f);
  t_.Bgm().Fade(AudioFadeType::IN, 2.0f);
  t_.Frames(2);
  EXPECT_FLOAT_EQ(t_.LastVolume("tune_a"), 0.5f) << "a fade-in stops at the set volume";
}

TEST_F(BgmManagerTest, PlayingAnUnknownTrackDoesNothing) {
  Start();
  t_.Frames(1);
  t_.Bgm().Play(vantrel::BgmLevelData("no_such_tune", 1, false, 0.0f));
  EXPECT_EQ(Music().FadeState(), AudioFadeType::NONE);
  t_.Frames(2);
  EXPECT_EQ(t_.PlayedNames(), (std::vector<std::string>{"tune_a"}));
}

// Without playlists nothing is ever played, whatever scenes are loaded.
TEST(BgmManagerNoPlaylists, StaysSilent) {
  AudioTestApp t;
  t.Start(AudioPrefab(2));
  t.Frames(2);
  t.LoadScene(1);
  t.Frames(2);
  EXPECT_EQ(t.Bgm().BgmIndex(), -1);
  EXPECT_TRUE(t.device().PlayLog().empty());
}

}  // namespace
