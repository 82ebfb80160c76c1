#pragma once
// A headless application over a scratch content folder and a scratch data folder, both removed with
// the test. Content is written first, then the application is started (resources are scanned when
// the application is made).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/core_types.h"
#include "engine/app.h"
#include "engine/engine_types.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"

namespace coretest {

namespace fs = std::filesystem;

inline fs::path ScratchPath(const std::string& kind) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return fs::temp_directory_path() / ("quenfold_core_" + std::to_string(::getpid()) + "_" + kind + "_" + name);
}

inline std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

class TestApp {
 public:
  TestApp() : content_(ScratchPath("content")), data_(ScratchPath("data")) {
    fs::remove_all(content_);
    fs::remove_all(data_);
    fs::create_directories(content_);
    fs::create_directories(data_);
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    vantrel::RegisterCoreTypes(engine::TypeRegistry::Global());
  }
  ~TestApp() {
    app_.reset();
    fs::remove_all(content_);
    fs::remove_all(data_);
  }
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  // Writes a content file by resource path with its extension ("scenes/a.json").
  void Content(const std::string& file, const std::string& text) { WriteFile(content_ / file, text); }
  // Writes a file into the data folder before the application starts.
  void Data(const std::string& file, const std::string& text) { WriteFile(data_ / file, text); }
  std::optional<std::string> DataFile(const std::string& file) const { return ReadFile(data_ / file); }
  bool DataExists(const std::string& file) const { return fs::exists(data_ / file); }
  const fs::path& dataDir() const { return data_; }

  // `input`, when given, replaces the backend's scripted input (a wrapper around it, say).
  engine::App& Start(engine::InputSource* input = nullptr) {
    engine::AppConfig config;
    config.contentDir = content_.string();
    config.dataDir = data_.string();
    engine::Backends backends = backend_.Backends();
    if (input) backends.input = input;
    app_ = std::make_unique<engine::App>(config, backends);
    return *app_;
  }
  // Starts the application with the real game content (and the scratch data folder).
  engine::App& StartWithGameContent() {
    engine::AppConfig config;
    config.contentDir = QUENFOLD_CONTENT_DIR;
    config.dataDir = data_.string();
    app_ = std::make_unique<engine::App>(config, backend_.Backends());
    return *app_;
  }
  void Stop() { app_.reset(); }
  engine::App& app() { return *app_; }
  platform::headless::HeadlessBackend& backend() { return backend_; }

 private:
  fs::path content_;
  fs::path data_;
  platform::headless::HeadlessBackend backend_;
  std::unique_ptr<engine::App> app_;
};

// Counts every behaviour of type T in the world.
template <class T>
size_t CountInWorld(engine::World& world) {
  size_t n = 0;
  for (const auto& root : world.roots()) n += root->GetBehavioursInChildren<T>(true).size();
  return n;
}

}  // namespace coretest
