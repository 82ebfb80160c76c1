// The mixer device: clips load with their length, voices play and stop, a stale voice handle never
// controls a later sound, and with no usable output the device says why.

#include "platform/sdl/sdl_audio_device.h"

#include <unistd.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/log.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the scope of a test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

bool HasAudioDriver(const char* name) {
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
    if (std::string(SDL_GetAudioDriver(i)) == name) return true;
  return false;
}

// A mono 16-bit WAV of `seconds` of a quiet tone.
void WriteWav(const fs::path& path, double seconds, int rate = 22050) {
  const auto samples = static_cast<uint32_t>(seconds * rate);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50 < 25) ? 1000 : -1000));
}

class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(0), 0);
    dir_ = fs::temp_directory_path() / ("quenfold_audio_device_test_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    SDL_Quit();
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(SdlAudioDeviceTest, TheDummyDriverMeansSilence) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  platform::sdl::SdlAudioDevice device;
  std::string why;
  EXPECT_FALSE(device.Open(why));
  EXPECT_NE(why.find("dummy"), std::string::npos) << why;
  EXPECT_FALSE(device.isOpen());
  EXPECT_EQ(device.LoadClip((dir_ / "x.wav").string()), 0);
  EXPECT_EQ(device.Play(1, 1.0f, false), 0);
}

TEST_F(SdlAudioDeviceTest, NoDriverAtAllIsReported) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  platform::sdl::SdlAudioDevice device;
  std::string why;
  EXPECT_FALSE(device.Open(why));
  EXPECT_FALSE(why.empty());
}

// SDL's "disk" driver runs the real mixer and writes the sound to a file instead of a speaker.
class DiskAudio : public SdlAudioDeviceTest {
 protected:
  void SetUp() override {
    SdlAudioDeviceTest::SetUp();
    if (!HasAudioDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
    driver_.emplace("SDL_AUDIODRIVER", "disk");
    file_.emplace("SDL_DISKAUDIOFILE", (dir_ / "out.raw").string().c_str());
    std::string why;
    ASSERT_TRUE(device_.Open(why)) << why;
  }
  std::optional<ScopedEnv> driver_, file_;
  platform::sdl::SdlAudioDevice device_;
};

TEST_F(DiskAudio, ClipsHaveTheirLengthAndLoadOnce) {
  WriteWav(dir_ / "half.wav", 0.5);
  const engine::ClipHandle clip = device_.LoadClip((dir_ / "half.wav").string());
  ASSERT_NE(clip, 0);
  EXPECT_NEAR(device_.ClipLength(clip), 0.5f, 0.01f);
  EXPECT_EQ(device_.LoadClip((dir_ / "half.wav").string()), clip);
  EXPECT_GE(device_.channelCount(), 16);
  EXPECT_EQ(device_.ClipLength(0), 0.0f);
  EXPECT_EQ(device_.ClipLength(99), 0.0f);
}

TEST_F(DiskAudio, UnreadableClipsAreLogged) {
  std::ofstream(dir_ / "bad.ogg") << "not a sound";
  engine::LogCapture log;
  EXPECT_EQ(device_.LoadClip((dir_ / "bad.ogg").string()), 0);
  EXPECT_EQ(device_.LoadClip((dir_ / "missing.wav").string()), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(DiskAudio, VoicesPlayStopAndNeverControlALaterSound) {
  WriteWav(dir_ / "long.wav", 5.0);
  const engine::ClipHandle clip = device_.LoadClip((dir_ / "long.wav").string());
  ASSERT_NE(clip, 0);
  const engine::VoiceHandle first = device_.Play(clip, 0.5f, false);
  ASSERT_NE(first, 0);
  EXPECT_TRUE(device_.IsPlaying(first));
  device_.Stop(first);
  EXPECT_FALSE(device_.IsPlaying(first));

  const engine::VoiceHandle second = device_.Play(clip, 1.0f, true);
  ASSERT_NE(second, 0);
  EXPECT_NE(second, first);
  device_.Stop(first);  // stale: must not stop the new sound, even on the same channel
  device_.SetVolume(first, 0.0f);
  EXPECT_TRUE(device_.IsPlaying(second));
  EXPECT_FALSE(device_.IsPlaying(first));
  device_.Stop(second);
  EXPECT_FALSE(device_.IsPlaying(second));
  EXPECT_EQ(device_.Play(0, 1.0f, false), 0);
}

}  // namespace
