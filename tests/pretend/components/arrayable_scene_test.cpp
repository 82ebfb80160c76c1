// PtdArrayable in a small scene: a shirt whose colour family is walked with previous/next buttons
// and whose shade is chosen by tapping shade buttons, all through the engine's pointer dispatch; the
// choice and the picker's position survive leaving the scene and a restart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/image.h"
#include "foundation/image_extensions.h"
#include "pretend/components/arrayable.h"
#include "pretend/components/ptd_scene_app.h"

namespace ptdtest {
namespace {

constexpr engine::Vec2 kPrev{-200, -300};
constexpr engine::Vec2 kNext{200, -300};
constexpr engine::Vec2 kLight{-200, -450};
constexpr engine::Vec2 kDark{200, -450};

// Red and blue come in light and dark; green only in light.
std::string ShirtScene() {
  const std::string shirt = NodeJson("Shirt", {0, 100}, {200, 200},
                                     R"({ "type": "Image", "sprite": "sprites/red_light" },
      { "type": "PtdObject", "m_isSaveable": true },
      { "type": "PtdArrayable", "m_target": "@Canvas/Main/Objects/Shirt:Image", "m_onAppearAlpha": 0.5,
        "m_defaultKeyId": "red", "m_defaultValueId": "light",
        "m_valueEvs": [ { "m_type": "Global", "m_senderId": "shade", "m_compareEvType": "StartsWith" } ],
        "m_selectKeyEvs": [ { "m_ids": ["red", "green", "blue"], "m_selectEvs": [
          { "m_type": "Global", "m_senderId": "prev", "m_eventId": "ev_prev", "m_delta": -1 },
          { "m_type": "Global", "m_senderId": "next", "m_eventId": "ev_next", "m_delta": 1 } ] } ],
        "m_keyData": [
          { "m_id": "red", "m_valueData": [ { "m_id": "light", "m_sprite": "sprites/red_light" },
                                            { "m_id": "dark", "m_sprite": "sprites/red_dark" } ] },
          { "m_id": "green", "m_valueData": [ { "m_id": "light", "m_sprite": "sprites/green_light" } ] },
          { "m_id": "blue", "m_valueData": [ { "m_id": "light", "m_sprite": "sprites/blue_light" },
                                             { "m_id": "dark", "m_sprite": "sprites/blue_dark" } ] } ] })");
  return shirt + ", " + Button("Prev", kPrev, "prev", "ev_prev") + ", " +
         Button("Next", kNext, "next", "ev_next") + ", " + Button("Light", kLight, "shade", "light") + ", " +
         Button("Dark", kDark, "shade", "dark");
}

void TapAt(PtdSceneApp& t, engine::Vec2 canvasPos) {
  t.input().Tap(t.Next(), kCentre + canvasPos);
  t.RunInput();
}

std::string Shown(PtdSceneApp& t) {
  return t.Obj("Shirt")->GetBehaviour<engine::Image>()->sprite;
}

void LeaveAndComeBack(PtdSceneApp& t) {
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Controller()->ToScene("play");
  t.Frames(2);
}

TEST(PtdArrayableScene, PickersClampAtBothEndsAndShadesApplyToTheChosenFamily) {
  PtdSceneApp t;
  t.PlayScene(ShirtScene());
  t.Start();
  auto* image = t.Obj("Shirt")->GetBehaviour<engine::Image>();
  EXPECT_EQ(image->sprite, "sprites/red_light");
  EXPECT_FLOAT_EQ(vantrel::ImageExtensions::Alpha(*image), 1.0f);  // set-up keeps the authored alpha

  TapAt(t, kPrev);  // already at the first family
  EXPECT_EQ(Shown(t), "sprites/red_light");
  EXPECT_FLOAT_EQ(vantrel::ImageExtensions::Alpha(*image), 0.5f);
  TapAt(t, kDark);
  EXPECT_EQ(Shown(t), "sprites/red_dark");
  // Green has no dark shade: the picture stays, but the shade is kept for the next family.
  TapAt(t, kNext);
  EXPECT_EQ(Shown(t), "sprites/red_dark");
  EXPECT_EQ(t.Obj("Shirt")->GetBehaviour<vantrel::pretend::PtdArrayable>()->Key(), "green");
  TapAt(t, kNext);
  EXPECT_EQ(Shown(t), "sprites/blue_dark");
  TapAt(t, kNext);  // already at the last family
  EXPECT_EQ(Shown(t), "sprites/blue_dark");
  TapAt(t, kLight);
  EXPECT_EQ(Shown(t), "sprites/blue_light");
}

TEST(PtdArrayableScene, TheChoiceAndThePickerPositionSurviveAVisitElsewhereAndARestart) {
  PtdSceneApp t;
  t.PlayScene(ShirtScene());
  t.Start();
  TapAt(t, kNext);
  TapAt(t, kNext);
  TapAt(t, kDark);
  ASSERT_EQ(Shown(t), "sprites/blue_dark");

  LeaveAndComeBack(t);
  EXPECT_EQ(Shown(t), "sprites/blue_dark");
  // The picker continues from the saved family: one step back is green, not a clamp at red.
  TapAt(t, kPrev);
  EXPECT_EQ(t.Obj("Shirt")->GetBehaviour<vantrel::pretend::PtdArrayable>()->Key(), "green");
  TapAt(t, kLight);
  ASSERT_EQ(Shown(t), "sprites/green_light");
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Stop();

  t.Start();
  EXPECT_EQ(Shown(t), "sprites/green_light");
  TapAt(t, kNext);
  EXPECT_EQ(Shown(t), "sprites/blue_light");
}

}  // namespace
}  // namespace ptdtest
