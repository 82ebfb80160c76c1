#include "audio/sfx_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "audio/sfx_data.h"
#include "audio/sound.h"
#include "audio_test_app.h"
#include "engine/log.h"
#include "engine/node.h"

namespace {

using audiotest::AudioPrefab;
using audiotest::AudioTestApp;
using vantrel::AudioFadeType;
using vantrel::CSound;
using vantrel::SfxData;

SfxData Entry(const std::string& name, int loopCount = 0) {
  SfxData d(name);
  d.m_loopCount = loopCount;
  return d;
}

class SfxManagerTest : public ::testing::Test {
 protected:
  void Start(int poolSize = 4) { m_t.Start(AudioPrefab(poolSize)); }
  AudioTestApp m_t;
};

TEST_F(SfxManagerTest, LoadsTheFolderClipsByNameAndFreesEveryPlayer) {
  m_t.AddBrokenClip();
  engine::LogCapture log;
  Start();
  const auto& clips = m_t.Sfx().Clips();
  for (const char* name : {"pop", "warning", "tap", "bg_kids_menu", "bg_kids_game", "long_noise"}) {
    const vantrel::AudioClip* clip = m_t.Sfx().FindClip(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->path, std::string("audio/sfx/") + name);
  }
  // The unreadable clip is left out with the device's warning; the text file is not a clip at all.
  EXPECT_EQ(clips.size(), 6u);
  EXPECT_EQ(m_t.Sfx().FindClip("broken"), nullptr);
  EXPECT_EQ(m_t.Sfx().FindClip("notes"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "broken.wav"));
  EXPECT_EQ(m_t.FreePlayers(), 4u);
  EXPECT_TRUE(m_t.Sfx().BGMNames().empty());
}

TEST_F(SfxManagerTest, UnknownClipNamesDoNothingAndLogNothing) {
  Start();
  engine::LogCapture log;
  for (const char* name : {"nothing", "Pop", "notes", ""}) m_t.Sfx().PlaySound(name);
  m_t.Sfx().PlaySound(Entry("nothing"));
  m_t.Frames(3);
  EXPECT_TRUE(m_t.device().PlayLog().empty());
  EXPECT_EQ(m_t.FreePlayers(), 4u);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SfxManagerTest, WithFourPlayersTheFifthSoundOfAFrameIsDropped) {
  Start(4);
  for (int i = 0; i < 5; ++i) m_t.Sfx().PlaySound("pop");
  EXPECT_EQ(m_t.FreePlayers(), 0u);
  EXPECT_EQ(m_t.Sfx().GetAvailableSound(), nullptr);
  m_t.Frames(1);
  EXPECT_EQ(m_t.Plays("pop"), 4u);
  // Dropped, not queued: nothing more plays once the four have ended and freed their players.
  m_t.Frames(12);
  EXPECT_EQ(m_t.Plays("pop"), 4u);
  EXPECT_EQ(m_t.FreePlayers(), 4u);
  // A later request finds a player again.
  m_t.Sfx().PlaySound("pop");
  m_t.Frames(1);
  EXPECT_EQ(m_t.Plays("pop"), 5u);
}

TEST_F(SfxManagerTest, TheFirstFreePlayerInPoolOrderIsTaken) {
  Start(4);
  for (const char* name : {"pop", "warning", "tap", "long_noise"}) m_t.Sfx().PlaySound(name);
  m_t.Frames(1);
  EXPECT_EQ(m_t.Player(1).GetAudioName(), "warning");
  m_t.Sfx().StopAudioByName("warning");
  EXPECT_TRUE(m_t.Player(1).IsFree());
  EXPECT_EQ(m_t.FreePlayers(), 1u);
  m_t.Sfx().PlaySound("bg_kids_game");
  EXPECT_EQ(m_t.Player(1).GetAudioName(), "bg_kids_game");
  EXPECT_FALSE(m_t.Player(1).IsFree());
  // Activated without a sound, a player frees itself on its next update.
  m_t.Sfx().StopAudioByName("tap");
  CSound* taken = m_t.Sfx().GetAvailableSound();
  ASSERT_EQ(taken, &m_t.Player(2));
  EXPECT_FALSE(taken->IsFree());
  m_t.Frames(1);
  EXPECT_TRUE(taken->IsFree());
}

TEST_F(SfxManagerTest, ASoundStartsOnTheUpdateThatPassesItsDelay) {
  struct Case {
    float delay;
    int firstFrame;  // the frame whose update starts the clip
  };
  // Frames are 1/8 s; the wait goes on while the elapsed time is at most the delay.
  const Case cases[] = {{0.0f, 1}, {0.125f, 2}, {0.25f, 3}, {0.3f, 3}, {1.0f, 9}, {-1.0f, 1}};
  for (const Case& c : cases) {
    AudioTestApp t;
    t.Start(AudioPrefab(4));
    t.Sfx().PlaySound("warning", 1, c.delay);
    for (int frame = 1; frame < c.firstFrame; ++frame) {
      t.Frames(1);
      EXPECT_FALSE(t.Sfx().IsSoundPlaying("warning")) << c.delay << " frame " << frame;
      EXPECT_TRUE(t.Player(0).IsDelaying()) << c.delay;
    }
    t.Frames(1);
    EXPECT_TRUE(t.Sfx().IsSoundPlaying("warning")) << c.delay;
    EXPECT_EQ(t.Plays("warning"), 1u) << c.delay;
  }
}

TEST_F(SfxManagerTest, PlayCountsOfAuthoredEntriesPlayTheClipBackToBack) {
  struct Case {
    int loopCount;
    size_t plays;
  };
  const Case cases[] = {{0, 1}, {1, 2}, {2, 3}};
  for (const Case& c : cases) {
    AudioTestApp t;
    t.Start(AudioPrefab(4));
    t.Sfx().PlaySound(Entry("pop", c.loopCount));
    t.Frames(static_cast<int>(c.plays) * 4);  // each play lasts 4 frames
    EXPECT_FALSE(t.Player(0).IsFree()) << c.loopCount;
    t.Frames(1);  // the update after the last play ended frees the player
    EXPECT_TRUE(t.Player(0).IsFree()) << c.loopCount;
    t.Frames(8);
    ASSERT_EQ(t.Plays("pop"), c.plays) << c.loopCount;
    const std::vector<double> times = t.PlayTimes("pop");
    for (size_t i = 0; i < times.size(); ++i)
      EXPECT_DOUBLE_EQ(times[i], 0.5 * static_cast<double>(i)) << c.loopCount;
  }
}

TEST_F(SfxManagerTest, PlayCountsGivenDirectlyAreNumbersOfPlays) {
  struct Case {
    int loopCount;
    size_t plays;
  };
  const Case cases[] = {{1, 1}, {3, 3}, {0, 0}};
  for (const Case& c : cases) {
    AudioTestApp t;
    t.Start(AudioPrefab(4));
    int stops = 0;
    t.Sfx().PlaySound("tap", c.loopCount, 0.0f, false, [&stops] { ++stops; });
    t.Frames(20);
    EXPECT_EQ(t.Plays("tap"), c.plays) << c.loopCount;
    EXPECT_EQ(stops, 1) << c.loopCount;
    EXPECT_TRUE(t.Player(0).IsFree()) << c.loopCount;
  }
}

TEST_F(SfxManagerTest, ACountOfZeroFreesItsPlayerOnTheFirstUpdateAndRunsTheStopCallback) {
  Start();
  int stops = 0;
  m_t.Sfx().PlaySound("pop", 0, 0.0f, false, [&stops] { ++stops; });
  EXPECT_FALSE(m_t.Player(0).IsFree());
  m_t.Frames(1);
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(m_t.Player(0).IsFree());
  EXPECT_TRUE(m_t.device().PlayLog().empty());
}

TEST_F(SfxManagerTest, AnEndlessEntryRepeatsUntilStopped) {
  Start();
  m_t.Sfx().PlaySound(Entry("pop", -1));
  // Ten lengths of the clip, less the last frame: the voice ends as the device passes five seconds
  // and is replayed by the next update.
  m_t.Frames(39);
  EXPECT_EQ(m_t.Plays("pop"), 10u);
  EXPECT_TRUE(m_t.Sfx().IsSoundPlaying("pop"));
  EXPECT_EQ(m_t.Player(0).LoopCount(), -1);
  m_t.Sfx().StopAudioByName("pop");
  EXPECT_FALSE(m_t.Sfx().IsSoundPlaying("pop"));
  EXPECT_FALSE(m_t.Sounding("pop"));
  m_t.Frames(12);
  EXPECT_EQ(m_t.Plays("pop"), 10u);
  EXPECT_EQ(m_t.FreePlayers(), 4u);
}

TEST_F(SfxManagerTest, AUniqueEntryWaitsUntilTheSameClipHasEnded) {
  Start();
  SfxData unique("warning");
  unique.m_shouldUnique = true;
  m_t.Sfx().PlaySound(unique);
  m_t.Frames(1);
  m_t.Sfx().PlaySound(unique);  // the first is sounding
  m_t.Frames(2);
  m_t.Sfx().PlaySound(unique);
  EXPECT_EQ(m_t.Plays("warning"), 1u);
  EXPECT_EQ(m_t.FreePlayers(), 3u);
  // Another clip is not held back, nor is a request that does not ask to be unique.
  SfxData otherUnique("tap");
  otherUnique.m_shouldUnique = true;
  m_t.Sfx().PlaySound(otherUnique);
  m_t.Sfx().PlaySound(Entry("warning"));
  m_t.Frames(1);
  EXPECT_EQ(m_t.Plays("tap"), 1u);
  EXPECT_EQ(m_t.Plays("warning"), 2u);
  // Once every warning has ended, a unique request plays again.
  m_t.Frames(6);
  ASSERT_FALSE(m_t.Sfx().IsSoundPlaying("warning"));
  m_t.Sfx().PlaySound(unique);
  m_t.Frames(1);
  EXPECT_EQ(m_t.Plays("warning"), 3u);
}

TEST_F(SfxManagerTest, AStoppingEntryStopsItsClipAndAnEmptyEntryDoesNothing) {
  Start();
  m_t.Sfx().PlaySound("long_noise", -1);
  m_t.Sfx().PlaySound("pop", -1);
  m_t.Frames(1);
  SfxData stop("long_noise");
  stop.m_shouldStop = true;
  const std::vector<SfxData> entries = {SfxData(), stop, Entry("tap")};
  m_t.Sfx().PlaySound(entries);
  EXPECT_FALSE(m_t.Sfx().IsSoundPlaying("long_noise"));
  EXPECT_FALSE(m_t.Sounding("long_noise"));
  // The stop freed the first player, and the entry after it took that player.
  EXPECT_EQ(m_t.Player(0).GetAudioName(), "tap");
  EXPECT_TRUE(m_t.Sfx().IsSoundPlaying("pop"));
  m_t.Frames(1);
  EXPECT_TRUE(m_t.Sfx().IsSoundPlaying("tap"));
  EXPECT_EQ(m_t.device().PlayLog().size(), 3u);
}

TEST_F(SfxManagerTest, StopAudioByNameMatchesExactNamesOnly) {
  Start();
  m_t.Sfx().PlaySound("pop", -1);
  m_t.Sfx().PlaySound("long_noise", -1);
  m_t.Frames(1);
  const size_t stopsBefore = m_t.device().StopCount();
  for (const char* name : {"nothing", "POP", "po", "pop ", ""}) m_t.Sfx().StopAudioByName(name);
  m_t.Sfx().StopAudioByName("nothing", true, 1.0f);
  m_t.Frames(1);
  EXPECT_EQ(m_t.device().StopCount(), stopsBefore);
  EXPECT_TRUE(m_t.Sfx().IsSoundPlaying("pop"));
  EXPECT_TRUE(m_t.Sfx().IsSoundPlaying("long_noise"));
  EXPECT_EQ(m_t.Player(0).FadeState(), AudioFadeType::NONE);
  EXPECT_EQ(m_t.FreePlayers(), 2u);
  m_t.Sfx().StopAllAudio();
  EXPECT_EQ(m_t.FreePlayers(), 4u);
  EXPECT_FALSE(m_t.Sounding("pop"));
  EXPECT_FALSE(m_t.Sounding("long_noise"));
}

TEST_F(SfxManagerTest, EffectsAndMusicKeepTheirOwnVolumes) {
  Start();
  m_t.Sfx().SetBGMName("bg_kids_menu", "bg_kids_game");
  EXPECT_TRUE(m_t.Sfx().IsBGMName("bg_kids_menu"));
  EXPECT_FALSE(m_t.Sfx().IsBGMName("long_noise"));
  m_t.Sfx().PlaySound("long_noise", -1);
  m_t.Sfx().PlaySound("bg_kids_menu", -1);
  m_t.Frames(1);
  EXPECT_FLOAT_EQ(m_t.LastVolume("long_noise"), 1.0f);
  EXPECT_FLOAT_EQ(m_t.LastVolume("bg_kids_menu"), 1.0f);

  m_t.Sfx().SetVolume(0.0f);
  EXPECT_FLOAT_EQ(m_t.Sfx().Volume(), 0.0f);
  EXPECT_FLOAT_EQ(m_t.LastVolume("long_noise"), 0.0f);
  EXPECT_FLOAT_EQ(m_t.LastVolume("bg_kids_menu"), 1.0f);
  // Free players hold no clip and count as effects.
  EXPECT_FLOAT_EQ(m_t.Player(2).Volume(), 0.0f);

  m_t.Sfx().SetBGMVolume(0.4f);
  EXPECT_FLOAT_EQ(m_t.Sfx().BGMVolume(), 0.4f);
  EXPECT_FLOAT_EQ(m_t.LastVolume("bg_kids_menu"), 0.4f);
  EXPECT_FLOAT_EQ(m_t.LastVolume("long_noise"), 0.0f);

  // Sounds started afterwards take their group's volume.
  m_t.Sfx().PlaySound("bg_kids_game");
  m_t.Sfx().PlaySound("pop");
  m_t.Frames(1);
  EXPECT_FLOAT_EQ(m_t.device().PlayLog().at(2).volume, 0.4f);
  EXPECT_FLOAT_EQ(m_t.device().PlayLog().at(3).volume, 0.0f);
  EXPECT_EQ(m_t.PlayedNames(),
            (std::vector<std::string>{"long_noise", "bg_kids_menu", "bg_kids_game", "pop"}));

  // Out-of-range settings are kept within [0, 1].
  m_t.Sfx().SetVolume(3.0f);
  EXPECT_FLOAT_EQ(m_t.Sfx().Volume(), 1.0f);
  EXPECT_FLOAT_EQ(m_t.LastVolume("long_noise"), 1.0f);
  m_t.Sfx().SetBGMVolume(-2.0f);
  EXPECT_FLOAT_EQ(m_t.LastVolume("bg_kids_menu"), 0.0f);
}

TEST_F(SfxManagerTest, MusicNamesAccumulate) {
  Start();
  m_t.Sfx().SetBGMName("bg_kids_menu", "");
  const std::vector<std::string> more = {"bg_kids_game", "long_noise"};
  m_t.Sfx().SetBGMName(more);
  EXPECT_EQ(m_t.Sfx().BGMNames(),
            (std::vector<std::string>{"bg_kids_menu", "", "bg_kids_game", "long_noise"}));
  // An empty name in the list does not turn free players into music.
  m_t.Sfx().SetBGMVolume(0.2f);
  EXPECT_FLOAT_EQ(m_t.Player(0).Volume(), 1.0f);
  m_t.Sfx().PlaySound("long_noise");
  m_t.Frames(1);
  EXPECT_FLOAT_EQ(m_t.LastVolume("long_noise"), 0.2f);
}

TEST_F(SfxManagerTest, AFadeInRisesByHalfAVolumePerSecondToItsGroupVolume) {
  struct Case {
    float volume;
  };
  for (const Case c : {Case{1.0f}, Case{0.6f}}) {
    AudioTestApp t;
    t.Start(AudioPrefab(4));
    t.Sfx().SetVolume(c.volume);
    t.Sfx().PlaySound("long_noise", 1, 0.0f, true);
    t.Frames(1);
    ASSERT_EQ(t.Plays("long_noise"), 1u);
    EXPECT_FLOAT_EQ(t.device().PlayLog()[0].volume, 0.0f) << "the voice starts silent";
    EXPECT_EQ(t.Player(0).FadeState(), AudioFadeType::IN);
    // Each later frame of 1/8 s adds 1/16 until the group volume is reached.
    const int framesToTop = static_cast<int>(c.volume / 0.0625f + 0.999f);
    for (int k = 1; k <= framesToTop; ++k) {
      t.Frames(1);
      const float expected = std::min(0.0625f * static_cast<float>(k), c.volume);
      EXPECT_FLOAT_EQ(t.LastVolume("long_noise"), expected) << c.volume << " frame " << k;
    }
    EXPECT_FLOAT_EQ(t.Player(0).Volume(), c.volume);
    t.Frames(1);
    EXPECT_EQ(t.Player(0).FadeState(), AudioFadeType::NONE);
    t.Frames(3);
    EXPECT_FLOAT_EQ(t.LastVolume("long_noise"), c.volume);
  }
  // Full volume two seconds after the start: 16 frames of 1/8 s.
  AudioTestApp t;
  t.Start(AudioPrefab(4));
  t.Sfx().PlaySound("long_noise", 1, 0.0f, true);
  t.Frames(16);
  EXPECT_LT(t.LastVolume("long_noise"), 1.0f);
  t.Frames(1);
  EXPECT_FLOAT_EQ(t.LastVolume("long_noise"), 1.0f);
}

TEST_F(SfxManagerTest, EveryRepeatOfAFadedSoundFadesInAgain) {
  Start();
  m_t.Sfx().PlaySound("pop", 2, 0.0f, true);
  m_t.Frames(4);
  EXPECT_FLOAT_EQ(m_t.LastVolume("pop"), 0.1875f);
  m_t.Frames(1);  // the first play has ended: the second starts silent
  ASSERT_EQ(m_t.Plays("pop"), 2u);
  EXPECT_FLOAT_EQ(m_t.device().PlayLog()[1].volume, 0.0f);
  EXPECT_EQ(m_t.Player(0).FadeState(), AudioFadeType::IN);
}

TEST_F(SfxManagerTest, AFadingStopFallsAtItsRateThenFreesThePlayer) {
  struct Case {
    float rate;
    int framesToSilence;
  };
  const Case cases[] = {{2.0f, 4}, {0.5f, 16}};
  for (const Case& c : cases) {
    AudioTestApp t;
    t.Start(AudioPrefab(4));
    int stops = 0;
    t.Sfx().PlaySound("long_noise", -1, 0.0f, false, [&stops] { ++stops; });
    t.Frames(1);
    t.Sfx().StopAudioByName("long_noise", true, c.rate);
    EXPECT_EQ(t.Player(0).FadeState(), AudioFadeType::OUT);
    for (int k = 1; k <= c.framesToSilence; ++k) {
      t.Frames(1);
      EXPECT_FLOAT_EQ(t.LastVolume("long_noise"),
                      std::max(0.0f, 1.0f - c.rate * audiotest::kDt * static_cast<float>(k)))
          << c.rate << " frame " << k;
      EXPECT_FALSE(t.Player(0).IsFree());
    }
    t.Frames(1);  // silent: reset
    EXPECT_TRUE(t.Player(0).IsFree()) << c.rate;
    EXPECT_FALSE(t.Sounding("long_noise"));
    EXPECT_FLOAT_EQ(t.Player(0).Volume(), 1.0f) << "a reset player is back at its set volume";
    EXPECT_EQ(stops, 0) << "a stopped sound does not run its stop callback";
  }
}

TEST_F(SfxManagerTest, AFadingStopWithoutARateStopsAtOnce) {
  Start();
  m_t.Sfx().PlaySound("long_noise");
  m_t.Frames(1);
  m_t.Sfx().StopAudioByName("long_noise", true, 0.0f);
  EXPECT_TRUE(m_t.Player(0).IsFree());
  EXPECT_FALSE(m_t.Sounding("long_noise"));
}

TEST_F(SfxManagerTest, StopCallbacksRunOnceAfterTheLastPlayAndMayStartSounds) {
  Start(2);
  std::vector<std::string> calls;
  m_t.Sfx().PlaySound("pop", 2, 0.0f, false, [&] {
    calls.push_back("pop done");
    // Its own player is still busy while the callback runs, so the other one takes this.
    m_t.Sfx().PlaySound("tap", 1, 0.0f, false, [&] { calls.push_back("tap done"); });
  });
  m_t.Frames(8);
  EXPECT_TRUE(calls.empty());
  m_t.Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"pop done"}));
  EXPECT_TRUE(m_t.Player(0).IsFree());
  EXPECT_FALSE(m_t.Player(1).IsFree());
  m_t.Frames(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"pop done", "tap done"}));
  EXPECT_EQ(m_t.PlayedNames(), (std::vector<std::string>{"pop", "pop", "tap"}));
  m_t.Frames(10);
  EXPECT_EQ(calls.size(), 2u);

  // Stopping early drops the callback.
  bool ran = false;
  m_t.Sfx().PlaySound("pop", 1, 0.0f, false, [&ran] { ran = true; });
  m_t.Frames(1);
  m_t.Sfx().StopAllAudio();
  m_t.Frames(10);
  EXPECT_FALSE(ran);
}

// Effects belong to the scene that started them; music is left alone. A one-shot started in the
// frame that leaves the scene (the click of the button that left) is still heard.
TEST_F(SfxManagerTest, ASceneChangeStopsTheEffectsOfTheSceneLeftButNotItsMusic) {
  Start(6);
  m_t.Sfx().SetBGMName("bg_kids_menu", "bg_kids_game");
  m_t.Sfx().PlaySound("bg_kids_menu", -1);
  m_t.Sfx().PlaySound("long_noise", -1);  // endless
  m_t.Sfx().PlaySound("warning", 3);      // repeats
  m_t.Sfx().PlaySound("tap", 1, 2.0f);    // still waiting out its delay at the change
  m_t.Frames(2);
  ASSERT_TRUE(m_t.Sfx().IsSoundPlaying("long_noise"));
  // The frame that leaves: a click and an endless sound started in it.
  m_t.app().scenes().LoadScene(1);
  m_t.Sfx().PlaySound("pop", 1);
  m_t.Sfx().PlaySound("bg_kids_game", -1);  // music, whenever it starts
  m_t.Frames(1);
  ASSERT_EQ(m_t.app().scenes().activeScene(), "care");
  EXPECT_TRUE(m_t.Sfx().IsSoundPlaying("bg_kids_menu"));
  EXPECT_TRUE(m_t.Sfx().IsSoundPlaying("bg_kids_game"));
  EXPECT_TRUE(m_t.Sfx().IsSoundPlaying("pop"));
  EXPECT_FALSE(m_t.Sfx().IsSoundPlaying("long_noise"));
  EXPECT_FALSE(m_t.Sfx().IsSoundPlaying("warning"));
  EXPECT_EQ(m_t.FreePlayers(), 3u);
  m_t.Frames(200);
  EXPECT_EQ(m_t.Plays("tap"), 0u) << "a delayed effect of the scene left never starts";
  EXPECT_EQ(m_t.Plays("warning"), 1u);
  EXPECT_EQ(m_t.Plays("pop"), 1u);
  EXPECT_EQ(m_t.FreePlayers(), 4u);

  // An endless effect started in the frame of a change is not spared.
  m_t.app().scenes().LoadScene(2);
  m_t.Sfx().PlaySound("long_noise", -1);
  m_t.Frames(1);
  EXPECT_FALSE(m_t.Sfx().IsSoundPlaying("long_noise"));
  EXPECT_EQ(m_t.FreePlayers(), 4u);
}

}  // namespace
