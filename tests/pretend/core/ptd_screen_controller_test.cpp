/*
 * Checks how a pretend-play canvas is adapted to different screen shapes, using a small node tree
 * built in memory with no scene files. Each test builds a Screen, gives it a size and reads the
 * results back from the scaler, mask and two groups. One test goes through InitSceneController,
 * which has to find the size in the world; the others pass it straight to Adapt. The
 * height-to-width ratio drives the outcome: low ratios switch the scaler to Expand and widen the
 * game group, while very high ones resize the main group if the thin check is on.
 */
#include "pretend/core/ptd_screen_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/scene_controller.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/world.h"

namespace {

using engine::ScreenMatchMode;
using engine::Vec2;
using vantrel::pretend::PtdScreenController;

// Satisfies the starter parameter of InitSceneController with a null engine and an empty list, so
// the tests need no running engine.
class NoStarter : public vantrel::ISceneStarter {
 public:
  vantrel::VantrelEngine* Engine() const override { return nullptr; }

 protected:
  const std::vector<vantrel::ISceneController*>& Controllers() const override { return m_none; }

 private:
  std::vector<vantrel::ISceneController*> m_none;
};

// A canvas (scaler authored in MatchWidthOrHeight mode), its mask, a game group and a main group.
struct Screen {
  // The members below initialise in declaration order and each uses an earlier one, so world must
  // stay first and canvas ahead of its behaviours and children.
  engine::World world;
  engine::Node* canvas = world.CreateRoot("Canvas");
  engine::CanvasScaler* scaler = canvas->AddBehaviour<engine::CanvasScaler>();
  engine::RectMask* mask = canvas->AddBehaviour<engine::RectMask>();
  engine::Node* gameGroup = canvas->AddChild("GameGroup");
  engine::Node* mainGroup = canvas->AddChild("MainGroup");
  PtdScreenController* controller = world.CreateRoot("Screen")->AddBehaviour<PtdScreenController>();

  Screen(bool withScaler, bool thinCheck) {
    scaler->matchMode = ScreenMatchMode::MatchWidthOrHeight;
    // Starts disabled so that a later enabled state can only come from the controller.
    mask->SetEnabled(false);
    mainGroup->rect().sizeDelta = {640.0f, 1136.0f};
    // Without this link the scaler still exists on the canvas, which lets a test confirm that it
    // was left alone.
    if (withScaler) controller->m_mainScreenScaler = engine::Ref<engine::CanvasScaler>(scaler);
    controller->m_mainMask = engine::Ref<engine::RectMask>(mask);
    controller->m_gameMainGroup = engine::NodeRef(gameGroup);
    controller->m_mainGroup = engine::NodeRef(mainGroup);
    controller->m_activeThinDeviceCheck = thinCheck;
  }
};

TEST(PtdScreenController, AdaptsTheCanvasToTheScreenShape) {
  struct Case {
    const char* what;
    Vec2 screen;
    bool withScaler;
    bool thinCheck;
    bool expanded;  // mode switched and game group widened
    bool maskOn;
    bool narrowed;  // main group resized for a very tall screen
  } cases[] = {
      {"4:3 tablet", {1536, 2048}, true, false, true, true, false},
      {"ratio 1.5 exactly still switches", {1080, 1620}, true, false, true, true, false},
      {"16:9 phone keeps the authored mode", {1080, 1920}, true, false, false, true, false},
      {"2.165 is not above 2.17", {1125, 2436}, true, true, false, true, false},
      {"2.22 is narrowed", {1080, 2400}, true, true, false, true, true},
      {"without the check a tall screen is left alone", {1080, 2400}, true, false, false, true, false},
      {"no scaler: no mask, mode or group, but the thin check runs",
       {1080, 2400},
       false,
       true,
       false,
       false,
       true},
      {"no scaler on a tablet touches nothing", {1536, 2048}, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    Screen s(c.withScaler, c.thinCheck);
    // Must come before InitSceneController, which is not passed a size.
    s.world.SetScreenSize(c.screen);
    NoStarter starter;
    s.controller->InitSceneController(starter);
    EXPECT_EQ(s.scaler->matchMode, c.expanded ? ScreenMatchMode::Expand : ScreenMatchMode::MatchWidthOrHeight)
        << c.what;
    EXPECT_EQ(s.mask->enabled(), c.maskOn) << c.what;
    const engine::Vec3 gs = s.gameGroup->rect().localScale;
    EXPECT_FLOAT_EQ(gs.x, c.expanded ? 1.11f : 1.0f) << c.what;
    EXPECT_FLOAT_EQ(gs.y, 1.0f) << c.what;
    const engine::RectTransform& mg = s.mainGroup->rect();
    // No case sets iphoneXSize, so 524 by 1136 is the controller's own default. For example, 2400
    // / 1080 = 2.22 exceeds 2.17 and narrows the group, while 2436 / 1125 = 2.165 does not.
    EXPECT_FLOAT_EQ(mg.sizeDelta.x, c.narrowed ? 524.0f : 640.0f) << c.what;
    EXPECT_FLOAT_EQ(mg.sizeDelta.y, 1136.0f) << c.what;
    EXPECT_FLOAT_EQ(mg.localScale.x, c.narrowed ? 0.95f : 1.0f) << c.what;
    EXPECT_FLOAT_EQ(mg.localScale.y, 1.0f) << c.what;
  }
}

TEST(PtdScreenController, TheExpandModeShowsTheWholeReferenceArea) {
  for (Vec2 screen : {Vec2{1536, 2048}, Vec2{1080, 1620}, Vec2{2048, 1536}, Vec2{640, 900}}) {
    Screen s(true, false);
    s.world.SetScreenSize(screen);
    s.controller->m_minAspectRatioToExpand = 10.0f;  // switch on every screen
    s.controller->Adapt(screen);
    ASSERT_EQ(s.scaler->matchMode, ScreenMatchMode::Expand);
    const engine::RectTransform& canvas = s.canvas->rect();
    // The canvas, in reference units, covers at least 640 x 1136 and fills the screen exactly.
    EXPECT_GE(canvas.Width() + 1e-3f, 640.0f) << screen.x << "x" << screen.y;
    EXPECT_GE(canvas.Height() + 1e-3f, 1136.0f) << screen.x << "x" << screen.y;
    // Expand uses the smaller of the two screen-to-reference ratios, so one side matches the
    // reference and the other grows. For 1536x2048 these are 2.4 and about 1.803, giving a canvas
    // of about 852 by 1136.
    EXPECT_TRUE(std::abs(canvas.Width() - 640.0f) < 1e-3f || std::abs(canvas.Height() - 1136.0f) < 1e-3f);
    EXPECT_NEAR(canvas.Width() * canvas.localScale.x, screen.x, 1e-2f);
    EXPECT_NEAR(canvas.Height() * canvas.localScale.y, screen.y, 1e-2f);
  }
}

TEST(PtdScreenController, AnAuthoredThinSizeIsUsed) {
  Screen s(true, true);
  // Both values differ from the 640 by 1136 set in Screen, so the checks prove that width and
  // height are both written.
  s.controller->iphoneXSize = {500.0f, 1100.0f};
  s.controller->Adapt({1080, 2400});
  EXPECT_FLOAT_EQ(s.mainGroup->rect().sizeDelta.x, 500.0f);
  EXPECT_FLOAT_EQ(s.mainGroup->rect().sizeDelta.y, 1100.0f);
}

}  // namespace
