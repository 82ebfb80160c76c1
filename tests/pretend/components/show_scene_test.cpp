// PtdActivator in a small pretend-play scene: buttons tapped through the engine's pointer dispatch
// hide and show a lamp's glow, and hide the activator's own object; an inactive activator does
// nothing until one of its activation filters switches it on, and what it hid is not saved.

#include <gtest/gtest.h>

#include <string>

#include "engine/node.h"
#include "placement_test_support.h"
#include "pretend/components/show.h"

namespace ptdtest {
namespace {

constexpr engine::Vec2 kOff{-240, -400};
constexpr engine::Vec2 kOn{-120, -400};
constexpr engine::Vec2 kHideSelf{0, -400};
constexpr engine::Vec2 kWake{240, -400};

std::string LampScene(bool inactive) {
  const std::string filters =
      R"({ "m_type": "Global", "m_senderId": "btn", "m_eventId": "ev_off", "m_flag": false, "m_otherObject": )" +
      At("Lamp/Glow") + R"( },
         { "m_type": "Global", "m_senderId": "btn", "m_eventId": "ev_on", "m_flag": true, "m_otherObject": )" +
      At("Lamp/Glow") + R"( },
         { "m_type": "Global", "m_senderId": "btn", "m_eventId": "ev_hide", "m_flag": false })";
  return NodeJson(
             "Lamp", {0, 200}, {100, 200},
             R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true },
                     { "type": "PtdActivator", "m_isInactive": )" +
                 std::string(inactive ? "true" : "false") + R"(, "m_activateEvs": [ { "m_type": "Global",
                       "m_senderId": "btn", "m_eventId": "ev_wake", "m_flag": true } ],
                       "m_visibilityEv": [ )" +
                 filters + " ] }",
             R"("children": [ )" + NodeJson("Glow", {0, 80}, {60, 60}, R"({ "type": "Image" })") + " ]") +
         ", " + Button("Off", kOff, "btn", "ev_off") + ", " + Button("On", kOn, "btn", "ev_on") + ", " +
         Button("Hide", kHideSelf, "btn", "ev_hide") + ", " + Button("Wake", kWake, "btn", "ev_wake");
}

TEST(PtdActivatorScene, ShowsAndHidesTheNamedNodeOrItsOwnObject) {
  PlacementApp t;
  t.PlayScene(LampScene(false));
  t.Start();
  engine::Node* glow = t.Obj("Lamp/Glow");
  TapCanvas(t, kOff);
  EXPECT_FALSE(glow->activeSelf());
  EXPECT_TRUE(t.Obj("Lamp")->activeSelf());
  TapCanvas(t, kOn);
  EXPECT_TRUE(glow->activeSelf());
  TapCanvas(t, kHideSelf);
  EXPECT_FALSE(t.Obj("Lamp")->activeSelf());
  EXPECT_TRUE(glow->activeSelf());

  // Hiding is not saved: the lamp is back after a revisit.
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Controller()->ToScene("play");
  t.Frames(2);
  EXPECT_TRUE(t.Obj("Lamp")->activeSelf());
}

TEST(PtdActivatorScene, AnInactiveActivatorWaitsForItsActivationFilter) {
  PlacementApp t;
  t.PlayScene(LampScene(true));
  t.Start();
  engine::Node* glow = t.Obj("Lamp/Glow");
  TapCanvas(t, kOff);
  EXPECT_TRUE(glow->activeSelf());
  TapCanvas(t, kWake);
  TapCanvas(t, kOff);
  EXPECT_FALSE(glow->activeSelf());
}

// One event that both switches the activator and matches one of its own filters: the switch comes
// first, then the reaction runs if the component is now on. Switching on and showing the glow is
// one tap; switching off hides nothing, as the component is off by the time its filters are asked.
TEST(PtdActivatorScene, AnEventThatSwitchesItOnIsAlsoReactedTo) {
  PlacementApp t;
  auto filter = [](const char* id, bool flag, const std::string& other) {
    return std::string(R"({ "m_type": "Global", "m_senderId": "btn", "m_eventId": ")") + id +
           R"(", "m_flag": )" + (flag ? "true" : "false") +
           (other.empty() ? "" : R"(, "m_otherObject": )" + other) + " }";
  };
  t.PlayScene(
      NodeJson("Lamp", {0, 200}, {100, 200},
               R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true },
                          { "type": "PtdActivator", "m_isInactive": true, "m_activateEvs": [ )" +
                   filter("ev_on", true, "") + ", " + filter("ev_off", false, "") +
                   R"( ], "m_visibilityEv": [ )" + filter("ev_on", true, At("Lamp/Glow")) + ", " +
                   filter("ev_off", false, At("Lamp/Glow")) + " ] }",
               R"("children": [ )" +
                   NodeJson("Glow", {0, 80}, {60, 60}, R"({ "type": "Image" })", R"("active": false)") +
                   " ]") +
      ", " + Button("On", kOn, "btn", "ev_on") + ", " + Button("Off", kOff, "btn", "ev_off"));
  t.Start();
  engine::Node* glow = t.Obj("Lamp/Glow");
  auto* activator = t.Obj("Lamp")->GetBehaviour<vantrel::pretend::PtdActivator>();
  ASSERT_FALSE(glow->activeSelf());
  ASSERT_FALSE(activator->IsActive());

  TapCanvas(t, kOn);
  EXPECT_TRUE(activator->IsActive());
  EXPECT_TRUE(glow->activeSelf()) << "the first tap switches the lamp on and lights it";

  TapCanvas(t, kOff);
  EXPECT_FALSE(activator->IsActive());
  EXPECT_TRUE(glow->activeSelf()) << "switched off first, so its own off filter is not asked";
}

}  // namespace
}  // namespace ptdtest
