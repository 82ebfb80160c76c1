/*
 * Stands in for input and sound devices in runs without hardware. Scripted input is kept as one
 * queue sorted by frame; each Poll hands over what has come due and moves on one frame, so
 * requests for frames already polled slide to the next. The audio side opens clip files only to
 * work out their length, then decides what is sounding by comparing that length with a clock that
 * moves only in Advance. Clip and voice handles are list positions plus one, which leaves 0 to
 * mean failure.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/log.h"

namespace platform::headless {

using engine::InputFrame;
using engine::Key;
using engine::PointerPhase;
using engine::Vec2;

// --- ScriptedInput -----------------------------------------------------------------------------

long ScriptedInput::Schedule(Event e) {
  // A frame already polled cannot receive input any more; the next one gets it.
  e.frame = std::max(e.frame, nextFrame_);
  // Searches only from cursor_ on, since the events before it have been delivered. upper_bound
  // places a new event after those already set for the same frame, so events of one frame arrive
  // in the order they were scheduled.
  auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(cursor_), events_.end(), e.frame,
                             [](long frame, const Event& other) { return frame < other.frame; });
  events_.insert(at, e);
  return e.frame;
}

// Returns the frame the event really landed on, which is later than asked when that frame has been
// polled. The gestures below count from this value to keep their timing.
long ScriptedInput::Pointer(long frame, int pointerId, PointerPhase phase, Vec2 screenPos) {
  Event e;
  e.frame = frame;
  e.kind = Kind::Pointer;
  e.pointer = {pointerId, phase, screenPos};
  return Schedule(e);
}

long ScriptedInput::KeyEvent(long frame, Key key, bool down) {
  Event e;
  e.frame = frame;
  e.kind = Kind::Key;
  e.key = {key, down};
  return Schedule(e);
}

long ScriptedInput::Tap(long frame, Vec2 pos, int pointerId, int holdFrames) {
  const long down = Pointer(frame, pointerId, PointerPhase::Down, pos);
  // Counting from `down` keeps the full hold when the press was moved to a later frame. With a
  // hold of 0 both events share a frame, the press first.
  return Pointer(down + std::max(holdFrames, 0), pointerId, PointerPhase::Up, pos);
}

long ScriptedInput::Hold(long frame, Vec2 pos, int frames, int pointerId) {
  return Tap(frame, pos, pointerId, frames);
}

// Presses at the first point, moves once in each of the next `frames` frames, and releases at the
// last point one frame later. A single point becomes a press held for `frames` frames without
// moves; no points schedule nothing.
long ScriptedInput::Drag(long frame, std::span<const Vec2> points, int frames, int pointerId) {
  if (points.empty()) return std::max(frame, nextFrame_);
  frames = std::max(frames, 1);
  const long down = Pointer(frame, pointerId, PointerPhase::Down, points.front());
  if (points.size() == 1) return Pointer(down + frames, pointerId, PointerPhase::Up, points.front());

  float total = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) total += Vec2::Distance(points[i - 1], points[i]);

  // Walk the polyline once, emitting the point at each frame's share of the whole distance.
  size_t segment = 1;
  float segmentStart = 0.0f;  // distance along the polyline where `segment` begins
  // Speed is even along the path, whatever the spacing of the points. For (0,0), (10,0), (10,10)
  // over 4 frames the total is 20 and the targets are 5, 10, 15, giving (5,0), (10,0), (10,5); the
  // last move takes the end point itself, free of rounding.
  for (int k = 1; k <= frames; ++k) {
    Vec2 pos = points.back();
    if (k < frames && total > 0.0f) {
      const float target = total * static_cast<float>(k) / static_cast<float>(frames);
      float length = Vec2::Distance(points[segment - 1], points[segment]);
      // Targets grow with k, so `segment` only moves forward. The bound stops it at the last
      // segment even if rounding puts the target past the end.
      while (segment + 1 < points.size() && segmentStart + length < target) {
        segmentStart += length;
        ++segment;
        length = Vec2::Distance(points[segment - 1], points[segment]);
      }
      // Repeated points make a segment of length 0; it counts as finished rather than dividing by
      // zero.
      const float t = length > 0.0f ? std::clamp((target - segmentStart) / length, 0.0f, 1.0f) : 1.0f;
      pos = points[segment - 1] + (points[segment] - points[segment - 1]) * t;
    }
    Pointer(down + k, pointerId, PointerPhase::Move, pos);
  }
  return Pointer(down + frames + 1, pointerId, PointerPhase::Up, points.back());
}

long ScriptedInput::Press(long frame, Key key) {
  // The release falls on the frame after the press, so a poll in between sees the key held.
  const long down = KeyEvent(frame, key, true);
  return KeyEvent(down + 1, key, false);
}

long ScriptedInput::Quit(long frame) {
  Event e;
  e.frame = frame;
  e.kind = Kind::Quit;
  return Schedule(e);
}

void ScriptedInput::Poll(InputFrame& frame) {
  // The queue is sorted, so the first event of a later frame ends the loop.
  while (cursor_ < events_.size() && events_[cursor_].frame <= nextFrame_) {
    const Event& e = events_[cursor_++];
    switch (e.kind) {
      case Kind::Pointer:
        frame.pointers.push_back(e.pointer);
        break;
      case Kind::Key:
        frame.keys.push_back(e.key);
        break;
      case Kind::Quit:
        frame.quitRequested = true;
        break;
    }
  }
  // Advances even when nothing was due: the script's frame number is the count of polls, not a
  // time.
  ++nextFrame_;
}

// --- clip headers ------------------------------------------------------------------------------

namespace {

uint16_t Le16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const unsigned char* p) {
  // Widening before the shift matters: a byte of 0x80 or more shifted by 24 would not fit a signed
  // int. Building values by shifts also gives the same result on any host byte order.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Le64(const unsigned char* p) {
  return static_cast<uint64_t>(Le32(p)) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
}

bool ReadAt(std::ifstream& in, uint64_t offset, unsigned char* out, size_t n) {
  // An earlier short read leaves the stream in a failed state, in which seekg does nothing;
  // clearing it makes each read independent of the last.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
  return static_cast<size_t>(in.gcount()) == n;
}

// RIFF/WAVE: walk the chunks for "fmt " and "data"; the length is the data size over the byte rate.
// Compressed formats carry their sample count in a "fact" chunk, which is used when present.
double WavLength(std::ifstream& in, uint64_t fileSize, std::string& error) {
  // The chunks start after "RIFF", a 4-byte size and "WAVE".
  uint64_t pos = 12;
  bool haveFmt = false;
  uint16_t format = 0;
  uint32_t sampleRate = 0, byteRate = 0;
  uint16_t blockAlign = 0;
  bool haveFact = false;
  uint32_t factSamples = 0;
  bool haveData = false;
  uint64_t dataSize = 0;
  unsigned char head[8];
  while (pos + 8 <= fileSize && !(haveFmt && haveData)) {
    if (!ReadAt(in, pos, head, 8)) break;
    const uint32_t size = Le32(head + 4);
    const uint64_t body = pos + 8;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      unsigned char fmt[16];
      // Only the first 16 bytes are needed; longer format chunks are accepted and their extra
      // bytes skipped by the chunk size.
      if (size < 16 || !ReadAt(in, body, fmt, 16)) {
        error = "WAV format chunk is too short";
        return -1.0;
      }
      format = Le16(fmt);
      sampleRate = Le32(fmt + 4);
      byteRate = Le32(fmt + 8);
      blockAlign = Le16(fmt + 12);
      haveFmt = true;
    } else if (std::memcmp(head, "fact", 4) == 0 && size >= 4) {
      unsigned char fact[4];
      if (ReadAt(in, body, fact, 4)) {
        factSamples = Le32(fact);
        haveFact = true;
      }
    } else if (std::memcmp(head, "data", 4) == 0) {
      // A streamed or truncated file may claim more than it holds; only what is there plays.
      dataSize = std::min<uint64_t>(size, fileSize - body);
      haveData = true;
    }
    // Positions are 64-bit, so a huge claimed size ends the loop instead of wrapping round. A
    // chunk of size 5 with its body at 44 puts the next one at 50.
    pos = body + size + (size & 1u);  // chunks are padded to an even size
  }
  if (!haveFmt || !haveData) {
    error = haveFmt ? "WAV file has no data chunk" : "WAV file has no format chunk";
    return -1.0;
  }
  constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
  if (format != kPcm && format != kFloat && format != kExtensible && haveFact && sampleRate > 0)
    return static_cast<double>(factSamples) / sampleRate;
  // One block holds a sample for every channel, so 44100 blocks of 4 bytes give 176400 bytes a
  // second.
  if (byteRate == 0) byteRate = sampleRate * blockAlign;
  if (byteRate == 0) {
    error = "WAV format chunk has no byte rate";
    return -1.0;
  }
  return static_cast<double>(dataSize) / byteRate;
}

// The Ogg page checksum: CRC-32 with polynomial 0x04c11db7, not reflected, initial value 0, computed
// with the checksum field zeroed.
constexpr std::array<uint32_t, 256> MakeOggCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    // Each entry is the effect of eight single-bit steps on one byte held in the top bits, which
    // lets OggCrc take a whole byte at a time.
    uint32_t r = i << 24;
    for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : (r << 1);
    table[i] = r;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kOggCrc = MakeOggCrcTable();

uint32_t OggCrc(const unsigned char* page, size_t size) {
  uint32_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    const unsigned char byte = (i >= 22 && i < 26) ? 0 : page[i];
    crc = (crc << 8) ^ kOggCrc[((crc >> 24) ^ byte) & 0xFFu];
  }
  return crc;
}

constexpr size_t kOggHeaderSize = 27;
// The largest possible page: header, 255 lacing values, 255 segments of 255 bytes.
constexpr size_t kOggMaxPage = kOggHeaderSize + 255 + 255 * 255;

// Size of the page starting at `p` when it is complete within `avail` bytes and its checksum holds;
// 0 otherwise.
size_t ValidOggPage(const unsigned char* p, size_t avail) {
  // The length test comes first because the fixed header is read up to its last byte, the segment
  // count at offset 26.
  if (avail < kOggHeaderSize || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return 0;
  const size_t segments = p[26];
  if (avail < kOggHeaderSize + segments) return 0;
  size_t body = 0;
  // The body size is the sum of the lacing values: 255, 255 and 10 give 520, so the page is 27 + 3
  // + 520 = 550 bytes.
  for (size_t i = 0; i < segments; ++i) body += p[kOggHeaderSize + i];
  const size_t size = kOggHeaderSize + segments + body;
  // Size is tested before the checksum, which would otherwise read past the buffer.
  if (size > avail || OggCrc(p, size) != Le32(p + 22)) return 0;
  return size;
}

// Ogg Vorbis: the sample rate comes from the identification header in the first page, the total
// sample count from the granule position of the stream's last page. A page is at most ~64 KB, so the
// last complete page starts within the last two maximal pages even when the final one is cut off;
// only that tail is read.
double OggLength(std::ifstream& in, uint64_t fileSize, std::string& error) {
  std::vector<unsigned char> buf(std::min<uint64_t>(fileSize, kOggMaxPage));
  if (!ReadAt(in, 0, buf.data(), buf.size())) {
    error = "cannot read the first Ogg page";
    return -1.0;
  }
  const size_t first = ValidOggPage(buf.data(), buf.size());
  if (first == 0) {
    error = "the first Ogg page is damaged";
    return -1.0;
  }
  const size_t packet = kOggHeaderSize + buf[26];
  // Identification header: type 1, "vorbis", version (4), channels (1), sample rate (4).
  if (first < packet + 16 || buf[packet] != 1 || std::memcmp(&buf[packet + 1], "vorbis", 6) != 0) {
    error = "the Ogg stream is not Vorbis";
    return -1.0;
  }
  // Kept to recognise this stream's pages in the tail, where pages of other streams may be mixed
  // in.
  const uint32_t serial = Le32(&buf[14]);
  const uint32_t sampleRate = Le32(&buf[packet + 12]);
  if (sampleRate == 0) {
    error = "the Vorbis header has a sample rate of 0";
    return -1.0;
  }

  const uint64_t tail = std::min<uint64_t>(fileSize, 2 * kOggMaxPage);
  buf.resize(tail);
  if (!ReadAt(in, fileSize - tail, buf.data(), buf.size())) {
    error = "cannot read the end of the Ogg file";
    return -1.0;
  }
  // Scans backwards so the first match is the last page. The test lowers i before the body runs:
  // with 100 bytes i starts at 73, the last offset where a 27-byte header fits. The checksum
  // rejects an "OggS" that merely occurs inside audio data.
  for (size_t i = buf.size() >= kOggHeaderSize ? buf.size() - kOggHeaderSize + 1 : 0; i-- > 0;) {
    const unsigned char* p = &buf[i];
    if (p[0] != 'O' || ValidOggPage(p, buf.size() - i) == 0 || Le32(p + 14) != serial) continue;
    const uint64_t granule = Le64(p + 6);
    if (granule == ~uint64_t{0}) continue;  // no packet ends on this page
    return static_cast<double>(granule) / sampleRate;
  }
  error = "no complete final Ogg page";
  return -1.0;
}

}  // namespace

double ReadClipLength(const std::string& filePath, std::string& error) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return -1.0;
  }
  in.seekg(0, std::ios::end);
  const auto end = in.tellg();
  if (end < 0) {
    error = "cannot read the file";
    return -1.0;
  }
  const auto fileSize = static_cast<uint64_t>(end);
  unsigned char magic[12];
  // Twelve bytes cover both signatures: "RIFF" at 0 with "WAVE" at 8, or "OggS" at 0.
  if (fileSize < sizeof magic || !ReadAt(in, 0, magic, sizeof magic)) {
    error = "the file is too short to be audio";
    return -1.0;
  }
  if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0)
    return WavLength(in, fileSize, error);
  if (std::memcmp(magic, "OggS", 4) == 0) return OggLength(in, fileSize, error);
  error = "neither WAV nor Ogg";
  return -1.0;
}

// --- SimulatedAudioDevice ----------------------------------------------------------------------

namespace {
// Elapsed-time comparisons tolerate the rounding of summed float frame times, so a 0.5 s clip ends
// after exactly 30 frames of 1/60 s.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

engine::ClipHandle SimulatedAudioDevice::LoadClip(const std::string& filePath) {
  // A path loaded before gets its old handle back without touching the file. Failed loads are not
  // remembered, so asking again reads the file and warns again.
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].path == filePath) return static_cast<engine::ClipHandle>(i + 1);
  std::string error;
  const double length = ReadClipLength(filePath, error);
  // Written as a negation so that a NaN would be refused as well; a length of 0 is accepted.
  if (!(length >= 0.0)) {
    engine::Log::Warning("audio: cannot load clip " + filePath + ": " + error);
    return 0;
  }
  clips_.push_back({filePath, length});
  return static_cast<engine::ClipHandle>(clips_.size());
}

float SimulatedAudioDevice::ClipLength(engine::ClipHandle clip) const {
  if (clip <= 0 || static_cast<size_t>(clip) > clips_.size()) return 0.0f;
  return static_cast<float>(clips_[static_cast<size_t>(clip) - 1].length);
}

const std::string& SimulatedAudioDevice::ClipPath(engine::ClipHandle clip) const {
  // The function returns a reference, so the empty result needs storage that outlives the call.
  static const std::string kNone;
  if (clip <= 0 || static_cast<size_t>(clip) > clips_.size()) return kNone;
  return clips_[static_cast<size_t>(clip) - 1].path;
}

engine::VoiceHandle SimulatedAudioDevice::Play(engine::ClipHandle clip, float volume, bool loop) {
  if (clip <= 0 || static_cast<size_t>(clip) > clips_.size()) return 0;
  // Voices are appended and keep their slot after ending, so an old handle still refers to its own
  // voice. live_ holds zero-based indices, one less than the handle, while plays_ records the
  // values at the start, untouched by a later SetVolume.
  voices_.push_back({clip, volume, loop, false, now_});
  const auto handle = static_cast<engine::VoiceHandle>(voices_.size());
  live_.push_back(handle - 1);
  plays_.push_back({handle, clips_[static_cast<size_t>(clip) - 1].path, volume, loop, now_});
  return handle;
}

const SimulatedAudioDevice::Voice* SimulatedAudioDevice::FindVoice(engine::VoiceHandle voice) const {
  if (voice <= 0 || static_cast<size_t>(voice) > voices_.size()) return nullptr;
  return &voices_[static_cast<size_t>(voice) - 1];
}

bool SimulatedAudioDevice::Playing(const Voice& v) const {
  // A stop outranks looping, and a looping voice has no end of its own. Otherwise the clock
  // decides, so nothing has to mark a voice as finished.
  if (v.stopped) return false;
  if (v.loop) return true;
  return now_ - v.start < clips_[static_cast<size_t>(v.clip) - 1].length - kTimeEpsilon;
}

void SimulatedAudioDevice::Stop(engine::VoiceHandle voice) {
  if (const Voice* v = FindVoice(voice)) {
    // Must run before the flag is set, as v points at the same voice. Repeated stops count once,
    // but stopping a voice that ran out by itself still counts.
    if (!v->stopped) ++stops_;
    voices_[static_cast<size_t>(voice) - 1].stopped = true;
  }
}

void SimulatedAudioDevice::SetVolume(engine::VoiceHandle voice, float volume) {
  if (FindVoice(voice)) voices_[static_cast<size_t>(voice) - 1].volume = volume;
}

bool SimulatedAudioDevice::IsPlaying(engine::VoiceHandle voice) const {
  const Voice* v = FindVoice(voice);
  return v && Playing(*v);
}

float SimulatedAudioDevice::VolumeOf(engine::VoiceHandle voice) const {
  const Voice* v = FindVoice(voice);
  // -1 marks an unknown handle; an ended or stopped voice still reports its last volume.
  return v ? v->volume : -1.0f;
}

bool SimulatedAudioDevice::IsLooping(engine::VoiceHandle voice) const {
  const Voice* v = FindVoice(voice);
  return v && v->loop;
}

void SimulatedAudioDevice::Advance(float dt) {
  // A zero or negative step leaves the clock alone, but ended voices are still dropped below.
  if (dt > 0.0f) now_ += dt;
  // Drop voices that have ended, so the live list stays as short as what is sounding.
  live_.erase(std::remove_if(live_.begin(), live_.end(),
                             [this](int32_t i) { return !Playing(voices_[static_cast<size_t>(i)]); }),
              live_.end());
}

size_t SimulatedAudioDevice::PlayingCount() const {
  // Checks again because a voice stopped since the last Advance is still in live_.
  return static_cast<size_t>(std::count_if(
      live_.begin(), live_.end(), [this](int32_t i) { return Playing(voices_[static_cast<size_t>(i)]); }));
}

bool SimulatedAudioDevice::IsClipPlaying(std::string_view filePath) const {
  for (int32_t i : live_) {
    const Voice& v = voices_[static_cast<size_t>(i)];
    // Compares with the path exactly as it was given to LoadClip; another spelling of the same
    // file does not match.
    if (Playing(v) && clips_[static_cast<size_t>(v.clip) - 1].path == filePath) return true;
  }
  return false;
}

}  // namespace platform::headless
