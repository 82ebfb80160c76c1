/*
 * Exercises the headless platform backend: the clip length reader, the simulated audio device, the
 * scripted input, and finally the whole backend under a real engine::App. The length tests write
 * crafted or damaged bytes into a ScratchDir and read them back, so the builders MakeWav and
 * FixOggChecksum decide exactly what the reader meets. The device and input tests step time by
 * hand, one Advance or Poll per frame, which is why they can name exact frame numbers. The last
 * test checks that clock, audio, input, renderer and links agree about the same four frames.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "platform/headless/headless_backend.h"
#include "support/link_gates.h"

namespace {

using engine::InputFrame;
using engine::Key;
using engine::PointerPhase;
using engine::Vec2;
using platform::headless::ReadClipLength;
using platform::headless::ScriptedInput;
using platform::headless::SimulatedAudioDevice;

namespace fs = std::filesystem;

// Ends in a slash because the tests append bare file names to it.
const std::string kAudioDir = std::string(QUENFOLD_TEST_DATA_DIR) + "/audio/";

// A file that cannot be opened gives an empty vector, not an error. In the cut-off test the
// ASSERT_GT catches that before the size is reduced.
std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A scratch folder for crafted and damaged files, removed with the test.
class ScratchDir {
 public:
  // Must be built inside a running test, since current_test_info() is null outside one. Suite and
  // test name go into the folder name, so two tests of this program never share a folder.
  ScratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_path = fs::temp_directory_path() /
             ("quenfold_headless_" + std::string(info->test_suite_name()) + "_" + info->name());
    // Clears what an earlier run left behind if it ended before its destructor ran.
    fs::remove_all(m_path);
    fs::create_directories(m_path);
  }
  ~ScratchDir() { fs::remove_all(m_path); }
  // The stream is closed when the function returns, so the bytes are on disk by the time the
  // caller hands the returned path to ReadClipLength.
  std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const {
    const std::string p = (m_path / name).string();
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
  }
  // Only builds the path and creates nothing, which is what the missing-file case needs.
  std::string Path(const std::string& name) const { return (m_path / name).string(); }

 private:
  fs::path m_path;
};

// --- clip lengths from the committed fixtures ---------------------------------------------------

TEST(ClipLength, ReadsFixtureHeaders) {
  struct Case {
    const char* file;
    double seconds;
  };
  // Lengths are sample count over sample rate. The exact count matters at a tolerance of 1e-9:
  // 13781 / 11025 is about 1.249977, so the 1.25 of the file name would fail.
  const Case cases[] = {
      {"tone_0_5s.wav", 4000.0 / 8000.0},
      {"tone_1_25s.ogg", 13781.0 / 11025.0},
      {"noise_3_5s.ogg", 28000.0 / 8000.0},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_NEAR(ReadClipLength(kAudioDir + c.file, error), c.seconds, 1e-9) << c.file << ": " << error;
  }
}

// --- crafted WAV files --------------------------------------------------------------------------

void Put16(std::vector<unsigned char>& b, uint16_t v) {
  // Low byte first, as RIFF requires: 0x1234 is stored as 34 12.
  b.push_back(static_cast<unsigned char>(v & 0xFF));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
}
// Copies exactly four characters and no terminator, so "fmt " has to keep its trailing space.
void PutId(std::vector<unsigned char>& b, const char* id) {
  b.insert(b.end(), id, id + 4);
}

// The defaults describe 16-bit stereo PCM: 2 channels of 2 bytes give a block of 4 bytes, and
// 44100 blocks a second give the byte rate. No field is derived from another, so a test that
// changes one must adjust the rest, or leave them inconsistent on purpose.
struct WavLayout {
  uint16_t format = 1;
  uint16_t channels = 2;
  uint32_t sampleRate = 44100;
  uint32_t byteRate = 44100 * 4;
  uint16_t blockAlign = 4;
  // Also decides how much of the chunk is written: below 16, MakeWav leaves out the block size and
  // the bits per sample.
  uint32_t fmtSize = 16;
  bool fmt = true;
  bool listBeforeData = false;  // an odd-sized chunk before the data exercises the padding rule
  // Negative means no fact chunk; zero would still write one.
  int32_t factSamples = -1;
  bool data = true;
  uint32_t dataBytes = 0;
  uint32_t claimedDataBytes = 0;  // 0: the real size
};

// Writes the chunks in a fixed order: fmt, LIST, fact, data. Each switch in the layout drops or
// adds a whole chunk, so the rest of the file stays well formed.
std::vector<unsigned char> MakeWav(const WavLayout& s) {
  std::vector<unsigned char> b;
  PutId(b, "RIFF");
  Put32(b, 0);  // RIFF size, patched below
  PutId(b, "WAVE");
  if (s.fmt) {
    PutId(b, "fmt ");
    Put32(b, s.fmtSize);
    Put16(b, s.format);
    Put16(b, s.channels);
    Put32(b, s.sampleRate);
    Put32(b, s.byteRate);
    // With a size of 12 the body ends here after 2 + 2 + 4 + 4 bytes. The chunk then matches its
    // stated size and is merely too short to be useful.
    if (s.fmtSize >= 16) {
      Put16(b, s.blockAlign);
      Put16(b, 16);
    }
  }
  if (s.listBeforeData) {
    PutId(b, "LIST");
    // The size leaves out the pad byte. A reader that skipped 5 bytes instead of 6 would start the
    // next chunk id one byte early and lose its way.
    Put32(b, 5);
    b.insert(b.end(), {'I', 'N', 'F', 'O', 'x', 0});  // 5 bytes and a pad byte
  }
  if (s.factSamples >= 0) {
    PutId(b, "fact");
    Put32(b, 4);
    Put32(b, static_cast<uint32_t>(s.factSamples));
  }
  if (s.data) {
    PutId(b, "data");
    Put32(b, s.claimedDataBytes ? s.claimedDataBytes : s.dataBytes);
    // Silence is enough, as only the amount of data affects the length.
    b.insert(b.end(), s.dataBytes, 0);
  }
  // The RIFF size leaves out its own id and size field, hence the 8. For the stereo case, 44
  // header bytes and 44100 data bytes give 44136.
  const auto riff = static_cast<uint32_t>(b.size() - 8);
  std::memcpy(&b[4], &riff, 4);  // little-endian hosts only, like the game
  return b;
}

// Each layout starts from a valid one and changes one property, so a failure points at the rule
// that broke. The ADPCM layout is the exception and sets its fields itself.
TEST(ClipLength, CraftedWavFiles) {
  ScratchDir dir;
  struct Case {
    const char* name;
    WavLayout layout;
    double seconds;  // negative: must be rejected
  };
  WavLayout stereo;
  // 44100 bytes at 176400 bytes a second make 0.25 s.
  stereo.dataBytes = 44100 * 4 / 4;  // a quarter second
  WavLayout padded = stereo;
  padded.listBeforeData = true;
  WavLayout truncated = stereo;
  // Taken at its word, this size would give about 24348 seconds instead of 0.25.
  truncated.claimedDataBytes = 0xFFFFFFFFu;  // a streamed file: only the bytes present count
  WavLayout noByteRate = stereo;
  // The expected length stays 0.25, which sample rate times block size, 44100 * 4, still yields.
  noByteRate.byteRate = 0;
  WavLayout adpcm;  // compressed: the fact chunk holds the real sample count
  adpcm.format = 2;
  adpcm.channels = 1;
  adpcm.sampleRate = 22050;
  adpcm.byteRate = 11100;
  adpcm.blockAlign = 512;
  // 11025 samples at 22050 Hz are 0.5 s. Data size over byte rate, 5632 / 11100, gives about
  // 0.507, so this case fails if the fact chunk is ignored.
  adpcm.factSamples = 11025;
  adpcm.dataBytes = 5632;
  WavLayout noData = stereo;
  noData.data = false;
  WavLayout noFmt = stereo;
  noFmt.fmt = false;
  WavLayout shortFmt = stereo;
  shortFmt.fmtSize = 12;
  // With both rates at zero there is nothing left to divide by, unlike the case above where only
  // the byte rate is missing.
  WavLayout silentRates = stereo;
  silentRates.byteRate = 0;
  silentRates.sampleRate = 0;
  const Case cases[] = {
      {"stereo.wav", stereo, 0.25},       {"padded.wav", padded, 0.25},
      {"truncated.wav", truncated, 0.25}, {"nobyterate.wav", noByteRate, 0.25},
      {"adpcm.wav", adpcm, 0.5},          {"nodata.wav", noData, -1},
      {"nofmt.wav", noFmt, -1},           {"shortfmt.wav", shortFmt, -1},
      {"zerorates.wav", silentRates, -1},
  };
  for (const Case& c : cases) {
    std::string error;
    const double got = ReadClipLength(dir.Write(c.name, MakeWav(c.layout)), error);
    // A rejection has two parts that callers can rely on: a negative length and a message saying
    // why.
    if (c.seconds < 0) {
      EXPECT_LT(got, 0.0) << c.name;
      EXPECT_FALSE(error.empty()) << c.name;
    } else {
      EXPECT_NEAR(got, c.seconds, 1e-9) << c.name << ": " << error;
    }
  }
}

// --- damaged files ------------------------------------------------------------------------------

TEST(ClipLength, OggCutOffUsesTheLastCompletePage) {
  ScratchDir dir;
  auto bytes = ReadBytes(kAudioDir + "noise_3_5s.ogg");
  ASSERT_GT(bytes.size(), 200u);
  bytes.resize(bytes.size() - 100);  // the final page loses its end
  std::string error;
  // 23808 samples at 8000 Hz are 2.976 s, against 3.5 s for the whole file. The length is that of
  // the audio up to the last page still intact.
  EXPECT_NEAR(ReadClipLength(dir.Write("cut.ogg", bytes), error), 23808.0 / 8000.0, 1e-9) << error;
}

// A page that is present but fails its checksum must count no more than one that is cut short, so
// the expected length equals that of the cut file.
TEST(ClipLength, OggPageWithBadChecksumIsSkipped) {
  ScratchDir dir;
  auto bytes = ReadBytes(kAudioDir + "noise_3_5s.ogg");
  bytes[bytes.size() - 10] ^= 0x5A;  // a flipped byte in the final page's audio
  std::string error;
  EXPECT_NEAR(ReadClipLength(dir.Write("flipped.ogg", bytes), error), 23808.0 / 8000.0, 1e-9) << error;
}

// Recomputes the checksum of the page at `offset` (the Ogg CRC-32: polynomial 0x04c11db7, not
// reflected, over the page with its checksum field zeroed).
void FixOggChecksum(std::vector<unsigned char>& bytes, size_t offset, size_t size) {
  // The checksum sits in bytes 22 to 25 of the page and is computed as if they were zero, so they
  // must be cleared before the loop reads them.
  std::memset(&bytes[offset + 22], 0, 4);
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    // Each byte enters at the top of the register because this CRC works from the highest bit
    // down.
    crc ^= static_cast<uint32_t>(bytes[offset + i]) << 24;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : (crc << 1);
  }
  // Stored low byte first, like the other numbers in an Ogg page header.
  for (int i = 0; i < 4; ++i)
    bytes[offset + 22 + static_cast<size_t>(i)] = static_cast<unsigned char>(crc >> (8 * i));
}

TEST(ClipLength, OggChecksumHelperMatchesTheFixture) {
  auto bytes = ReadBytes(kAudioDir + "tone_1_25s.ogg");
  const auto original = bytes;
  // The first page is 58 bytes: 27 of fixed header, 1 of segment table and the 30-byte Vorbis
  // identification packet.
  FixOggChecksum(bytes, 0, 58);
  EXPECT_EQ(bytes, original);  // the helper used below reproduces the encoder's checksum
}

TEST(ClipLength, UnreadableFilesAreRejected) {
  ScratchDir dir;
  auto ogg = ReadBytes(kAudioDir + "tone_1_25s.ogg");
  auto notVorbis = ogg;
  // The packet starts at byte 28 with its type byte, so the codec name is at 29. Without the new
  // checksum the file would be refused as damaged, and the codec check would go untested.
  std::memcpy(&notVorbis[29], "xorbis", 6);  // another codec's identification packet...
  FixOggChecksum(notVorbis, 0, 58);          // ...in an intact first page (58 bytes in this file)
  auto damagedFirstPage = ogg;
  // Byte 40 lies in the sample rate field. The checksum is left stale on purpose, so that the page
  // counts as damaged.
  damagedFirstPage[40] ^= 0xFF;
  auto headersOnly = ogg;
  // Keeps 30 of the 58 bytes: the page header is complete, but its packet is not.
  headersOnly.resize(30);
  // Each entry fails at a different stage, from no bytes at all to a valid container without
  // usable content. The RIFF-only file has a correct size of 4, covering just "WAVE".
  const std::vector<std::pair<std::string, std::vector<unsigned char>>> files = {
      {"empty.wav", {}},
      {"text.ogg", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}},
      {"riff_only.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"not_vorbis.ogg", notVorbis},
      {"damaged_first_page.ogg", damagedFirstPage},
      {"cut_in_first_page.ogg", headersOnly},
  };
  for (const auto& [name, bytes] : files) {
    std::string error;
    EXPECT_LT(ReadClipLength(dir.Write(name, bytes), error), 0.0) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  std::string error;
  EXPECT_LT(ReadClipLength(dir.Path("missing.wav"), error), 0.0);
}

// --- the simulated device -----------------------------------------------------------------------

constexpr float kDt = 1.0f / 60.0f;

TEST(SimulatedAudioDevice, UnreadableClipIsZeroAndLogged) {
  SimulatedAudioDevice device;
  // Created before the load so that the warning falls within its lifetime.
  engine::LogCapture log;
  EXPECT_EQ(device.LoadClip(kAudioDir + "no_such_clip.wav"), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no_such_clip.wav"));
  // Zero is what a failed load returns and 42 was never handed out. Both give voice 0 and leave no
  // entry in the play log, so game code may pass on a failed clip unchecked.
  EXPECT_EQ(device.Play(0, 1.0f, false), 0);
  EXPECT_EQ(device.Play(42, 1.0f, false), 0);
  EXPECT_FLOAT_EQ(device.ClipLength(0), 0.0f);
  EXPECT_TRUE(device.PlayLog().empty());
}

TEST(SimulatedAudioDevice, LoadsEachFileOnce) {
  SimulatedAudioDevice device;
  const auto wav = device.LoadClip(kAudioDir + "tone_0_5s.wav");
  const auto ogg = device.LoadClip(kAudioDir + "tone_1_25s.ogg");
  ASSERT_NE(wav, 0);
  ASSERT_NE(ogg, 0);
  EXPECT_NE(wav, ogg);
  // A second load of the same path returns the first handle, not a new one.
  EXPECT_EQ(device.LoadClip(kAudioDir + "tone_0_5s.wav"), wav);
  EXPECT_FLOAT_EQ(device.ClipLength(wav), 0.5f);
  EXPECT_NEAR(device.ClipLength(ogg), 13781.0 / 11025.0, 1e-6);
  EXPECT_EQ(device.ClipPath(ogg), kAudioDir + "tone_1_25s.ogg");
}

TEST(SimulatedAudioDevice, VoicePlaysForTheClipLength) {
  SimulatedAudioDevice device;
  const auto clip = device.LoadClip(kAudioDir + "tone_0_5s.wav");
  const auto voice = device.Play(clip, 0.8f, false);
  ASSERT_NE(voice, 0);
  EXPECT_TRUE(device.IsPlaying(voice));
  // 0.5 s is 30 frames of 1/60 s: still sounding after 29, over after the 30th.
  for (int i = 0; i < 29; ++i) device.Advance(kDt);
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_TRUE(device.IsClipPlaying(kAudioDir + "tone_0_5s.wav"));
  device.Advance(kDt);
  EXPECT_FALSE(device.IsPlaying(voice));
  EXPECT_FALSE(device.IsClipPlaying(kAudioDir + "tone_0_5s.wav"));
  EXPECT_EQ(device.PlayingCount(), 0u);

  // The log records what was started, so the entry outlives the voice.
  ASSERT_EQ(device.PlayLog().size(), 1u);
  EXPECT_EQ(device.PlayLog()[0].voice, voice);
  EXPECT_EQ(device.PlayLog()[0].clipPath, kAudioDir + "tone_0_5s.wav");
  EXPECT_FLOAT_EQ(device.PlayLog()[0].volume, 0.8f);
  EXPECT_FALSE(device.PlayLog()[0].loop);
}

TEST(SimulatedAudioDevice, LoopingVoicePlaysUntilStopped) {
  SimulatedAudioDevice device;
  const auto clip = device.LoadClip(kAudioDir + "tone_0_5s.wav");
  const auto loop = device.Play(clip, 1.0f, true);
  const auto once = device.Play(clip, 1.0f, false);
  // 600 frames are 10 s, twenty times the clip's length, so only looping can keep a voice alive
  // this long.
  for (int i = 0; i < 600; ++i) device.Advance(kDt);
  EXPECT_TRUE(device.IsPlaying(loop));
  EXPECT_TRUE(device.IsLooping(loop));
  EXPECT_FALSE(device.IsPlaying(once));
  EXPECT_EQ(device.PlayingCount(), 1u);
  device.Stop(loop);
  EXPECT_FALSE(device.IsPlaying(loop));
  device.Stop(loop);  // stopping twice counts once
  // A handle that was never issued is ignored and not counted either.
  device.Stop(12345);
  EXPECT_EQ(device.StopCount(), 1u);
}

TEST(SimulatedAudioDevice, StopAndVolumeAreRecordedPerVoice) {
  SimulatedAudioDevice device;
  const auto clip = device.LoadClip(kAudioDir + "tone_1_25s.ogg");
  const auto a = device.Play(clip, 0.5f, false);
  // Moves the clock one frame between the two plays, so the second log entry must carry the time
  // kDt.
  device.Advance(kDt);
  const auto b = device.Play(clip, 0.25f, false);
  device.SetVolume(a, 0.1f);
  EXPECT_FLOAT_EQ(device.VolumeOf(a), 0.1f);
  EXPECT_FLOAT_EQ(device.VolumeOf(b), 0.25f);
  // An unknown voice reports -1, which cannot be mistaken for a volume of zero.
  EXPECT_FLOAT_EQ(device.VolumeOf(999), -1.0f);
  device.Stop(a);
  EXPECT_FALSE(device.IsPlaying(a));
  EXPECT_TRUE(device.IsPlaying(b));
  ASSERT_EQ(device.PlayLog().size(), 2u);
  EXPECT_NEAR(device.PlayLog()[1].time, kDt, 1e-9);
  // Handles are not reused: a new voice never revives a stopped one.
  const auto c = device.Play(clip, 1.0f, false);
  EXPECT_NE(c, a);
  EXPECT_FALSE(device.IsPlaying(a));
}

// --- scripted input -----------------------------------------------------------------------------

// Polls `frames` frames and returns what each delivered.
std::vector<InputFrame> PollFrames(ScriptedInput& input, int frames) {
  std::vector<InputFrame> out(static_cast<size_t>(frames));
  for (auto& f : out) input.Poll(f);
  return out;
}

void ExpectPointer(const engine::PointerSample& s, int id, PointerPhase phase, Vec2 pos) {
  EXPECT_EQ(s.pointerId, id);
  EXPECT_EQ(s.phase, phase);
  EXPECT_NEAR(s.screenPos.x, pos.x, 1e-3);
  EXPECT_NEAR(s.screenPos.y, pos.y, 1e-3);
}

TEST(ScriptedInput, TapAndHold) {
  ScriptedInput input;
  // The scheduling calls return the frame of the final up, so a script can chain the next gesture
  // from it. By default a tap lifts one frame after the down: 2 gives 3.
  EXPECT_EQ(input.Tap(2, {100, 200}), 3);
  EXPECT_EQ(input.Tap(5, {50, 60}, 0, 0), 5);  // down and up in one frame
  EXPECT_EQ(input.Hold(7, {10, 20}, 30), 37);
  const auto frames = PollFrames(input, 40);
  ASSERT_EQ(frames[2].pointers.size(), 1u);
  ExpectPointer(frames[2].pointers[0], 0, PointerPhase::Down, {100, 200});
  ASSERT_EQ(frames[3].pointers.size(), 1u);
  ExpectPointer(frames[3].pointers[0], 0, PointerPhase::Up, {100, 200});
  ASSERT_EQ(frames[5].pointers.size(), 2u);
  EXPECT_EQ(frames[5].pointers[0].phase, PointerPhase::Down);
  EXPECT_EQ(frames[5].pointers[1].phase, PointerPhase::Up);
  ExpectPointer(frames[7].pointers.at(0), 0, PointerPhase::Down, {10, 20});
  // A resting finger sends no samples between its down and its up.
  for (int f = 8; f < 37; ++f) EXPECT_TRUE(frames[static_cast<size_t>(f)].pointers.empty()) << f;
  ExpectPointer(frames[37].pointers.at(0), 0, PointerPhase::Up, {10, 20});
  size_t total = 0;
  for (const auto& f : frames) total += f.pointers.size();
  // Three gestures with one down and one up each; more would mean a sample was delivered twice.
  EXPECT_EQ(total, 6u);
  EXPECT_TRUE(input.Done());
}

TEST(ScriptedInput, DragIsSpreadEvenlyAlongThePath) {
  ScriptedInput input;
  // An L-shaped path of length 400: 300 right, then 100 up; four moves of 100 each.
  EXPECT_EQ(input.Drag(1, {{0, 0}, {300, 0}, {300, 100}}, 4, 3), 6);
  const auto frames = PollFrames(input, 8);
  EXPECT_TRUE(frames[0].pointers.empty());
  ExpectPointer(frames[1].pointers.at(0), 3, PointerPhase::Down, {0, 0});
  // Steps are measured along the whole path, not per segment: the third lands exactly on the
  // corner and the fourth covers the short leg.
  const Vec2 moves[] = {{100, 0}, {200, 0}, {300, 0}, {300, 100}};
  for (int k = 0; k < 4; ++k) {
    ASSERT_EQ(frames[static_cast<size_t>(2 + k)].pointers.size(), 1u) << k;
    ExpectPointer(frames[static_cast<size_t>(2 + k)].pointers[0], 3, PointerPhase::Move, moves[k]);
  }
  ASSERT_EQ(frames[6].pointers.size(), 1u);
  ExpectPointer(frames[6].pointers[0], 3, PointerPhase::Up, {300, 100});
  EXPECT_TRUE(frames[7].pointers.empty());
}

// Both drags cover frames 0 to 3. Samples within a frame keep the order in which the gestures were
// scripted, so index 0 is finger 1 throughout.
TEST(ScriptedInput, FingersStayDistinct) {
  ScriptedInput input;
  input.Drag(0, {{0, 0}, {20, 0}}, 2, 1);
  input.Drag(0, {{500, 500}, {500, 480}}, 2, 2);
  const auto frames = PollFrames(input, 4);
  for (const auto& f : frames) {
    ASSERT_EQ(f.pointers.size(), 2u);
    EXPECT_EQ(f.pointers[0].pointerId, 1);
    EXPECT_EQ(f.pointers[1].pointerId, 2);
    EXPECT_EQ(f.pointers[0].phase, f.pointers[1].phase);
  }
  // Halfway through two moves: 10 of 20 to the right, and 10 of 20 down from 500.
  ExpectPointer(frames[1].pointers[0], 1, PointerPhase::Move, {10, 0});
  ExpectPointer(frames[1].pointers[1], 2, PointerPhase::Move, {500, 490});
  EXPECT_EQ(frames[3].pointers[1].phase, PointerPhase::Up);
}

TEST(ScriptedInput, KeysAndQuit) {
  ScriptedInput input;
  input.Press(1, Key::Back);
  input.Press(1, Key::S);
  input.Quit(4);
  const auto frames = PollFrames(input, 5);
  ASSERT_EQ(frames[1].keys.size(), 2u);
  EXPECT_EQ(frames[1].keys[0].key, Key::Back);
  EXPECT_TRUE(frames[1].keys[0].down);
  EXPECT_EQ(frames[1].keys[1].key, Key::S);
  // One Press schedules both halves: down in its own frame, up in the next.
  ASSERT_EQ(frames[2].keys.size(), 2u);
  EXPECT_FALSE(frames[2].keys[0].down);
  EXPECT_FALSE(frames[2].keys[1].down);
  for (int f = 0; f < 4; ++f) EXPECT_FALSE(frames[static_cast<size_t>(f)].quitRequested);
  EXPECT_TRUE(frames[4].quitRequested);
}

TEST(ScriptedInput, LateInputGoesToTheNextFrame) {
  ScriptedInput input;
  PollFrames(input, 10);
  EXPECT_EQ(input.NextFrame(), 10);
  // Scheduled for frame 3, which has passed: it arrives with frame 10 and the up follows.
  EXPECT_EQ(input.Tap(3, {1, 2}), 11);
  input.Pointer(10, 0, PointerPhase::Move, {5, 5});  // same frame: after the down, in script order
  const auto frames = PollFrames(input, 2);
  ASSERT_EQ(frames[0].pointers.size(), 2u);
  EXPECT_EQ(frames[0].pointers[0].phase, PointerPhase::Down);
  EXPECT_EQ(frames[0].pointers[1].phase, PointerPhase::Move);
  ASSERT_EQ(frames[1].pointers.size(), 1u);
  EXPECT_EQ(frames[1].pointers[0].phase, PointerPhase::Up);
}

TEST(ScriptedInput, DroppingWhatWasDeliveredKeepsWhatIsToCome) {
  ScriptedInput input;
  input.Hold(2, {1, 2}, 6);
  input.Press(4, Key::Back);
  PollFrames(input, 6);  // the down and the key's down and up are delivered, the pointer's up is not
  input.DropDelivered();
  // The held pointer's up is still due in frame 2 + 6 = 8. Dropping must change neither that nor
  // the frame counter.
  EXPECT_EQ(input.LastScheduledFrame(), 8);
  EXPECT_EQ(input.NextFrame(), 6);
  input.Tap(6, {3, 4}, 1);  // scheduled after the drop, in order with what was kept
  const auto frames = PollFrames(input, 3);
  ASSERT_EQ(frames[0].pointers.size(), 1u);
  ExpectPointer(frames[0].pointers[0], 1, PointerPhase::Down, {3, 4});
  ASSERT_EQ(frames[1].pointers.size(), 1u);
  ExpectPointer(frames[1].pointers[0], 1, PointerPhase::Up, {3, 4});
  ASSERT_EQ(frames[2].pointers.size(), 1u);
  // The frames polled here are 6, 7 and 8, so the kept up arrives last, after the whole of the
  // newer tap.
  ExpectPointer(frames[2].pointers[0], 0, PointerPhase::Up, {1, 2});
  for (const auto& f : frames) EXPECT_TRUE(f.keys.empty());
  EXPECT_TRUE(input.Done());
}

// --- the whole backend under an application -----------------------------------------------------

TEST(HeadlessBackend, RunsAnApplicationDeterministically) {
  // Declared outside the inner block so that it outlives the App, which uses its parts, and can be
  // inspected after the App is gone.
  platform::headless::HeadlessBackend backend;
  backend.clock.SetDelta(0.025f);
  backend.renderer.SetScreenSize({450, 800});
  backend.input.Quit(3);
  // The process id keeps test programs running at the same time out of each other's data folder.
  const fs::path data =
      fs::temp_directory_path() / ("quenfold_headless_app_data_" + std::to_string(::getpid()));
  fs::remove_all(data);
  {
    engine::LogCapture log;  // the empty content folder has no build order; that is not under test
    engine::App app({std::string(QUENFOLD_TEST_DATA_DIR) + "/audio", "", data.string(), {}},
                    backend.Backends());
    EXPECT_EQ(engine::App::Instance(), &app);
    EXPECT_EQ(app.audio(), &backend.audio);
    EXPECT_EQ(app.world().screenSize(), Vec2(450, 800));
    // A link opens only through the gate, once it is passed.
    EXPECT_FALSE(app.OpenLink("https://example.org/privacy"));
    testsupport::TestLinkGate gate;
    app.SetLinkGate(&gate);
    // True means the request was accepted, not that the link has opened: the count stays 0 until
    // the gate is passed.
    EXPECT_TRUE(app.OpenLink("https://example.org/privacy"));
    EXPECT_EQ(backend.links.Count(), 0u);
    gate.Pass();
    engine::Node* box = app.world().CreateRoot("Box");
    box->rect().sizeDelta = {40.0f, 30.0f};
    box->AddBehaviour<engine::Image>();
    // The frame that receives the quit is still run to its end, so a quit in frame 3 makes four
    // frames, well short of the limit of 100.
    EXPECT_EQ(app.Run(100), 4);  // frames 0..3; the quit arrives in frame 3
    EXPECT_EQ(backend.renderer.FramesRendered(), 4);
    // The renderer keeps what the last frame drew: the box, in the middle of the screen.
    const engine::DrawList& drawn = backend.renderer.LastList();
    EXPECT_EQ(drawn.screenSize, Vec2(450, 800));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].node, box);
    // The screen's middle is (225, 400). Half of 40 by 30 to either side gives x from 205 to 245
    // and y from 385 to 415.
    EXPECT_EQ(drawn[0].corners[0], Vec2(205, 385));
    EXPECT_EQ(drawn[0].corners[2], Vec2(245, 415));
    // Audio and application time both advance by the fixed delta once per frame, ending at 0.1 s.
    EXPECT_NEAR(backend.audio.Now(), 4 * 0.025, 1e-6);
    EXPECT_NEAR(app.time(), 4 * 0.025, 1e-6);
  }
  ASSERT_EQ(backend.links.Count(), 1u);
  EXPECT_EQ(backend.links.Opened()[0], "https://example.org/privacy");
  backend.links.SetAccept(false);
  // A refused link returns false but is still recorded, so the count rises to 2.
  EXPECT_FALSE(backend.links.OpenLink("market://details"));
  EXPECT_EQ(backend.links.Count(), 2u);
  fs::remove_all(data);
}

}  // namespace
