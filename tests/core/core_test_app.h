#pragma once
// A headless application over a scratch content folder and a scratch data folder, both removed with
// the test. Content is written first, then the application is started (resources are scanned when
// the application is made).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/core_types.h"
#include "engine/app.h"
#include "engine/engine_types.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"
#include "support/accepted_terms.h"
#include "support/scratch_files.h"

namespace coretest {

namespace fs = std::filesystem;

inline fs::path ScratchPath(const std::string& kind) {
  return testsupport::TestScratchPath("core", kind);
}

inline std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

using testsupport::WriteFile;

class TestApp {
 public:
  TestApp() : m_content(ScratchPath("content")), m_data(ScratchPath("data")) {
    fs::remove_all(m_content);
    fs::remove_all(m_data);
    fs::create_directories(m_content);
    fs::create_directories(m_data);
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    vantrel::RegisterCoreTypes(engine::TypeRegistry::Global());
  }
  ~TestApp() {
    m_app.reset();
    fs::remove_all(m_content);
    fs::remove_all(m_data);
  }
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  // Writes a content file by resource path with its extension ("scenes/a.json").
  void Content(const std::string& file, const std::string& text) { WriteFile(m_content / file, text); }
  // Writes a file into the data folder before the application starts.
  void Data(const std::string& file, const std::string& text) { WriteFile(m_data / file, text); }
  std::optional<std::string> DataFile(const std::string& file) const { return ReadFile(m_data / file); }
  bool DataExists(const std::string& file) const { return fs::exists(m_data / file); }
  const fs::path& dataDir() const { return m_data; }

  // `input`, when given, replaces the backend's scripted input (a wrapper around it, say).
  // A command-line option of the next start.
  void Option(const std::string& name, const std::string& value) { m_options[name] = value; }
  engine::App& Start(engine::InputSource* input = nullptr) {
    engine::AppConfig config;
    config.contentDir = m_content.string();
    config.dataDir = m_data.string();
    config.options = m_options;
    engine::Backends backends = m_backend.Backends();
    if (input) backends.input = input;
    m_app = std::make_unique<engine::App>(config, backends);
    return *m_app;
  }
  // Starts the application with the real game content (and the scratch data folder). The privacy
  // panel of a first start has been accepted unless `termsAccepted` is false.
  engine::App& StartWithGameContent(bool termsAccepted = true) {
    if (termsAccepted) testsupport::AcceptTermsIn(m_data);
    engine::AppConfig config;
    config.options = m_options;
    config.contentDir = QUENFOLD_CONTENT_DIR;
    config.dataDir = m_data.string();
    m_app = std::make_unique<engine::App>(config, m_backend.Backends());
    return *m_app;
  }
  // Writes the build order `build`, starts the application on its first scene and runs one frame
  // (the scene's start).
  engine::App& Run(const std::vector<std::string>& build) {
    std::string list;
    for (const std::string& s : build) list += (list.empty() ? "\"" : ", \"") + s + "\"";
    Content("build.json", "{ \"scenes\": [" + list + "] }");
    engine::App& app = Start();
    EXPECT_TRUE(app.scenes().LoadSceneNow(build.front()));
    app.RunFrame();
    return app;
  }
  void Stop() { m_app.reset(); }
  engine::App& app() { return *m_app; }
  platform::headless::HeadlessBackend& backend() { return m_backend; }

 private:
  fs::path m_content;
  fs::path m_data;
  std::map<std::string, std::string, std::less<>> m_options;
  platform::headless::HeadlessBackend m_backend;
  std::unique_ptr<engine::App> m_app;
};

// Counts every behaviour of type T in the world.
template <class T>
size_t CountInWorld(engine::World& world) {
  size_t n = 0;
  for (const auto& root : world.roots()) n += root->GetBehavioursInChildren<T>(true).size();
  return n;
}

}  // namespace coretest
