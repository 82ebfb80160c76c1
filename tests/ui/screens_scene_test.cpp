// A scene file with two screens, their authored show and hide transitions, navigators, a tween chainer
// playing on its own and a scrolling aisle, loaded and played headless with scripted taps and drags.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "audio/audio_types.h"
#include "core/core_test_app.h"
#include "engine/node.h"
#include "engine/ui_elements.h"
#include "tween/tween_types.h"
#include "ui/screen.h"
#include "ui/screen_manager.h"
#include "ui/screen_navigator.h"
#include "ui/ui_scrollable.h"
#include "ui/ui_types.h"

namespace vantrel {
namespace {

// Linear transitions of `seconds`.
std::string Timing(const char* seconds) {
  // The number is pasted in as text, once as the minimum and once as the maximum, so the duration
  // has a single possible value: "0.2" gives a range from 0.2 to 0.2. The result is one JSON
  // member with no trailing comma, so it has to be the last member of the object it is spliced
  // into.
  return std::string(R"("m_tween": { "m_easeType": "Linear", "m_timeData": { "m_duration": { "m_min": )") +
         seconds + R"(, "m_max": )" + seconds + " } } }";
}

// Button positions are offsets from the centre of the 640 by 1136 canvas, and the test taps at
// fixed screen points that follow from them: Stay at (-200, -400) is hit at (320 - 200, 568 - 400)
// = (120, 168). Moving a button here means changing its tap as well.
std::string SceneText() {
  // Home starts at alpha 0 and Shop at scale 0, so each show transition has a distance to cover.
  // Shop's show id is written OnShowScreen while the other transition ids are lower case, and the
  // test still expects it to play.
  return R"({ "nodes": [
  { "prefab": "prefabs/engine" },
  { "name": "SceneStarter",
    "behaviours": [ { "type": "SceneStarter", "m_sceneControllerObjs": ["@ScreenManager"] } ] },
  { "name": "ScreenManager",
    "behaviours": [ { "type": "CScreenManager", "m_transitionType": "Simultaneous",
                      "m_viewComponents": ["@Canvas/Home", "@Canvas/Shop", "@Canvas/Home/ToShop", "@Canvas/Home/Stay", "@Canvas/Shop/Back"] } ] },
  { "name": "Canvas",
    "behaviours": [ { "type": "CanvasScaler", "referenceResolution": [640, 1136], "matchMode": "Expand" } ],
    "children": [
      { "name": "Home", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] },
        "behaviours": [
          { "type": "AlphaGroup", "alpha": 0 },
          { "type": "CScreen", "m_data": { "m_viewId": "home", "m_isDefault": true } },
          { "type": "TweenFade", "m_tweenData": { "m_id": "onshowscreen" }, "m_type": "AlphaGroup",
            "m_fadeData": [ { "m_alpha": 1, )" +
         Timing("0.2") + R"( } ] },
          { "type": "TweenFade", "m_tweenData": { "m_id": "onhidescreen" }, "m_type": "AlphaGroup",
            "m_fadeData": [ { "m_alpha": 0, )" +
         Timing("0.2") + R"( } ] } ],
        "children": [
          { "name": "Title", "rect": { "pos": [0, 300], "size": [400, 100] },
            "behaviours": [
              { "type": "TweenChainer", "m_playOnStart": ["tw_pulse"] },
              { "type": "TweenScale", "m_tweenData": { "m_id": "tw_pulse" }, "m_type": "UiRect",
                "m_scaleData": [ { "m_scale": [1.2, 1.2], )" +
         Timing("0.5") + R"( } ],
                "m_loopData": { "m_loopCount": -1, "m_loopType": "Yoyo" } } ] },
          { "name": "ToShop", "rect": { "pos": [0, -400], "size": [200, 120] },
            "behaviours": [
              { "type": "Image" },
              { "type": "ScreenNavigator",
                "m_data": { "m_viewId": "shop", "m_flag": true, "m_sfx": { "m_sfxName": "pop" } },
                "m_listeners": ["@Canvas/Badge"] } ] },
          { "name": "Stay", "rect": { "pos": [-200, -400], "size": [120, 120] },
            "behaviours": [
              { "type": "Image" },
              { "type": "ScreenNavigator", "m_data": { "m_viewId": "home", "m_flag": true, "m_sfx": { "m_sfxName": "pop" } } } ] } ] },
      { "name": "Shop", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "scale": [0, 0, 1] },
        "behaviours": [
          { "type": "CScreen", "m_data": { "m_viewId": "shop", "m_isDefault": false } },
          { "type": "UIMask" },
          { "type": "TweenScale", "m_tweenData": { "m_id": "OnShowScreen" }, "m_type": "UiRect",
            "m_scaleData": [ { "m_scale": [1, 1], )" +
         Timing("0.3") + R"( } ] },
          { "type": "TweenScale", "m_tweenData": { "m_id": "onhidescreen" }, "m_type": "UiRect",
            "m_scaleData": [ { "m_scale": [0, 0], )" +
         Timing("0.3") + R"( } ] } ],
        "children": [
          { "name": "AisleArea", "rect": { "size": [1600, 400] } },
          { "name": "Aisle", "rect": { "size": [1600, 400] },
            "behaviours": [ { "type": "Image" },
                            { "type": "UIScrollable", "m_reference": "@Canvas/Shop/AisleArea", "m_axis": "Horizontal" } ] },
          { "name": "Back", "rect": { "pos": [200, -400], "size": [200, 120] },
            "behaviours": [
              { "type": "Image" },
              { "type": "ScreenNavigator", "m_data": { "m_viewId": "home", "m_flag": true } } ] } ] },
      { "name": "Badge", "active": false, "rect": { "pos": [-250, 500], "size": [60, 60] } } ] }
] })";
}

class ScreensSceneTest : public ::testing::Test {
 protected:
  coretest::TestApp t;
  // Set from t.Start() in SetUp, so the helpers below work only after that.
  engine::App* app = nullptr;

  // Types are registered and content is written before the app starts, because the scene names
  // behaviours by type and prefabs by path.
  void SetUp() override {
    RegisterAudioTypes(engine::TypeRegistry::Global());
    RegisterTweenTypes(engine::TypeRegistry::Global());
    RegisterUiTypes(engine::TypeRegistry::Global());
    t.Content("build.json", R"({ "scenes": ["screens"] })");
    // An engine whose only system plays sounds, with two players and one clip.
    t.Content("prefabs/engine.json", R"({ "root": { "name": "VantrelEngine", "behaviours": [
      { "type": "VantrelEngine", "m_systemTemplates": ["prefabs/systems/audio"] } ] } })");
    // m_path is the folder the clip is copied into below, and the clip's file name without
    // extension is the m_sfxName of the navigators.
    t.Content("prefabs/systems/audio.json",
              R"({ "root": { "name": "AudioSystem", "behaviours": [ { "type": "AudioSystem" } ],
      "children": [ { "name": "Sfx",
        "behaviours": [ { "type": "SfxManager", "m_path": "audio", "m_sources": ["@Sfx/S0:CSound", "@Sfx/S1:CSound"] } ],
        "children": [ { "name": "S0", "behaviours": [ { "type": "AudioPlayer" }, { "type": "CSound" } ] },
                      { "name": "S1", "behaviours": [ { "type": "AudioPlayer" }, { "type": "CSound" } ] } ] } ] } })");
    const std::filesystem::path clips = coretest::ScratchPath("content") / "audio";
    std::filesystem::create_directories(clips);
    // Without an overwrite option copy_file throws if the target exists, so the scratch folder
    // must not already hold this clip.
    std::filesystem::copy_file(std::filesystem::path(QUENFOLD_TEST_DATA_DIR) / "audio" / "tone_0_5s.wav",
                               clips / "pop.wav");
    t.Content("scenes/screens.json", SceneText());
    app = &t.Start();
    // A fatal failure in SetUp keeps the test body from running, so the body can dereference scene
    // nodes without checking the load again.
    ASSERT_TRUE(app->scenes().LoadSceneNow("screens"));
  }

  // The tests also look up nodes that are switched off, such as Shop before its first show.
  engine::Node* N(const char* path) { return app->world().FindPath(path); }
  float HomeAlpha() { return N("Canvas/Home")->GetBehaviour<engine::AlphaGroup>()->alpha; }
  // Plays of the navigators' clip on the simulated audio device.
  size_t Pops() {
    // The log is never cleared here, so the count covers the whole run: 1 after the second tap
    // also means that the first one stayed silent.
    size_t n = 0;
    for (const auto& p : t.backend().audio.PlayLog())
      if (p.clipPath.find("pop.wav") != std::string::npos) ++n;
    return n;
  }
  // One axis is enough, since the scene gives x and y the same scale.
  float ShopScale() { return N("Canvas/Shop")->rect().localScale.x; }
  // Runs frames up to (not including) frame `f`.
  void RunUntil(long f) {
    while (app->frameCount() < f) app->RunFrame();
  }
};

TEST_F(ScreensSceneTest, TwoScreensSwitchWithTheirAuthoredTransitions) {
  auto& input = t.backend().input;
  // One frame is enough for the manager to exist and to have begun showing the default screen.
  RunUntil(1);
  auto* manager = N("ScreenManager")->GetBehaviour<CScreenManager>();
  ASSERT_NE(manager->ViewManager(), nullptr);
  EXPECT_TRUE(N("Canvas/Home")->activeSelf());
  EXPECT_FALSE(N("Canvas/Shop")->activeSelf());
  EXPECT_TRUE(manager->IsTransitioning());
  EXPECT_FLOAT_EQ(HomeAlpha(), 0.0f);  // a tween's first update only leaves its (zero) delay
  RunUntil(4);
  EXPECT_GT(HomeAlpha(), 0.0f);
  EXPECT_LT(HomeAlpha(), 1.0f);

  RunUntil(20);  // the 0.2 s fade-in is over
  EXPECT_FLOAT_EQ(HomeAlpha(), 1.0f);
  EXPECT_FALSE(manager->IsTransitioning());
  // The title pulses through its own chainer, whatever the screens do.
  const float titleScale = N("Canvas/Home/Title")->rect().localScale.x;
  // The pulse goes back and forth up to 1.2, so where it stands depends on the frame; only its
  // bounds are checked.
  EXPECT_GT(titleScale, 1.0f);
  EXPECT_LE(titleScale, 1.2f);

  input.Tap(20, {120, 168});  // Stay: its screen is already shown, so no switch and no sound
  // Frame 20 is the next to run, so stopping before 22 covers both the press in 20 and the release
  // in 21.
  RunUntil(22);
  EXPECT_EQ(Pops(), 0u);
  EXPECT_TRUE(N("Canvas/Home")->activeSelf());
  EXPECT_FALSE(N("Canvas/Shop")->activeSelf());

  input.Tap(22, {320, 168});  // ToShop: down in frame 22, up (the tap) in frame 23
  // Runs the release in frame 23 and two frames more, since the first tween update moves nothing
  // and the checks below want both transitions visibly under way.
  RunUntil(26);
  EXPECT_EQ(Pops(), 1u);
  EXPECT_TRUE(N("Canvas/Shop")->activeSelf());
  EXPECT_TRUE(N("Canvas/Home")->activeSelf());   // fading out
  EXPECT_TRUE(N("Canvas/Badge")->activeSelf());  // the navigator's listener node, at the start of the show
  EXPECT_TRUE(manager->IsTransitioning());
  EXPECT_GT(ShopScale(), 0.0f);
  EXPECT_LT(ShopScale(), 1.0f);
  EXPECT_LT(HomeAlpha(), 1.0f);
  // Home is fading out and no longer counts as shown, so it is the running transition that refuses
  // this call.
  EXPECT_FALSE(manager->ShowScreen("home", true));  // refused mid-transition

  RunUntil(47);  // 0.3 s later both transitions are over
  EXPECT_FALSE(manager->IsTransitioning());
  EXPECT_FALSE(N("Canvas/Home")->activeSelf());
  EXPECT_FLOAT_EQ(HomeAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(ShopScale(), 1.0f);
  EXPECT_TRUE(N("Canvas/Shop")->GetBehaviour<engine::RectMask>() != nullptr);

  // The aisle starts at the start of its range (1600 - 640 = 960 wide) and scrolls with a drag.
  engine::Node* aisle = N("Canvas/Shop/Aisle");
  // The 960 px range lies evenly around the centre, so its start is at +480 and dragging left
  // lowers x.
  EXPECT_FLOAT_EQ(aisle->rect().anchoredPosition.x, 480.0f);
  long f = input.Drag(47, {{320, 568}, {20, 568}}, 10);
  // RunUntil stops before the frame it is given, so f + 1 is needed for frame f itself to run.
  RunUntil(f + 1);
  const float scrolled = aisle->rect().anchoredPosition.x;
  EXPECT_LT(scrolled, 480.0f - 200.0f);  // most of the 300 px, less what the thresholds swallow
  // With the drag's 300 px, x must end between 480 - 300 = 180 and 480 - 200 = 280.
  EXPECT_GE(scrolled, 480.0f - 300.0f);

  // The next frame to run is f + 1, so the tap comes after one frame without input.
  input.Tap(f + 2, {520, 168});  // Back to home
  RunUntil(f + 40);
  EXPECT_TRUE(N("Canvas/Home")->activeSelf());
  EXPECT_FLOAT_EQ(HomeAlpha(), 1.0f);
  EXPECT_FALSE(N("Canvas/Shop")->activeSelf());
  // The ToShop navigator switches its listener node off again when Shop starts to disappear.
  EXPECT_FALSE(N("Canvas/Badge")->activeSelf());
  // The hide leaves Shop at the scale its next show starts from.
  EXPECT_FLOAT_EQ(ShopScale(), 0.0f);
  // Home replaced Shop in the list instead of being stacked on it.
  EXPECT_EQ(manager->ViewManager()->Showings().size(), 1u);
}

}  // namespace
}  // namespace vantrel
