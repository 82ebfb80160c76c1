#pragma once
// The game's real content folder, every layer's types registered as the executable registers them,
// played on the headless platform with a data folder of the test's own: emptied when the game is
// made, kept across Stop and Start (as a child's saves are kept between two visits) and removed when
// the game goes. Set the backend up (frame time, screen size) before Start.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "app/game_types.h"
#include "engine/app.h"
#include "engine/type_registry.h"
#include "support/accepted_terms.h"
#include "support/headless_play.h"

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

class RealContentGame : public HeadlessPlay {
 public:
  explicit RealContentGame(std::filesystem::path data) : m_data(std::move(data)) {
    std::error_code ec;
    std::filesystem::remove_all(m_data, ec);
    quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
  }
  ~RealContentGame() {
    Stop();
    std::error_code ec;
    std::filesystem::remove_all(m_data, ec);
  }

  // Makes the application on the data folder as it is now; no scene is loaded yet.
  engine::App& Start(const RealContentStart& start = {}) {
    if (start.termsAccepted) AcceptTermsIn(m_data);
    engine::AppConfig config;
    config.contentDir = QUENFOLD_CONTENT_DIR;
    config.dataDir = m_data.string();
    config.ambientAnimations = start.ambientAnimations;
    return MakeApp(config);
  }

  const std::filesystem::path& data() const { return m_data; }

 private:
  std::filesystem::path m_data;
};

}  // namespace testsupport
