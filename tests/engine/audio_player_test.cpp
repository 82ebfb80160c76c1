/*
 * Runs audio players inside a headless application and compares what each player says with what
 * the scripted audio device recorded. SetUp builds a content folder from fixture sounds,
 * MakePlayer puts a player on a new node, and RunFrames moves game time on so clips can end.
 * LastVoice links the two sides by giving the handle of the latest play. The last two tests leave
 * out the application or the device and expect silence.
 */
#include "engine/audio_player.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/world.h"
#include "platform/headless/headless_backend.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioPlayer;
using engine::LogCapture;
using engine::LogLevel;

// A content folder with a few clips and an application over the headless backend.
class AudioPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep tests running at the same time out of each other's folders.
    m_root = fs::temp_directory_path() /
             ("quenfold_audio_player_" + std::to_string(::getpid()) + "_" + std::string(info->name()));
    fs::remove_all(m_root);
    const fs::path content = m_root / "content";
    fs::create_directories(content / "audio" / "sfx");
    fs::create_directories(content / "audio" / "music");
    const fs::path fixtures = fs::path(QUENFOLD_TEST_DATA_DIR) / "audio";
    // Tests name clips without an extension, so `audio/sfx/pop` has to find the .wav and
    // `audio/music/tune` the .ogg.
    fs::copy_file(fixtures / "tone_0_5s.wav", content / "audio" / "sfx" / "pop.wav");
    fs::copy_file(fixtures / "tone_1_25s.ogg", content / "audio" / "music" / "tune.ogg");
    // A file that exists but cannot be decoded, as opposed to a clip with no file at all.
    std::ofstream(content / "audio" / "sfx" / "broken.wav") << "not a sound at all";
    // Lives until SetUp returns, so warnings in the test body are not swallowed by it.
    engine::LogCapture quiet;  // the test content has no build order
    m_app = std::make_unique<engine::App>(
        engine::AppConfig{content.string(), "", (m_root / "data").string(), {}}, m_backend.Backends());
  }
  void TearDown() override {
    // Ends the application before its files go, and leaves none behind for tests that require
    // there to be no instance.
    m_app.reset();
    fs::remove_all(m_root);
  }

  AudioPlayer* MakePlayer(const std::string& clip, bool loop = false) {
    auto* p = m_app->world().CreateRoot("Player")->AddBehaviour<AudioPlayer>();
    p->SetClip(clip);
    p->SetLoop(loop);
    return p;
  }
  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) m_app->RunFrame();
  }
  // Gives 0 when nothing has been played. Each new play changes the answer, so save the handle
  // before playing again.
  engine::VoiceHandle LastVoice() const {
    return m_backend.audio.PlayLog().empty() ? 0 : m_backend.audio.PlayLog().back().voice;
  }

  fs::path m_root;
  platform::headless::HeadlessBackend m_backend;
  std::unique_ptr<engine::App> m_app;
};

TEST_F(AudioPlayerTest, PlaysForTheClipLength) {
  AudioPlayer* p = MakePlayer("audio/sfx/pop");
  EXPECT_FALSE(p->IsPlaying());
  // The length is available before the first Play.
  EXPECT_FLOAT_EQ(p->ClipLength(), 0.5f);
  p->Play();
  EXPECT_TRUE(p->IsPlaying());
  ASSERT_EQ(m_backend.audio.PlayLog().size(), 1u);
  EXPECT_EQ(fs::path(m_backend.audio.PlayLog()[0].clipPath).filename(), "pop.wav");
  RunFrames(29);  // 29 of the 30 frames the half second lasts at 60 frames per second
  EXPECT_TRUE(p->IsPlaying());
  RunFrames(1);
  EXPECT_FALSE(p->IsPlaying());
}

TEST_F(AudioPlayerTest, LoopingPlaysUntilStopped) {
  AudioPlayer* p = MakePlayer("audio/music/tune", true);
  p->Play();
  RunFrames(300);  // four times the clip's length
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_TRUE(m_backend.audio.IsLooping(LastVoice()));
  p->Stop();
  EXPECT_FALSE(p->IsPlaying());
  // Asks the device as well, since a player could report stopped while its voice went on sounding.
  EXPECT_FALSE(m_backend.audio.IsPlaying(LastVoice()));
}

TEST_F(AudioPlayerTest, PlayingAgainRestartsFromTheBeginning) {
  AudioPlayer* p = MakePlayer("audio/sfx/pop");
  p->Play();
  const auto first = LastVoice();
  RunFrames(20);
  p->Play();
  const auto second = LastVoice();
  EXPECT_NE(first, second);
  EXPECT_FALSE(m_backend.audio.IsPlaying(first));
  // The clip lasts 30 frames: counted from the first start it would be over, counted from the
  // second it has 10 left.
  RunFrames(20);  // 40 frames after the first start, 20 after the second
  EXPECT_TRUE(p->IsPlaying());
}

TEST_F(AudioPlayerTest, VolumeIsClampedAndReachesThePlayingVoice) {
  struct Case {
    float in;
    float out;
  };
  // NaN compares false with both bounds and would slip through a plain clamp, so silence is
  // demanded for it. The infinities go to the nearest bound.
  const Case cases[] = {
      {0.3f, 0.3f},
      {-0.5f, 0.0f},
      {1.5f, 1.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {std::numeric_limits<float>::infinity(), 1.0f},
      {-std::numeric_limits<float>::infinity(), 0.0f},
  };
  // A looping clip keeps one voice sounding through all the cases, so each volume is read from a
  // live voice.
  AudioPlayer* p = MakePlayer("audio/music/tune", true);
  p->Play();
  for (const Case& c : cases) {
    p->SetVolume(c.in);
    EXPECT_FLOAT_EQ(p->volume(), c.out) << c.in;
    EXPECT_FLOAT_EQ(m_backend.audio.VolumeOf(LastVoice()), c.out) << c.in;
  }
  // A new play starts at the player's volume.
  p->SetVolume(0.25f);
  p->Play();
  EXPECT_FLOAT_EQ(m_backend.audio.PlayLog().back().volume, 0.25f);
}

TEST_F(AudioPlayerTest, ChangingTheClipStopsTheVoice) {
  AudioPlayer* p = MakePlayer("audio/music/tune", true);
  p->Play();
  // Saved now so the old voice can be checked after the clip has changed.
  const auto voice = LastVoice();
  p->SetClip("audio/sfx/pop");
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_FALSE(m_backend.audio.IsPlaying(voice));
  EXPECT_FLOAT_EQ(p->ClipLength(), 0.5f);
  // An empty clip name is allowed: Play does nothing and the length is 0.
  p->SetClip("");
  p->Play();
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_FLOAT_EQ(p->ClipLength(), 0.0f);
}

TEST_F(AudioPlayerTest, PlayOnAwakeStartsWithTheFirstFrame) {
  auto player = std::make_unique<AudioPlayer>();
  // Plays the part of the content loader, writing two fields by name through Reflect. The
  // using-declaration keeps the base overloads visible, which the two overrides would otherwise
  // hide.
  struct SetFlag : engine::FieldsVisitorBase {
    using Fields::Field;
    void Field(std::string_view name, bool& v) override {
      if (name == "m_playOnAwake") v = true;
    }
    void Field(std::string_view name, std::string& v) override {
      if (name == "m_clip") v = "audio/sfx/pop";
    }
  } authored;
  // Must come before AddBehaviour, so the flag is already set when the player wakes.
  player->Reflect(authored);
  AudioPlayer* p =
      static_cast<AudioPlayer*>(m_app->world().CreateRoot("Auto")->AddBehaviour(std::move(player)));
  // Adding the node alone makes no sound; the first frame does.
  EXPECT_FALSE(p->IsPlaying());
  RunFrames(1);
  EXPECT_TRUE(p->IsPlaying());
  EXPECT_EQ(m_backend.audio.PlayLog().size(), 1u);
}

TEST_F(AudioPlayerTest, DestroyingThePlayerStopsItsVoice) {
  AudioPlayer* p = MakePlayer("audio/music/tune", true);
  p->Play();
  // Taken before Destroy because the player must not be used once the frame has run.
  const auto voice = LastVoice();
  p->node()->Destroy();
  RunFrames(1);
  EXPECT_FALSE(m_backend.audio.IsPlaying(voice));
}

TEST_F(AudioPlayerTest, MissingOrBrokenClipsAreSilentAndLoggedOnce) {
  for (const char* clip : {"audio/sfx/nothing_here", "audio/sfx/broken"}) {
    // A fresh capture for each clip, opened before MakePlayer so that warnings from setting the
    // clip count too. Two plays and a length query must add up to one.
    LogCapture log;
    AudioPlayer* p = MakePlayer(clip);
    p->Play();
    p->Play();
    EXPECT_FALSE(p->IsPlaying()) << clip;
    EXPECT_FLOAT_EQ(p->ClipLength(), 0.0f) << clip;
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << clip;
  }
  EXPECT_TRUE(m_backend.audio.PlayLog().empty());
}

TEST_F(AudioPlayerTest, ReflectsItsAuthoredFields) {
  // Records field names in the order they are visited. The comparison is exact, so a renamed,
  // added or reordered field of these types shows up here.
  struct Names : engine::FieldsVisitorBase {
    using Fields::Field;
    void Field(std::string_view name, bool&) override { names.emplace_back(name); }
    void Field(std::string_view name, float&) override { names.emplace_back(name); }
    void Field(std::string_view name, std::string&) override { names.emplace_back(name); }
    std::vector<std::string> names;
  } visitor;
  AudioPlayer p;
  p.Reflect(visitor);
  EXPECT_EQ(visitor.names, (std::vector<std::string>{"m_clip", "m_volume", "m_loop", "m_playOnAwake"}));
}

// Without an application, or with one that has no audio device, a player is silent and harmless.
TEST(AudioPlayerSilent, WithoutAnApplication) {
  // States the premise: an application left over from another test could supply an audio device.
  ASSERT_EQ(engine::App::Instance(), nullptr);
  engine::World world;
  AudioPlayer* p = world.CreateRoot("Player")->AddBehaviour<AudioPlayer>();
  p->SetClip("audio/sfx/pop");
  p->Play();
  EXPECT_FALSE(p->IsPlaying());
  EXPECT_FLOAT_EQ(p->ClipLength(), 0.0f);
  p->SetVolume(2.0f);
  EXPECT_FLOAT_EQ(p->volume(), 1.0f);
  p->Stop();
}

TEST(AudioPlayerSilent, WithoutAnAudioDevice) {
  platform::headless::HeadlessBackend backend;
  engine::Backends backends = backend.Backends();
  // Takes away just the device pointer. `backend.audio` itself remains, so its empty log at the
  // end shows that nothing was played on it.
  backends.audio = nullptr;
  const fs::path data =
      fs::temp_directory_path() / ("quenfold_audio_player_nodevice_" + std::to_string(::getpid()));
  LogCapture quiet;
  {
    // The content folder is the fixture folder, where the clip does exist, so the silence comes
    // from having no device. The enclosing block ends the application before its data folder is
    // removed.
    engine::App app({std::string(QUENFOLD_TEST_DATA_DIR), "", data.string(), {}}, backends);
    AudioPlayer* p = app.world().CreateRoot("Player")->AddBehaviour<AudioPlayer>();
    p->SetClip("audio/tone_0_5s");
    p->Play();
    app.RunFrame();
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_FLOAT_EQ(p->ClipLength(), 0.0f);
  }
  EXPECT_TRUE(backend.audio.PlayLog().empty());
  fs::remove_all(data);
}

}  // namespace
