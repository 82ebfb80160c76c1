// Fuzzes the decoding of downloaded pictures. Besides the sanitizers: a picture that decodes is
// within the limits and its pixels fill it exactly, and it encodes and decodes back to the same
// pixels.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/png_codec.h"

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto image = engine::DecodePng(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!image) {
    Check(!error.empty());
    return 0;
  }
  Check(image->width > 0 && image->height > 0);
  Check(image->width <= engine::PngLimits::kMaxSide && image->height <= engine::PngLimits::kMaxSide);
  Check(image->pixels.size() == static_cast<size_t>(image->width) * image->height * 4);
  const std::string png = engine::EncodePng(*image);
  Check(!png.empty());
  const auto back = engine::DecodePng(png, error);
  Check(back && back->pixels == image->pixels);
  return 0;
}
