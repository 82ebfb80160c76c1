// The corner hold that lets a grown-up out of kiosk mode, fed frame by frame as the application does.

#include "engine/kiosk_exit_hold.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::InputFrame;
using engine::KioskExitHold;
using engine::PointerPhase;
using engine::Vec2;

constexpr Vec2 kScreen{450.0f, 800.0f};
constexpr float kDt = 1.0f / 60.0f;

struct Step {
  int frame;
  int pointer;
  PointerPhase phase;
  Vec2 at;
};

// Runs `frames` frames with the steps given; returns the frames in which the hold fired.
std::vector<int> FramesItFired(const std::vector<Step>& steps, int frames) {
  KioskExitHold hold;
  std::vector<int> fired;
  for (int f = 0; f < frames; ++f) {
    InputFrame frame;
    for (const Step& s : steps)
      if (s.frame == f) frame.pointers.push_back({s.pointer, s.phase, s.at});
    if (hold.Feed(frame, kScreen, kDt)) fired.push_back(f);
  }
  return fired;
}

TEST(KioskExitHold, OnlyAStillHoldOfTheTopLeftCornerForThreeSecondsCounts) {
  const Vec2 corner{20.0f, 780.0f};
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::vector<int> fired;
  };
  const Case cases[] = {
      {"held", {{0, 0, PointerPhase::Down, corner}}, {180}},
      {"lifted after two seconds",
       {{0, 0, PointerPhase::Down, corner}, {120, 0, PointerPhase::Up, corner}},
       {}},
      {"cancelled", {{0, 0, PointerPhase::Down, corner}, {90, 0, PointerPhase::Cancel, corner}}, {}},
      {"slid out of the corner",
       {{0, 0, PointerPhase::Down, corner}, {60, 0, PointerPhase::Move, {200.0f, 600.0f}}},
       {}},
      {"moved within the corner",
       {{0, 0, PointerPhase::Down, corner}, {60, 0, PointerPhase::Move, {40.0f, 760.0f}}},
       {180}},
      {"the bottom left corner", {{0, 0, PointerPhase::Down, {20.0f, 20.0f}}}, {}},
      {"the top right corner", {{0, 0, PointerPhase::Down, {430.0f, 780.0f}}}, {}},
      {"another finger lifted meanwhile",
       {{0, 1, PointerPhase::Down, corner},
        {10, 2, PointerPhase::Down, {200.0f, 400.0f}},
        {20, 2, PointerPhase::Up, {200.0f, 400.0f}}},
       {180}},
      {"held again after letting go",
       {{0, 0, PointerPhase::Down, corner},
        {100, 0, PointerPhase::Up, corner},
        {110, 0, PointerPhase::Down, corner}},
       {290}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Held on for long after it fired: it fires once per hold.
    EXPECT_EQ(FramesItFired(c.steps, 600), c.fired);
  }
}

}  // namespace
