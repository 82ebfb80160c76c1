// The mixer device: clips load with their length, voices play and stop, a stale voice handle never
// controls a later sound, and with no usable output the device says why.

#include "platform/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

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
  // Keeps the name as a bare pointer, so it must outlive the object; the tests pass string
  // literals. The value may be a temporary, since setenv copies it.
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may no longer
    // hold once the variable changes.
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // No stored value means the variable didn't exist before, so it is removed again. One that was
    // set but empty is stored as an empty string and put back as such.
    if (m_old)
      setenv(m_name, m_old->c_str(), 1);
    else
      unsetenv(m_name);
  }

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

// Asks which drivers this SDL was built with. It opens none of them, so a match doesn't promise
// that the device will start.
bool HasAudioDriver(const char* name) {
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
    if (std::string(SDL_GetAudioDriver(i)) == name) return true;
  return false;
}

// A mono 16-bit WAV of `seconds` of a quiet tone.
void WriteWav(const fs::path& path, double seconds, int rate = 22050) {
  const auto samples = static_cast<uint32_t>(seconds * rate);
  std::ofstream out(path, std::ios::binary);
  // Writes the number's bytes in the machine's own order, which is the order WAV wants on a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The size of what follows this field: 4 bytes for "WAVE", 24 for the format chunk and 8 for the
  // data chunk's header make 36, plus two bytes per sample. Half a second is 11025 samples, so 36
  // + 22050 = 22086.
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
  // A square wave, 25 samples up and 25 down: at 22050 samples a second that is 441 Hz.
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50 < 25) ? 1000 : -1000));
}

class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Initialises no subsystem, audio included, so the driver is still open to choice when a test
    // sets SDL_AUDIODRIVER before calling Open.
    ASSERT_EQ(SDL_Init(0), 0);
    m_dir = fs::temp_directory_path() / ("quenfold_audio_device_test_" + std::to_string(::getpid()));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    SDL_Quit();
    fs::remove_all(m_dir);
  }
  fs::path m_dir;
};

TEST_F(SdlAudioDeviceTest, TheDummyDriverMeansSilence) {
  // Declared before the device, so it is destroyed after it and the variable stays set for the
  // device's whole life.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  platform::sdl::SdlAudioDevice device;
  std::string why;
  EXPECT_FALSE(device.Open(why));
  EXPECT_NE(why.find("dummy"), std::string::npos) << why;
  EXPECT_FALSE(device.isOpen());
  EXPECT_EQ(device.LoadClip((m_dir / "x.wav").string()), 0);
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
  // The base comes first because the output file lies in its folder. A skip here keeps the test
  // body from running. Both variables must be set before Open, when SDL picks its driver and
  // output file.
  void SetUp() override {
    SdlAudioDeviceTest::SetUp();
    if (!HasAudioDriver("disk")) GTEST_SKIP() << "this SDL has no disk audio driver";
    m_driver.emplace("SDL_AUDIODRIVER", "disk");
    m_file.emplace("SDL_DISKAUDIOFILE", (m_dir / "out.raw").string().c_str());
    std::string why;
    ASSERT_TRUE(m_device.Open(why)) << why;
  }
  // Members are destroyed in reverse order: the device goes first, then the two variables get
  // their old values back.
  std::optional<ScopedEnv> m_driver, m_file;
  platform::sdl::SdlAudioDevice m_device;
};

TEST_F(DiskAudio, ClipsHaveTheirLengthAndLoadOnce) {
  WriteWav(m_dir / "half.wav", 0.5);
  const engine::ClipHandle clip = m_device.LoadClip((m_dir / "half.wav").string());
  ASSERT_NE(clip, 0);
  EXPECT_NEAR(m_device.ClipLength(clip), 0.5f, 0.01f);
  // The same path gives the same handle again, not a second copy of the clip.
  EXPECT_EQ(m_device.LoadClip((m_dir / "half.wav").string()), clip);
  EXPECT_GE(m_device.channelCount(), 16);
  EXPECT_EQ(m_device.ClipLength(0), 0.0f);
  EXPECT_EQ(m_device.ClipLength(99), 0.0f);
}

TEST_F(DiskAudio, UnreadableClipsAreLogged) {
  std::ofstream(m_dir / "bad.ogg") << "not a sound";
  engine::LogCapture log;
  EXPECT_EQ(m_device.LoadClip((m_dir / "bad.ogg").string()), 0);
  EXPECT_EQ(m_device.LoadClip((m_dir / "missing.wav").string()), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(DiskAudio, VoicesPlayStopAndNeverControlALaterSound) {
  // Five seconds, so that a voice found silent below was stopped and did not just run out.
  WriteWav(m_dir / "long.wav", 5.0);
  const engine::ClipHandle clip = m_device.LoadClip((m_dir / "long.wav").string());
  ASSERT_NE(clip, 0);
  const engine::VoiceHandle first = m_device.Play(clip, 0.5f, false);
  ASSERT_NE(first, 0);
  EXPECT_TRUE(m_device.IsPlaying(first));
  m_device.Stop(first);
  EXPECT_FALSE(m_device.IsPlaying(first));

  const engine::VoiceHandle second = m_device.Play(clip, 1.0f, true);
  ASSERT_NE(second, 0);
  // The handles must differ even if the second sound takes over the channel the first one freed;
  // that is what lets the stale calls below be told apart.
  EXPECT_NE(second, first);
  m_device.Stop(first);  // stale: must not stop the new sound, even on the same channel
  m_device.SetVolume(first, 0.0f);
  EXPECT_TRUE(m_device.IsPlaying(second));
  EXPECT_FALSE(m_device.IsPlaying(first));
  m_device.Stop(second);
  EXPECT_FALSE(m_device.IsPlaying(second));
  EXPECT_EQ(m_device.Play(0, 1.0f, false), 0);
}

}  // namespace
