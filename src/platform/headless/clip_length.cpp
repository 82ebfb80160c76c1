#include "platform/headless/clip_length.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace platform::headless {

namespace {

uint16_t Le16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Le64(const unsigned char* p) {
  return static_cast<uint64_t>(Le32(p)) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
}

bool ReadAt(std::ifstream& in, uint64_t offset, unsigned char* out, size_t n) {
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
  return static_cast<size_t>(in.gcount()) == n;
}

// RIFF/WAVE: walk the chunks for "fmt " and "data"; the length is the data size over the byte rate.
// Compressed formats carry their sample count in a "fact" chunk, which is used when present.
double WavLength(std::ifstream& in, uint64_t fileSize, std::string& error) {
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
    pos = body + size + (size & 1u);  // chunks are padded to an even size
  }
  if (!haveFmt || !haveData) {
    error = haveFmt ? "WAV file has no data chunk" : "WAV file has no format chunk";
    return -1.0;
  }
  constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
  if (format != kPcm && format != kFloat && format != kExtensible && haveFact && sampleRate > 0)
    return static_cast<double>(factSamples) / sampleRate;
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
  if (avail < kOggHeaderSize || std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) return 0;
  const size_t segments = p[26];
  if (avail < kOggHeaderSize + segments) return 0;
  size_t body = 0;
  for (size_t i = 0; i < segments; ++i) body += p[kOggHeaderSize + i];
  const size_t size = kOggHeaderSize + segments + body;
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

}  // namespace platform::headless
