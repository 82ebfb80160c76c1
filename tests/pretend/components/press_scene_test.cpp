// PtdPressable in a small pretend-play scene, held down through the engine's pointer dispatch for
// whole numbers of 1/64 s frames: its press, hold and release events, repeated or additive holds,
// and a timer that runs while the component is switched off.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pretend/components/press.h"
#include "pretend/components/ptd_scene_app.h"

namespace ptdtest {
namespace {

using vantrel::pretend::PtdPressable;

std::string Horn(bool additive, const std::string& extra = "") {
  return NodeJson("Horn", {0, 0}, {100, 100},
                  std::string(R"({ "type": "Image" }, { "type": "PtdObject" },
                     { "type": "PtdPressable", "m_duration": 0.5, "m_isAdditive": )") +
                      (additive ? "true" : "false") + R"(, "m_hasStartPressEv": true, "m_startPressEv": )" +
                      Ev("horn", "ev_horn_down") + R"(, "m_hasHoldEv": true, "m_holdEv": )" +
                      Ev("horn", "ev_horn_hold") + R"(, "m_hasReleaseEv": true, "m_releaseEv": )" +
                      Ev("horn", "ev_horn_up") + extra + " }");
}

struct PressCase {
  const char* name;
  bool additive;
  std::vector<int> presses;  // frames each press lasts (0.5 s = 32 frames)
  size_t holds;
};

void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}

class PtdPressableScene : public ::testing::TestWithParam<PressCase> {};

TEST_P(PtdPressableScene, HoldEvents) {
  const PressCase& c = GetParam();
  PtdSceneApp t;
  t.PlayScene(Horn(c.additive));
  t.Start();
  for (int frames : c.presses) {
    t.input().Hold(t.Next(), kCentre, frames);
    t.RunInput(3);
  }
  EXPECT_EQ(t.Count("ev_horn_hold"), c.holds);
  EXPECT_EQ(t.Count("ev_horn_down"), c.presses.size());
  EXPECT_EQ(t.Count("ev_horn_up"), c.presses.size());
  EXPECT_EQ(t.Obj("Horn")->GetBehaviour<PtdPressable>()->HasTimer(), !(c.additive && c.holds > 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PtdPressableScene,
    ::testing::Values(
        // Held 2.5 times the duration: the hold repeats every duration, so twice.
        PressCase{"HeldTwoAndAHalfDurations", false, {80}, 2},
        PressCase{"AdditiveHeldTwoAndAHalfDurations", true, {80}, 1},
        // The timer allows exactly the duration; one frame more fires.
        PressCase{"HeldExactlyTheDuration", false, {32}, 0}, PressCase{"HeldOneFrameLonger", false, {33}, 1},
        // Short presses: the release resets the time unless additive, where it adds up to one hold.
        PressCase{"ShortPresses", false, {12, 12, 12}, 0},
        PressCase{"AdditiveShortPresses", true, {12, 12, 12}, 1},
        PressCase{"AdditiveFiresOnlyOnce", true, {40, 80, 80}, 1}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST(PtdPressableSceneInactive, TheTimerRunsWhileInactiveOnlyTheEventsWait) {
  PtdSceneApp t;
  t.PlayScene(
      Horn(true, R"(, "m_isInactive": true, "m_activateEvs": [ { "m_type": "Global", "m_eventId": "ev_power",
                                "m_senderId": "btn", "m_flag": true } ])") +
      ", " + Button("Power", {200, 300}, "btn", "ev_power"));
  t.Start();
  t.input().Hold(t.Next(), kCentre, 20);
  t.RunInput(3);
  EXPECT_TRUE(t.Ids().empty());
  auto* pressable = t.Obj("Horn")->GetBehaviour<PtdPressable>();
  EXPECT_FLOAT_EQ(pressable->PressedTime(), 20 * kDt);

  t.input().Tap(t.Next(), kCentre + engine::Vec2{200, 300});
  t.RunInput();
  ASSERT_TRUE(pressable->IsActive());
  // 20 + 20 frames pass the 32-frame duration in the second press.
  t.input().Hold(t.Next(), kCentre, 20);
  t.RunInput(3);
  EXPECT_EQ(t.Ids(), (std::vector<std::string>{"ev_power", "ev_horn_down", "ev_horn_hold", "ev_horn_up"}));
}

}  // namespace
}  // namespace ptdtest
