#pragma once
// The real shop (content/scenes/shop.json) run headless on the game's content with a scratch data
// folder that survives Stop/Start, on a screen of any size. Positions handed to the scripted input are
// screen pixels with y up, as nodes' world positions are, so a node is touched at its WorldPosition().

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/care_scene_app.h"
#include "platform/headless/headless_backend.h"
#include "pretend/core/ptd_game_controller.h"
#include "support/accepted_terms.h"

namespace shoptest {

namespace fs = std::filesystem;

constexpr const char* kObjects = "Canvas/Main/Objects/";

// A node's box on the screen, in pixels.
struct Box {
  float minX, minY, maxX, maxY;
  float Width() const { return maxX - minX; }
  float Height() const { return maxY - minY; }
  bool Overlaps(const Box& o) const {
    return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY;
  }
  bool Inside(const Box& o) const {
    return minX >= o.minX && maxX <= o.maxX && minY >= o.minY && maxY <= o.maxY;
  }
};

inline Box BoxOf(const engine::Node& n) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (engine::Vec2 c : n.rect().WorldCorners()) {
    b.minX = std::min(b.minX, c.x);
    b.minY = std::min(b.minY, c.y);
    b.maxX = std::max(b.maxX, c.x);
    b.maxY = std::max(b.maxY, c.y);
  }
  return b;
}

class ShopApp {
 public:
  explicit ShopApp(engine::Vec2 screen = {640.0f, 1136.0f}) : m_data(caretest::ScratchPath("shopdata")) {
    std::error_code ec;
    fs::remove_all(m_data, ec);
    testsupport::AcceptTermsIn(m_data);
    caretest::RegisterAllTypes();
    m_backend.clock.SetDelta(1.0f / 60.0f);
    m_backend.renderer.SetScreenSize(screen);
  }
  ~ShopApp() {
    m_app.reset();
    std::error_code ec;
    fs::remove_all(m_data, ec);
  }
  ShopApp(const ShopApp&) = delete;
  ShopApp& operator=(const ShopApp&) = delete;

  engine::App& Start(const std::string& scene = "shop") {
    engine::AppConfig config;
    config.contentDir = QUENFOLD_CONTENT_DIR;
    config.dataDir = m_data.string();
    m_app = std::make_unique<engine::App>(config, m_backend.Backends());
    EXPECT_TRUE(m_app->scenes().LoadSceneNow(scene));
    m_app->RunFrame();
    return *m_app;
  }
  void Stop() { m_app.reset(); }

  engine::App& app() { return *m_app; }
  platform::headless::ScriptedInput& input() { return m_backend.input; }
  platform::headless::SimulatedAudioDevice& audio() { return m_backend.audio; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_app->RunFrame();
  }
  // Runs frames until everything scheduled has been delivered, then `after` more.
  void RunInput(int after = 1) {
    while (!m_backend.input.Done()) m_app->RunFrame();
    Frames(after);
  }
  long Next() const { return m_backend.input.NextFrame(); }
  std::string Scene() { return m_app->scenes().activeScene(); }

  engine::Node* N(const std::string& path) { return m_app->world().FindPath(path); }
  engine::Node* Obj(const std::string& path) { return N(std::string(kObjects) + path); }
  template <class T>
  T* Get(const std::string& path) {
    engine::Node* n = Obj(path);
    return n ? n->GetBehaviour<T>() : nullptr;
  }
  vantrel::pretend::PtdGameController* Controller() {
    engine::Node* n = N("GameController");
    return n ? n->GetBehaviour<vantrel::pretend::PtdGameController>() : nullptr;
  }
  engine::Vec2 At(const std::string& path) { return Obj(path)->rect().WorldPosition(); }

  void Tap(engine::Vec2 screen) { m_backend.input.Tap(Next(), screen); }
  void TapObj(const std::string& path) { Tap(At(path)); }
  void Drag(engine::Vec2 from, engine::Vec2 to, int frames) {
    m_backend.input.Drag(Next(), {from, to}, frames);
  }

  // Sounds asked of the audio device, by clip name.
  size_t Plays(std::string_view clip) const {
    size_t n = 0;
    for (const auto& p : m_backend.audio.PlayLog()) n += fs::path(p.clipPath).stem().string() == clip;
    return n;
  }

 private:
  fs::path m_data;
  platform::headless::HeadlessBackend m_backend;
  std::unique_ptr<engine::App> m_app;
};

}  // namespace shoptest
