#pragma once
// The picture cache of a promotion system: one PNG per picture address in the system's own folder of
// the data folder. A cache file is named only by a hash of the address, so no address can name a path
// (no "../", no separators, no length limit to overflow); a downloaded picture is decoded under the
// PNG limits and written back as a PNG of our own, atomically.

#include <string>
#include <string_view>

namespace engine {
class App;
}

namespace vantrel {

// "<16 hex digits>.png": the picture's file name in its folder.
std::string PromoPictureFileName(std::string_view address);

class PromoPictures {
 public:
  explicit PromoPictures(std::string folder) : m_folder(std::move(folder)) {}

  const std::string& Folder() const { return m_folder; }
  bool IsCached(engine::App& app, std::string_view address) const;
  // Decodes the downloaded bytes and stores them; false (with the reason) when they are not an
  // acceptable picture or cannot be written.
  bool Store(engine::App& app, std::string_view address, std::string_view bytes, std::string& error) const;
  // The resource path an Image can show for the cached picture of `address`, or empty when there is
  // none.
  std::string Resource(engine::App& app, std::string_view address) const;

 private:
  std::string FileOf(std::string_view address) const {
    return m_folder + "/" + PromoPictureFileName(address);
  }
  std::string m_folder;
};

}  // namespace vantrel
