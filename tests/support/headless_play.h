#pragma once
// A game played on the headless platform the way the tests drive one: frames run one at a time,
// scripted fingers delivered, nodes found by path and the sounds asked of the simulated device
// counted. The class deriving from it makes the application over backend() (MakeApp) and owns what
// it plays; the backend outlives every application made on it.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app.h"
#include "engine/node.h"
#include "platform/headless/headless_backend.h"

namespace testsupport {

class HeadlessPlay {
 public:
  HeadlessPlay(const HeadlessPlay&) = delete;
  HeadlessPlay& operator=(const HeadlessPlay&) = delete;

  engine::App& app() { return *m_app; }
  platform::headless::HeadlessBackend& backend() { return m_backend; }
  const platform::headless::HeadlessBackend& backend() const { return m_backend; }
  platform::headless::ScriptedInput& input() { return m_backend.input; }
  platform::headless::SimulatedAudioDevice& audio() { return m_backend.audio; }
  void Stop() { m_app.reset(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_app->RunFrame();
  }
  // Runs frames until everything scheduled has been delivered, then `after` more.
  void RunInput(int after = 1) {
    while (!m_backend.input.Done()) m_app->RunFrame();
    Frames(after);
  }
  // Runs frames up to and including frame `f` (the frame numbers ScriptedInput schedules by).
  void RunThrough(long f) {
    while (m_backend.input.NextFrame() <= f) m_app->RunFrame();
  }
  long Next() const { return m_backend.input.NextFrame(); }

  engine::Node* N(const std::string& path) { return m_app->world().FindPath(path); }

  // Sounds asked of the audio device, by clip name.
  size_t Plays(std::string_view clip) const {
    size_t n = 0;
    for (const auto& p : m_backend.audio.PlayLog())
      n += std::filesystem::path(p.clipPath).stem().string() == clip;
    return n;
  }

 protected:
  HeadlessPlay() = default;
  ~HeadlessPlay() { m_app.reset(); }

  engine::App& MakeApp(const engine::AppConfig& config) {
    m_app = std::make_unique<engine::App>(config, m_backend.Backends());
    return *m_app;
  }

 private:
  platform::headless::HeadlessBackend m_backend;
  std::unique_ptr<engine::App> m_app;
};

}  // namespace testsupport
