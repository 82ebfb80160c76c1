/*
 * Caches promotion pictures as PNG files whose names are derived from their addresses. Store
 * decodes and writes a picture, IsCached looks for its file, and Resource makes that file loadable
 * by an Image.
 */
#include "crosspromo/promo_pictures.h"

#include <cstdint>
#include <cstdio>

#include "engine/app.h"
#include "engine/data_folder.h"
#include "engine/png_codec.h"
#include "engine/resources.h"

namespace vantrel {

std::string PromoPictureFileName(std::string_view address) {
  // FNV-1a, 64 bits: stable across runs and builds (std::hash is not).
  uint64_t h = 1469598103934665603ull;
  for (const char c : address) {
    // The cast stops bytes above 127 from being sign-extended where char is signed, which would
    // change the hash.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  // The name needs 16 digits, 4 characters of extension and the terminator, 21 bytes in all.
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(h));
  return name;
}

bool PromoPictures::IsCached(engine::App& app, std::string_view address) const {
  return app.files().Exists(FileOf(address));
}

bool PromoPictures::Store(engine::App& app, std::string_view address, std::string_view bytes,
                          std::string& error) const {
  std::optional<engine::RgbaImage> image = engine::DecodePng(bytes, error);
  if (!image) return false;
  const std::string png = engine::EncodePng(*image);
  if (png.empty()) {
    error = "cannot encode the picture";
    return false;
  }
  if (!app.files().Write(FileOf(address), png)) {
    error = "cannot write the picture";
    return false;
  }
  return true;
}

std::string PromoPictures::Resource(engine::App& app, std::string_view address) const {
  const std::string file = FileOf(address);
  if (!app.files().Exists(file)) return {};
  // Cuts the 4 characters of ".png", so "icons/x.png" becomes "data/icons/x".
  const std::string resource = "data/" + file.substr(0, file.size() - 4);
  app.resources().AddExternalFile(resource, app.files().PathOf(file));
  return resource;
}

}  // namespace vantrel
