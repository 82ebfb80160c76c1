#pragma once
// PNG pictures from outside the game (downloaded), decoded with libpng under limits so that a
// decompression bomb is refused before it costs memory: at most kMaxSide pixels a side, and each
// chunk at most kMaxChunkBytes. Decoded pictures are plain 8-bit RGBA; EncodePng writes them back as
// a PNG of our own making, so only pictures the game produced are ever stored.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct RgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes, rows top to bottom
};

struct PngLimits {
  static constexpr uint32_t kMaxSide = 1024;
  static constexpr size_t kMaxChunkBytes = 4u << 20;
};

// The picture, or nullopt with the reason in `error` (not a PNG, damaged, over the limits).
std::optional<RgbaImage> DecodePng(std::string_view bytes, std::string& error);
// A PNG of `image`; empty on failure.
std::string EncodePng(const RgbaImage& image);

}  // namespace engine
