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
  void Start() { m_t.Start(AudioPrefab(2, kPlaylists)); }
  vantrel::CSound& Music() { return *m_t.Bgm().MusicPlayer(); }
  AudioTestApp m_t;
};

TEST_F(BgmManagerTest, TheFirstSceneStartsItsPlaylistWhichRepeatsInOrder) {
  Start();
  EXPECT_EQ(m_t.Bgm().BgmIndex(), 0);
  EXPECT_EQ(m_t.Bgm().BgmCount(), 0);
  // tune_a lasts 10 frames and tune_b 4; between tracks the player frees itself on one update and
  // the next track is started on the following one.
  m_t.Frames(41);
  EXPECT_EQ(m_t.PlayedNames(),
            (std::vector<std::string>{"tune_a", "tune_b", "tune_b", "tune_a", "tune_b", "tune_b"}));
  EXPECT_EQ(m_t.Bgm().BgmCount(), 1);
  EXPECT_TRUE(Music().IsPlaying());
  // Music and effects are separate: the effects pool stayed free.
  EXPECT_EQ(m_t.FreePlayers(), 2u);
}

TEST_F(BgmManagerTest, TheSameSceneOrOneWithoutAPlaylistLeavesTheMusicAlone) {
  Start();
  m_t.Frames(2);
  const auto voice = m_t.LastVoice("tune_a");
  for (int index : {0, 3}) {
    m_t.LoadScene(index);
    EXPECT_EQ(m_t.Bgm().BgmIndex(), 0) << index;
    EXPECT_EQ(Music().FadeState(), AudioFadeType::NONE) << index;
    EXPECT_TRUE(m_t.device().IsPlaying(voice)) << index;
    EXPECT_FLOAT_EQ(m_t.device().VolumeOf(voice), 1.0f) << index;
  }
  EXPECT_EQ(m_t.device().PlayLog().size(), 1u);
}

TEST_F(BgmManagerTest, ANewPlaylistFadesTheMusicOutAtOnePerSecondBeforeItsFirstTrack) {
  Start();
  m_t.LoadScene(1);  // frame 1: tune_a has just started
  EXPECT_EQ(m_t.Bgm().BgmIndex(), 1);
  EXPECT_EQ(Music().FadeState(), AudioFadeType::OUT);
  for (int k = 1; k <= 8; ++k) {
    m_t.Frames(1);
    EXPECT_FLOAT_EQ(m_t.LastVolume("tune_a"), 1.0f - 0.125f * static_cast<float>(k)) << k;
  }
  EXPECT_EQ(m_t.Plays("tune_c"), 0u);
  m_t.Frames(1);  // silent: the next track is set up, and sounds from the next update on
  EXPECT_FALSE(m_t.Sounding("tune_a"));
  EXPECT_EQ(m_t.Plays("tune_c"), 0u);
  m_t.Frames(1);
  EXPECT_EQ(m_t.Plays("tune_c"), 1u);
  EXPECT_FLOAT_EQ(m_t.LastVolume("tune_c"), 1.0f) << "the new track is heard at the player's volume";
  EXPECT_EQ(m_t.Plays("tune_a"), 1u);

  // From the endless track to a playlist whose track fades in at its own speed.
  m_t.Frames(3);
  m_t.LoadScene(2);
  m_t.Frames(9);
  ASSERT_EQ(m_t.Plays("tune_b"), 0u);
  m_t.Frames(1);
  ASSERT_EQ(m_t.Plays("tune_b"), 1u);
  EXPECT_FLOAT_EQ(m_t.device().PlayLog().back().volume, 0.0f);
  for (int k = 1; k <= 3; ++k) {
    m_t.Frames(1);
    EXPECT_FLOAT_EQ(m_t.LastVolume("tune_b"), 0.0625f * static_cast<float>(k)) << k;
  }
  EXPECT_EQ(m_t.Plays("tune_c"), 1u);
}

TEST_F(BgmManagerTest, ATrackThatEndsBeforeItHasFadedOutStillHandsOverToTheNewPlaylist) {
  Start();
  m_t.Frames(5);
  m_t.LoadScene(1);  // tune_a ends five frames into its fade-out
  m_t.Frames(8);
  EXPECT_EQ(m_t.PlayedNames(), (std::vector<std::string>{"tune_a", "tune_c"}));
  EXPECT_EQ(m_t.Bgm().BgmCount(), 0);
  EXPECT_TRUE(m_t.Sounding("tune_c"));
}

TEST_F(BgmManagerTest, StopMutesUntilAnotherPlaylistStarts) {
  Start();
  m_t.Frames(2);
  m_t.Bgm().Stop();
  EXPECT_TRUE(m_t.Bgm().IsMute());
  EXPECT_TRUE(Music().IsFree());
  EXPECT_FALSE(m_t.Sounding("tune_a"));
  m_t.Frames(30);
  m_t.LoadScene(0);
  m_t.Frames(5);
  EXPECT_EQ(m_t.device().PlayLog().size(), 1u);
  m_t.LoadScene(1);
  EXPECT_FALSE(m_t.Bgm().IsMute());
  m_t.Frames(1);
  EXPECT_EQ(m_t.PlayedNames(), (std::vector<std::string>{"tune_a", "tune_c"}));
  EXPECT_EQ(m_t.Bgm().BgmCount(), 0);
}

TEST_F(BgmManagerTest, VolumeAndFadeActOnTheMusicPlayer) {
  Start();
  m_t.Frames(1);
  m_t.Bgm().SetVolume(0.5f);
  EXPECT_FLOAT_EQ(m_t.Bgm().Volume(), 0.5f);
  EXPECT_FLOAT_EQ(m_t.LastVolume("tune_a"), 0.5f);
  m_t.Bgm().Fade(AudioFadeType::OUT, 2.0f);
  m_t.Frames(1);
  EXPECT_FLOAT_EQ(m_t.LastVolume("tune_a"), 0.25f);
  m_t.Bgm().Fade(AudioFadeType::IN, 2.0f);
  m_t.Frames(2);
  EXPECT_FLOAT_EQ(m_t.LastVolume("tune_a"), 0.5f) << "a fade-in stops at the set volume";
}

TEST_F(BgmManagerTest, PlayingAnUnknownTrackDoesNothing) {
  Start();
  m_t.Frames(1);
  m_t.Bgm().Play(vantrel::BgmLevelData("no_such_tune", 1, false, 0.0f));
  EXPECT_EQ(Music().FadeState(), AudioFadeType::NONE);
  m_t.Frames(2);
  EXPECT_EQ(m_t.PlayedNames(), (std::vector<std::string>{"tune_a"}));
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
