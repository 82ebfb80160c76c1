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
#include "support/real_content_game.h"
#include "support/screen_box.h"

namespace shoptest {

namespace fs = std::filesystem;

constexpr const char* kObjects = "Canvas/Main/Objects/";

// A node's box on the screen, in pixels.
using testsupport::Box;
using testsupport::BoxOf;

class ShopApp : public testsupport::RealContentGame {
 public:
  explicit ShopApp(engine::Vec2 screen = {640.0f, 1136.0f})
      : RealContentGame(caretest::ScratchPath("shopdata")) {
    caretest::RegisterAllTypes();
    backend().clock.SetDelta(1.0f / 60.0f);
    backend().renderer.SetScreenSize(screen);
  }

  engine::App& Start(const std::string& scene = "shop") {
    RealContentGame::Start();
    EXPECT_TRUE(app().scenes().LoadSceneNow(scene));
    app().RunFrame();
    return app();
  }

  std::string Scene() { return app().scenes().activeScene(); }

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

  void Tap(engine::Vec2 screen) { input().Tap(Next(), screen); }
  void TapObj(const std::string& path) { Tap(At(path)); }
  void Drag(engine::Vec2 from, engine::Vec2 to, int frames) { input().Drag(Next(), {from, to}, frames); }
};

}  // namespace shoptest
