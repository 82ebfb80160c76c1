/*
 * Converts between PNG bytes and RGBA pixels in memory, with libpng reading and writing through
 * callbacks. A libpng error reaches ErrorToLongjmp, which stores the message and jumps back to the
 * setjmp in DecodePng or EncodePng; that branch frees libpng's structs and returns an empty
 * result. Decoding brings the different PNG colour types to one layout of four 8-bit channels.
 */
#include "engine/png_codec.h"

#include <png.h>

#include <cstring>

namespace engine {

namespace {

struct ReadSource {
  std::string_view bytes;
  size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
  // The read position never passes the end, so the subtraction cannot wrap. png_error does not
  // return, so the copy below is reached only with enough bytes.
  if (source->bytes.size() - source->at < length) png_error(png, "the file ends early");
  std::memcpy(out, source->bytes.data() + source->at, length);
  source->at += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// Given to libpng because a null flush function makes it use its own, which treats the io pointer
// as a FILE.
void FlushNothing(png_structp) {}

void ErrorToLongjmp(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message ? message : "damaged";
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

std::optional<RgbaImage> DecodePng(std::string_view bytes, std::string& error) {
  error.clear();
  // The length is checked first, as png_sig_cmp reads 8 bytes.
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
    error = "not a PNG";
    return std::nullopt;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, ErrorToLongjmp, IgnoreWarning);
  if (!png) {
    error = "out of memory";
    return std::nullopt;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory";
    return std::nullopt;
  }
  ReadSource source{bytes, 0};
  RgbaImage image;
  std::vector<png_bytep> rows;
  // setjmp returns 0 when first called and non-zero when ErrorToLongjmp jumps here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (error.empty()) error = "damaged";
    return std::nullopt;
  }
  // The header is checked against these before any row is allocated.
  png_set_user_limits(png, PngLimits::kMaxSide, PngLimits::kMaxSide);
  png_set_chunk_malloc_max(png, PngLimits::kMaxChunkBytes);
  png_set_chunk_cache_max(png, 128);
  png_set_read_fn(png, &source, ReadFromMemory);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colour = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
  // Palettes, low-bit greys and transparency chunks are expanded, 16-bit samples cut to 8, and
  // grey spread to RGB. The filler adds opaque alpha only to pictures without an alpha channel.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row size reflects the conversions only after png_read_update_info. A 100-pixel row must be
  // 400 bytes; a larger one would run past the rows laid out below.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
    png_error(png, "unexpected pixel layout");
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(width) * height * 4);
  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = image.pixels.data() + static_cast<size_t>(y) * width * 4;
  png_read_image(png, rows.data());
  // Reads on to the end of the file, so an error after the last row still refuses the picture.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return image;
}

std::string EncodePng(const RgbaImage& image) {
  // The row pointers are computed from width and height, so the pixel buffer must match them
  // exactly.
  if (image.width == 0 || image.height == 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 4)
    return {};
  std::string error;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, ErrorToLongjmp, IgnoreWarning);
  if (!png) return {};
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return {};
  }
  std::string out;
  std::vector<png_const_bytep> rows(image.height);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, WriteToMemory, FlushNothing);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (uint32_t y = 0; y < image.height; ++y)
    rows[y] = image.pixels.data() + static_cast<size_t>(y) * image.width * 4;
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace engine
