// The game's command line.

#include "platform/sdl/desktop_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::sdl::DesktopOptions;

// Puts a program name in front, since a real argument list has one at index 0. The list has no
// null entry at its end, so the parser can rely on the count alone.
bool Parse(std::vector<const char*> args, DesktopOptions& o, std::string& error) {
  args.insert(args.begin(), "quenfold");
  return platform::sdl::ParseDesktopOptions(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(DesktopOptions, DefaultsOpenThePortraitWindow) {
  DesktopOptions o;
  std::string error;
  ASSERT_TRUE(Parse({}, o, error));
  EXPECT_FALSE(o.offscreen());
  EXPECT_FALSE(o.headless);
  EXPECT_EQ(o.width, 450);
  EXPECT_EQ(o.height, 800);
  // No frame count was given; -1 keeps this apart from a real count.
  EXPECT_EQ(o.frames, -1);
  EXPECT_TRUE(o.ambientAnimations);
}

TEST(DesktopOptions, EveryFlagIsRead) {
  DesktopOptions o;
  std::string error;
  // --after is accepted here because --screenshot comes with it; on its own it is refused, as the
  // bad command lines show.
  ASSERT_TRUE(Parse({"--scene", "bath", "--data-dir", "/tmp/d", "--content-dir", "/tmp/c", "--fullscreen",
                     "--size", "600x900", "--screenshot", "out.png", "--after", "2.5", "--replay", "r.json",
                     "--frames", "10", "--no-animations"},
                    o, error))
      << error;
  EXPECT_EQ(o.scene, "bath");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.contentDir, "/tmp/c");
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.width, 600);
  EXPECT_EQ(o.height, 900);
  EXPECT_EQ(o.screenshotPath, "out.png");
  EXPECT_DOUBLE_EQ(o.after, 2.5);
  EXPECT_EQ(o.replayPath, "r.json");
  EXPECT_EQ(o.frames, 10);
  EXPECT_FALSE(o.ambientAnimations);
  EXPECT_TRUE(o.offscreen());
}

// The implication runs one way: kiosk switches fullscreen on, but fullscreen alone does not make a
// kiosk.
TEST(DesktopOptions, KioskIsFullscreen) {
  DesktopOptions o;
  std::string error;
  ASSERT_TRUE(Parse({"--kiosk"}, o, error)) << error;
  EXPECT_TRUE(o.kiosk);
  EXPECT_TRUE(o.fullscreen);
  DesktopOptions plain;
  ASSERT_TRUE(Parse({"--fullscreen"}, plain, error)) << error;
  EXPECT_FALSE(plain.kiosk);
}

TEST(DesktopOptions, BadCommandLinesAreRefused) {
  // An empty value counts as a missing one, and numbers must be complete: "1s" fails although it
  // starts with a digit. Sizes are bounded at both ends, so neither 0 nor 99999 passes.
  struct Case {
    std::vector<const char*> args;
    const char* reason;
  } cases[] = {
      {{"--scene"}, "--scene needs a value"},
      {{"--scene", ""}, "--scene needs a value"},
      {{"--wat"}, "unknown option --wat"},
      {{"--screenshot", "a.png", "--after", "soon"}, "--after needs seconds"},
      {{"--screenshot", "a.png", "--after", "-1"}, "--after needs seconds"},
      {{"--screenshot", "a.png", "--after", "1s"}, "--after needs seconds"},
      {{"--after", "1"}, "--after goes with --screenshot"},
      {{"--size", "450"}, "--size needs"},
      {{"--size", "0x800"}, "--size needs"},
      {{"--size", "450x99999"}, "--size needs"},
      {{"--frames", "-3"}, "--frames needs"},
      {{"--frames", "ten"}, "--frames needs"},
      {{"--headless", "--screenshot", "a.png"}, "--headless draws nothing"},
  };
  for (const Case& c : cases) {
    // Fresh options for each case, so that nothing parsed earlier can influence the next refusal.
    DesktopOptions o;
    std::string error;
    EXPECT_FALSE(Parse(c.args, o, error)) << c.reason;
    // The reason is only a fragment of the message, so the wording around it may change freely.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
