// A scene file with authored tween behaviours and a standalone tween chainer, built by the scene
// loader and played headless frame by frame, the chainer driven through its authored-call methods.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/authored_call.h"
#include "engine/engine_types.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/scene_loader.h"
#include "engine/type_registry.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "tween/tween_behaviours.h"
#include "tween/tween_chainer_behaviour.h"
#include "tween/tween_sprite_anim.h"
#include "tween/tween_types.h"

namespace vantrel {
namespace {

namespace fs = std::filesystem;
using engine::Vec2;

constexpr const char* kScene = R"({ "nodes": [
  { "name": "Canvas",
    "behaviours": [ { "type": "TweenChainer", "m_tweenerType": "StepByStep", "m_playOnStart": ["tw_show", "TW_COUNT"] } ],
    "children": [
      { "name": "Panel", "rect": { "size": [400, 300] },
        "behaviours": [ { "type": "Image" },
                        { "type": "AlphaGroup" },
                        { "type": "TweenFade", "m_tweenData": { "m_id": "tw_show" }, "m_type": "AlphaGroup",
                          "m_fadeData": [ { "m_alpha": 1,
                                            "m_tween": { "m_timeData": { "m_duration": { "m_min": 0.5, "m_max": 0.5 } } } } ],
                          "m_shouldFlipOnStart": true } ],
        "children": [
          { "name": "Ball", "rect": { "pos": [-100, 0], "size": [50, 50] }, "behaviours": [ { "type": "Image" } ] },
          { "name": "Mover", "active": false,
            "behaviours": [ { "type": "TweenMove",
                              "m_tweenData": { "m_id": "tw_move", "m_otherTarget": "@Canvas/Panel/Ball" },
                              "m_type": "UiRect",
                              "m_moveData": [ { "m_pos": [100, 50],
                                                "m_tween": { "m_tweenType": "By", "m_easeType": "OutQuad",
                                                             "m_timeData": { "m_duration": { "m_min": 1, "m_max": 1 } } } } ] } ] } ] },
      { "name": "Star", "rect": { "size": [80, 80] },
        "behaviours": [ { "type": "Image", "sprite": "sprites/star" },
                        { "type": "TweenScale", "m_tweenData": { "m_id": "tw_show" }, "m_type": "UiRect",
                          "m_scaleData": [ { "m_scale": [1.5, 1.5],
                                             "m_tween": { "m_easeType": 2,
                                                          "m_timeData": { "m_duration": { "m_min": 0.25, "m_max": 0.25 } } } } ],
                          "m_loopData": { "m_loopCount": 1, "m_loopType": "Yoyo" } } ] },
      { "name": "Counter",
        "behaviours": [ { "type": "Text", "text": "" },
                        { "type": "TweenNumber", "m_tweenData": { "m_id": "tw_count" }, "m_type": "Text",
                          "m_numData": { "m_from": 0, "m_to": 20, "m_easeType": "Linear",
                                         "m_timeData": { "m_duration": { "m_min": 1, "m_max": 1 } } } } ] },
      { "name": "Flag", "rect": { "pos": [0, 300] },
        "behaviours": [ { "type": "Image", "sprite": "sprites/flag_a" },
                        { "type": "TweenSpriteAnim", "m_tweenData": { "m_id": "tw_wave" },
                          "m_clips": [ { "m_sprite": "sprites/flag_a", "m_duration": 0.25 },
                                       { "m_sprite": "sprites/flag_b", "m_duration": 0.25 } ],
                          "m_clipPositions": [ [0, 310] ],
                          "m_loopData": { "m_loopCount": -1 } } ] } ] } ] })";

class TweenSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    RegisterTweenTypes(engine::TypeRegistry::Global());
    m_dir = fs::temp_directory_path() / ("quenfold_tween_scene_test_" + std::to_string(::getpid()));
    fs::create_directories(m_dir);
    m_resources = std::make_unique<engine::Resources>(m_dir.string(), "");
    engine::SceneLoader loader(m_world, *m_resources);
    std::vector<engine::Node*> roots;
    ASSERT_TRUE(loader.BuildSceneText(kScene, "tween_scene", roots)) << Errors(loader);
    for (engine::Node* root : roots) m_world.AwakeTree(root);
  }
  void TearDown() override {
    m_world.Clear();
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }
  static std::string Errors(const engine::SceneLoader& loader) {
    std::string out;
    for (const auto& e : loader.errors()) out += e + "\n";
    return out;
  }

  engine::Node* Find(const char* path) const { return m_world.FindPath(path); }
  engine::RectTransform& Rect(const char* path) const { return Find(path)->rect(); }
  engine::AlphaGroup& Group() const { return *Find("Canvas/Panel")->GetBehaviour<engine::AlphaGroup>(); }
  std::string CounterText() const { return Find("Canvas/Counter")->GetBehaviour<engine::Text>()->text; }
  std::string FlagSprite() const { return Find("Canvas/Flag")->GetBehaviour<engine::Image>()->sprite; }
  TweenChainer& Chainer() const { return *Find("Canvas")->GetBehaviour<TweenChainer>(); }

  // Calls a method of the chainer by the name content uses.
  void Call(const char* method, const std::string& text = {}) {
    engine::CallArg arg;
    arg.kind = text.empty() ? engine::CallArgKind::None : engine::CallArgKind::Text;
    arg.text = text;
    engine::MethodInvoker invoke = engine::FindMethod(Chainer(), method, arg.kind);
    ASSERT_TRUE(invoke) << method;
    invoke(arg);
  }

  void Frame() { m_world.Update(kDt); }
  static constexpr float kDt = 0.125f;

  fs::path m_dir;
  std::unique_ptr<engine::Resources> m_resources;
  engine::World m_world;
};

TEST_F(TweenSceneTest, AuthoredTweensPlayThroughTheSceneChainer) {
  // Frame 1: the chainer starts, registers the five tween behaviours of its subtree (the inactive
  // mover included) and plays tw_show and tw_count as one group; each leaves its delay.
  Frame();
  ASSERT_NE(Chainer().Chainer(), nullptr);
  EXPECT_EQ(Chainer().Chainer()->Tweens().size(), 5u);
  EXPECT_EQ(Group().alpha, 0.0f) << "flipped to transparent before fading in";
  EXPECT_FALSE(Group().interactable);
  EXPECT_EQ(Rect("Canvas/Star").localScale, engine::Vec3(1, 1, 0));
  EXPECT_EQ(CounterText(), "0");
  EXPECT_TRUE(Chainer().Chainer()->IsTweensPlaying({"tw_show", "tw_count"}));
  EXPECT_FALSE(Chainer().Chainer()->IsTweenPlaying("tw_wave"));

  // Frame 2: a quarter of the fade, half of the scale's first leg (OutQuad: 0.75), an eighth of the count.
  Frame();
  EXPECT_EQ(Group().alpha, 0.25f);
  EXPECT_FLOAT_EQ(Rect("Canvas/Star").localScale.x, 1.375f);
  EXPECT_EQ(CounterText(), "3");  // 2.5 rounds away from zero

  // The wave is queued behind the running group (StepByStep) and does not move yet.
  Call("Play", "tw_wave");
  EXPECT_TRUE(Chainer().Chainer()->IsTweenPlaying("tw_wave"));
  const Vec2 flagStart = Rect("Canvas/Flag").anchoredPosition;
  Frame();  // 3: the scale reaches 1.5
  EXPECT_FLOAT_EQ(Rect("Canvas/Star").localScale.x, 1.5f);
  Frame();  // 4
  Frame();  // 5: the fade lands on 1
  EXPECT_EQ(Group().alpha, 1.0f);
  EXPECT_TRUE(Group().interactable);
  Frame();  // 6: the scale is on its way back
  EXPECT_FLOAT_EQ(Rect("Canvas/Star").localScale.x, 1.125f);
  for (int f = 7; f <= 9; ++f) Frame();
  EXPECT_EQ(Rect("Canvas/Flag").anchoredPosition, flagStart);
  EXPECT_EQ(FlagSprite(), "sprites/flag_a");
  EXPECT_EQ(Rect("Canvas/Star").localScale, engine::Vec3(1, 1, 0)) << "there and back";
  EXPECT_EQ(CounterText(), "20");

  // Frame 10: the group's last tween ends; the wave gets its first update in the same frame and shows
  // its first frame at its authored position.
  Frame();
  EXPECT_FALSE(Chainer().Chainer()->IsTweensPlaying({"tw_show", "tw_count"}));
  EXPECT_EQ(Rect("Canvas/Flag").anchoredPosition, Vec2(0, 310));
  EXPECT_EQ(FlagSprite(), "sprites/flag_a");
  Frame();
  Frame();
  Frame();  // 13: the first frame's 0.25 s are over
  EXPECT_EQ(FlagSprite(), "sprites/flag_b");
  for (int f = 14; f <= 17; ++f) Frame();
  EXPECT_EQ(FlagSprite(), "sprites/flag_a") << "the endless loop comes back to the first frame";

  // Stop the endless wave, then move the ball through the mover's other target.
  Call("Stop");
  EXPECT_FALSE(Chainer().Chainer()->IsPlaying());
  Call("Play", "tw_move");
  Frame();
  EXPECT_EQ(Rect("Canvas/Panel/Ball").anchoredPosition, Vec2(-100, 0));
  for (int f = 0; f < 4; ++f) Frame();
  EXPECT_EQ(Rect("Canvas/Panel/Ball").anchoredPosition, Vec2(-25, 37.5f))
      << "OutQuad(0.5) = 0.75 of (100, 50)";
  Call("FastForward");
  EXPECT_EQ(Rect("Canvas/Panel/Ball").anchoredPosition, Vec2(0, 50));
  EXPECT_EQ(Rect("Canvas/Panel/Mover").anchoredPosition, Vec2(0, 0)) << "the mover's own node stays";

  // Replay: the start group again, from the values the tweens left (the fade flips to 0 again).
  Call("Replay");
  EXPECT_EQ(Group().alpha, 0.0f);
  Frame();
  Frame();
  EXPECT_EQ(Group().alpha, 0.25f);
  EXPECT_EQ(Rect("Canvas/Panel/Ball").anchoredPosition, Vec2(0, 50));
}

}  // namespace
}  // namespace vantrel
