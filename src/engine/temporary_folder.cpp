/*
 * Makes a uniquely named folder and later deletes it, using error codes so that filesystem
 * failures do not throw.
 */
#include "engine/temporary_folder.h"

#include <stdlib.h>  // mkdtemp

#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace engine {

TemporaryFolder::TemporaryFolder(std::string_view prefix) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  std::string pattern =
      ((ec ? std::filesystem::path("/tmp") : base) / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so pattern names a real folder only after it
  // succeeds.
  if (mkdtemp(pattern.data()))
    m_path = std::move(pattern);
  else
    Log::Warning("cannot make a temporary folder like " + pattern);
}

TemporaryFolder::~TemporaryFolder() {
  if (m_path.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
  if (ec) Log::Warning("cannot remove the temporary folder " + m_path + ": " + ec.message());
}

}  // namespace engine
