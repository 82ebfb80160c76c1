// The real bath scene sent away as a phone sends an app away: whatever the child did is saved the
// moment the window loses the focus or the app goes to the background (a phone may end a background
// app without another word), the music holds still in the background and goes on when the game comes
// back, and the game itself goes on all the while.

#include <gtest/gtest.h>

#include <string>

#include "game/care/care_scene_app.h"

namespace caretest {
namespace {

using Happening = platform::headless::ScriptedInput::Happening;

constexpr const char* kMusicClip = QUENFOLD_CONTENT_DIR "/audio/bg_bath.ogg";

engine::Vec2 BoatOnScreen(BathApp& t) {
  return t.N("Canvas/Main/Objects/Boat")->rect().WorldPosition();
}

// The boat goes from its shelf into the water; the saved file is read back before the game is sent
// away, so what follows can only have come from the event.
std::string PutTheBoatInTheWater(BathApp& t) {
  t.input().Drag(t.Next(), {BoatOnScreen(t), {170.0f, 668.0f}, {200.0f, 418.0f}}, 30);
  t.RunInput(30);
  return t.ReadData("ptddata.txt");
}

TEST(BathInTheBackground, LosingTheFocusOrGoingToTheBackgroundSavesAndTheGameGoesOn) {
  for (const Happening away : {Happening::FocusLost, Happening::Background}) {
    SCOPED_TRACE(away == Happening::FocusLost ? "focus lost" : "background");
    BathApp t;
    t.Start("bath");
    t.Frames(5);
    const std::string before = PutTheBoatInTheWater(t);
    ASSERT_EQ(before.find("Boat"), std::string::npos) << "the scene's objects were saved already";

    t.input().Happen(t.Next(), away);
    t.Frames(2);
    const std::string after = t.ReadData("ptddata.txt");
    EXPECT_NE(after.find("Boat"), std::string::npos) << "the boat's new place was not saved: " << after;
    EXPECT_FALSE(t.app().quitRequested());

    // The next start of the game (as after the phone ended it) finds the boat in the water.
    const engine::Vec2 inWater = BoatOnScreen(t);
    t.Stop();
    t.Start("bath");
    t.Frames(2);
    EXPECT_NEAR(BoatOnScreen(t).x, inWater.x, 1.0f);
    EXPECT_NEAR(BoatOnScreen(t).y, inWater.y, 1.0f);
  }
}

TEST(BathInTheBackground, TheMusicHoldsStillInTheBackgroundAndGoesOnAfter) {
  BathApp t;
  t.Start("bath");
  t.Frames(5);
  ASSERT_TRUE(t.audio().IsClipPlaying(kMusicClip));

  t.input().Happen(t.Next(), Happening::Background);
  t.Frames(2);
  EXPECT_TRUE(t.app().inBackground());
  EXPECT_TRUE(t.audio().paused());
  const double heldAt = t.audio().Now();
  t.Frames(120);
  EXPECT_EQ(t.audio().Now(), heldAt) << "sound went on in the background";
  EXPECT_TRUE(t.audio().IsClipPlaying(kMusicClip)) << "the music was stopped, not held";

  t.input().Happen(t.Next(), Happening::Foreground);
  t.Frames(2);
  EXPECT_FALSE(t.app().inBackground());
  EXPECT_FALSE(t.audio().paused());
  t.Frames(60);
  EXPECT_GT(t.audio().Now(), heldAt + 0.9);
  EXPECT_TRUE(t.audio().IsClipPlaying(kMusicClip));
}

}  // namespace
}  // namespace caretest
