#pragma once
// The game's real content folder, every layer's types registered as the executable registers them,
// played on the headless platform with a data folder of the test's own: emptied when the game is
// made, kept across Stop and Start (as a child's saves are kept between two visits) and removed when
// the game goes. Set the backend up (frame time, screen size) before Start.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "app/game_types.h"
#include "engine/app.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"
#include "support/accepted_terms.h"

namespace testsupport {

// A data folder of this process in the temporary folder: "quenfold_<kind>_<pid>", then "_<detail>"
// when given (the process id keeps two build folders' runs of the same test apart).
inline std::filesystem::path ScratchDataPath(const std::string& kind, const std::string& detail = "") {
  return std::filesystem::temp_directory_path() /
         ("quenfold_" + kind + "_" + std::to_string(::getpid()) + (detail.empty() ? "" : "_" + detail));
}

struct RealContentStart {
  // False: the first start's privacy panel is still to be answered, as on a new device.
  bool termsAccepted = true;
  bool ambientAnimations = true;
};

class RealContentGame {
 public:
  explicit RealContentGame(std::filesystem::path data) : m_data(std::move(data)) {
    std::error_code ec;
    std::filesystem::remove_all(m_data, ec);
    quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
  }
  ~RealContentGame() {
    m_app.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_data, ec);
  }
  RealContentGame(const RealContentGame&) = delete;
  RealContentGame& operator=(const RealContentGame&) = delete;

  // Makes the application on the data folder as it is now; no scene is loaded yet.
  engine::App& Start(const RealContentStart& start = {}) {
    if (start.termsAccepted) AcceptTermsIn(m_data);
    engine::AppConfig config;
    config.contentDir = QUENFOLD_CONTENT_DIR;
    config.dataDir = m_data.string();
    config.ambientAnimations = start.ambientAnimations;
    m_app = std::make_unique<engine::App>(config, m_backend.Backends());
    return *m_app;
  }
  void Stop() { m_app.reset(); }

  engine::App& app() { return *m_app; }
  platform::headless::HeadlessBackend& backend() { return m_backend; }
  const platform::headless::HeadlessBackend& backend() const { return m_backend; }
  const std::filesystem::path& data() const { return m_data; }

 private:
  std::filesystem::path m_data;
  platform::headless::HeadlessBackend m_backend;  // outlives the application that plays on it
  std::unique_ptr<engine::App> m_app;
};

}  // namespace testsupport
