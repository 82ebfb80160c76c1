// A text block larger than the largest texture is rasterised only as far as a texture can hold,
// and drawn where that part of it belongs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/text_layout.h"
#include "offscreen.h"

namespace {

using sdltest::SurfacePtr;

TEST(TextTextureCap, AHugeBlockIsRasterisedAsItsTopLeftPartOnly) {
  sdltest::SdlLibraries libraries;
  platform::sdl::FontSet fonts;
  ASSERT_TRUE(sdltest::LoadGameFonts(fonts));
  sdltest::FontLayout layout(fonts);
  platform::sdl::TextRaster raster(fonts);
  engine::TextStyle style;
  style.pixelSize = 40;
  style.alignment = engine::TextAlign::TopLeft;
  std::string words;
  for (int i = 0; i < 10; ++i) words += "Hello world ";
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += words + "\n";
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"one line of 24,000 characters",
       [&] {
         std::string s;
         for (int i = 0; i < 200; ++i) s += words;
         return s;
       }()},
      {"200 lines", lines},
  };
  // What a short piece of the same text looks like whole: the cut picture must begin the same way.
  engine::TextBlock shortBlock;
  ASSERT_TRUE(layout.Layout(words, style, shortBlock));
  const SurfacePtr whole = sdltest::ToRgba(raster.Draw(shortBlock));
  ASSERT_TRUE(whole);
  ASSERT_LT(whole->w, 4096);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::TextBlock block;
    ASSERT_TRUE(layout.Layout(c.text, style, block));
    ASSERT_TRUE(block.width > 4096 || block.height > 4096) << block.width << " x " << block.height;
    const SurfacePtr cut = sdltest::ToRgba(raster.Draw(block, 4096, 4096));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->w, std::min(block.width, 4096));
    EXPECT_EQ(cut->h, std::min(block.height, 4096));
    // The first line's first words, away from where the short block ends.
    int differing = 0;
    for (int y = 0; y < whole->h; ++y)
      for (int x = 0; x < whole->w - 60; ++x)
        differing +=
            std::abs(sdltest::PixelAt(whole.get(), x, y).a - sdltest::PixelAt(cut.get(), x, y).a) > 8;
    EXPECT_EQ(differing, 0);
  }
}

TEST(TextTextureCap, TheRendererDrawsAHugeTextFromALimitedTextureAndSaysSoOnce) {
  sdltest::SdlLibraries libraries;
  sdltest::OffscreenTarget target(200, 100);
  engine::World world;
  world.SetScreenSize({200.0f, 100.0f});
  engine::Node* root = world.CreateRoot("Screen");
  root->rect().anchorMin = {0.0f, 0.0f};
  root->rect().anchorMax = {1.0f, 1.0f};
  engine::Node* label = root->AddChild("Label");
  label->rect().sizeDelta = {200.0f, 100.0f};
  auto* text = label->AddBehaviour<engine::Text>();
  for (int i = 0; i < 2000; ++i) text->text += "Hello world ";
  text->fontSize = 30.0f;
  text->wrap = false;
  text->color = {1, 1, 1, 1};
  engine::LogCapture log;
  for (int frame = 0; frame < 3; ++frame) {
    target.DrawWorld(world);
    ASSERT_EQ(target.list().size(), 1u);
    ASSERT_GT(target.list()[0].text->width, 4096);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "larger than the largest texture (4096 x 4096)"));
  // The centre of the text shows in the middle of the screen only if the picture's left part was
  // placed at the block's left end: the middle of a 24,000-character line is far off screen, so
  // the screen shows nothing here, as the whole block would.
  const SurfacePtr pixels(target.renderer().ReadPixels());
  ASSERT_TRUE(pixels);
  int lit = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) lit += sdltest::PixelAt(pixels.get(), x, y).r > 128;
  EXPECT_EQ(lit, 0);
}

}  // namespace
