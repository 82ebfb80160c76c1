// Sprites are rasterised at the size they are drawn, reused across small size changes, and released
// when they are no longer drawn.

#include "platform/sdl/sprite_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/resources.h"
#include "offscreen.h"

namespace {

using platform::sdl::SpriteCache;

TEST(SpriteCache, SizeBucketsAreSlightlyLargerAndFew) {
  int previous = 0;
  std::set<int> between100And200;
  for (float px = 1.0f; px < 5000.0f; px += 0.37f) {
    const int b = SpriteCache::SizeBucket(px);
    EXPECT_GE(b, std::min(static_cast<int>(std::ceil(px)), SpriteCache::kMaxRasterSize)) << px;
    EXPECT_LE(b, px * 1.0443f + 1.0f) << px;  // one step of 2^(1/16), rounded up to a pixel
    EXPECT_GE(b, previous) << px;             // never smaller for a larger size
    previous = b;
    if (px >= 100.0f && px < 200.0f) between100And200.insert(b);
  }
  EXPECT_LE(between100And200.size(), 17u);  // 16 steps per doubling
  EXPECT_EQ(SpriteCache::SizeBucket(0.0f), 1);
  EXPECT_EQ(SpriteCache::SizeBucket(-5.0f), 1);
  EXPECT_EQ(SpriteCache::SizeBucket(NAN), 1);
  EXPECT_EQ(SpriteCache::SizeBucket(1e9f), SpriteCache::kMaxRasterSize);
}

class SpriteCacheTest : public ::testing::Test {
 protected:
  SpriteCacheTest() : m_target(64, 64) {
    m_dir = sdltest::fs::temp_directory_path() / ("quenfold_sprite_cache_test_" + std::to_string(::getpid()));
    sdltest::fs::remove_all(m_dir);
    sdltest::fs::create_directories(m_dir / "sprites");
    sdltest::fs::copy_file(std::string(QUENFOLD_TEST_DATA_DIR) + "/render/content/sprites/star.svg",
                           m_dir / "sprites/star.svg");
    sdltest::fs::copy_file(std::string(QUENFOLD_TEST_DATA_DIR) + "/render/content/sprites/stripes.svg",
                           m_dir / "sprites/stripes.svg");
    sdltest::fs::copy_file(std::string(QUENFOLD_TEST_DATA_DIR) + "/render/content/sprites/ball.svg",
                           m_dir / "sprites/ball.svg");
    std::ofstream(m_dir / "sprites/broken.svg") << "<svg this is not";
    // A 30 x 20 PNG.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    IMG_SavePNG(s, (m_dir / "sprites/block.png").string().c_str());
    SDL_FreeSurface(s);
    m_resources = std::make_unique<engine::Resources>(m_dir.string(), "");
  }
  ~SpriteCacheTest() override { sdltest::fs::remove_all(m_dir); }

  static int Width(SDL_Texture* t) {
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    return w;
  }

  sdltest::SdlLibraries m_libraries;
  sdltest::OffscreenTarget m_target;
  sdltest::fs::path m_dir;
  std::unique_ptr<engine::Resources> m_resources;
};

TEST_F(SpriteCacheTest, SvgIsRasterisedAtTheDrawnSize) {
  SpriteCache cache(m_target.sdl());
  const SpriteCache::Sprite a = cache.Get(*m_resources, "sprites/star", {100.0f, 100.0f});
  ASSERT_TRUE(a.texture);
  EXPECT_EQ(a.naturalSize, (engine::Vec2{200.0f, 200.0f}));
  EXPECT_EQ(Width(a.texture), SpriteCache::SizeBucket(100.0f));
  // A tiny change stays in the bucket: the same raster.
  EXPECT_EQ(cache.Get(*m_resources, "sprites/star", {100.5f, 100.5f}).texture, a.texture);
  // Stretched, it covers the larger side.
  const SpriteCache::Sprite tall = cache.Get(*m_resources, "sprites/star", {50.0f, 300.0f});
  EXPECT_EQ(Width(tall.texture), SpriteCache::SizeBucket(300.0f));
  EXPECT_EQ(cache.RasterCount(), 2u);
}

// An upright copy gets a raster of exactly its box when the box has the picture's aspect (to within
// the rounding of its sides: then the box's middle of a raster a pixel or two larger), and the same
// raster again while it is drawn that size; a stretched box is covered and scaled.
TEST_F(SpriteCacheTest, AnUprightCopyIsRasterisedAtItsBoxOnceAndReused) {
  struct Case {
    int boxW, boxH;
    int rasterW, rasterH;
    SpriteCache::Sprite::Area source;
  } cases[] = {
      {100, 100, 100, 100, {0, 0, 100, 100}},  // the star is 200 x 200
      {77, 78, 78, 78, {0, 0, 77, 78}},        // one side rounded down: one column left out
      {300, 302, 302, 302, {1, 0, 300, 302}},  // two columns over: the middle shown
      {100, 150, 150, 150, {0, 0, 150, 150}},  // stretched: the whole raster, scaled
      {1, 1, 1, 1, {0, 0, 1, 1}},
  };
  SpriteCache cache(m_target.sdl());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.boxW) + " x " + std::to_string(c.boxH));
    // Each case drawn by a drawer of its own, new to the picture.
    SpriteCache::Request request{{c.boxW + 0.3f, c.boxH + 0.3f}, c.boxW, c.boxH, &c};
    const long before = cache.RastersMade();
    SpriteCache::Sprite sprite = cache.Get(*m_resources, "sprites/star", request);
    ASSERT_TRUE(sprite.texture);
    int w = 0, h = 0;
    SDL_QueryTexture(sprite.texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, c.rasterW);
    EXPECT_EQ(h, c.rasterH);
    EXPECT_EQ(sprite.width, c.rasterW);
    EXPECT_EQ(sprite.height, c.rasterH);
    EXPECT_EQ(sprite.source.x, c.source.x);
    EXPECT_EQ(sprite.source.y, c.source.y);
    EXPECT_EQ(sprite.source.w, c.source.w);
    EXPECT_EQ(sprite.source.h, c.source.h);
    EXPECT_FALSE(sprite.provisional);
    EXPECT_EQ(cache.RastersMade(), before + 1);
    // Drawn so again over the next frames: the same raster, nothing rasterised.
    for (int frame = 0; frame < 3; ++frame) {
      cache.EndFrame();
      EXPECT_EQ(cache.Get(*m_resources, "sprites/star", request).texture, sprite.texture);
    }
    EXPECT_EQ(cache.RastersMade(), before + 1);
    cache.EndFrame();
  }
}

// A tween grows a picture from 40 to 160 pixels over a second, then it stays: while it grows it is
// drawn from a few coarse rasters (not one a frame), each marked provisional; the second frame at
// its final size gets its exact raster, and nothing is rasterised after that.
TEST_F(SpriteCacheTest, ASizeInMotionIsNotRasterisedEveryFrame) {
  SpriteCache cache(m_target.sdl());
  const int drawer = 0;
  auto draw = [&](float px) {
    const int box = static_cast<int>(std::lround(px));
    const SpriteCache::Sprite sprite =
        cache.Get(*m_resources, "sprites/star", SpriteCache::Request{{px, px}, box, box, &drawer});
    cache.EndFrame();
    return sprite;
  };
  draw(40.0f);
  const long first = cache.RastersMade();
  for (int frame = 1; frame < 60; ++frame) {
    const float px = 40.0f + 2.0f * static_cast<float>(frame);
    const SpriteCache::Sprite sprite = draw(px);
    EXPECT_TRUE(sprite.provisional) << frame;
    EXPECT_GE(sprite.width, px - 0.5f) << frame;  // never scaled up
    EXPECT_LE(sprite.width, px * 1.19f + 1.0f) << frame;
  }
  EXPECT_LE(cache.RastersMade() - first, 9);  // two doublings, four steps each
  const SpriteCache::Sprite settling = draw(160.0f);
  EXPECT_TRUE(settling.provisional);
  const SpriteCache::Sprite settled = draw(160.0f);
  EXPECT_FALSE(settled.provisional);
  EXPECT_EQ(settled.width, 160);
  const long made = cache.RastersMade();
  for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(draw(160.0f).texture, settled.texture);
  EXPECT_EQ(cache.RastersMade(), made);
}

// Past the byte budget the least recently drawn rasters go first; what the current frame draws
// stays even when it alone is over the budget.
TEST_F(SpriteCacheTest, RastersPastTheByteBudgetGoLeastRecentlyDrawnFirst) {
  SpriteCache cache(m_target.sdl());
  const size_t square100 = 100u * 100u * 4u;
  cache.SetByteBudget(2 * square100 + square100 / 2);  // two 100 x 100 rasters, not three
  const int a = 0, b = 0, c = 0;                       // drawers
  auto copy = [&](const char* path, const int* drawer, int box) {
    return cache.Get(
        *m_resources, path,
        SpriteCache::Request{{static_cast<float>(box), static_cast<float>(box)}, box, box, drawer});
  };
  copy("sprites/star", &a, 100);
  cache.EndFrame();
  copy("sprites/ball", &b, 100);
  cache.EndFrame();
  copy("sprites/ball", &b, 100);  // the ball drawn again: the star is now the least recent
  cache.EndFrame();
  copy("sprites/star", &c, 120);  // a new size of the star: one raster too many
  EXPECT_LE(cache.RasterBytes(), 2 * square100 + square100 / 2);
  cache.EndFrame();
  const long made = cache.RastersMade();
  copy("sprites/ball", &b, 100);
  EXPECT_EQ(cache.RastersMade(), made);  // kept
  copy("sprites/star", &a, 100);
  EXPECT_EQ(cache.RastersMade(), made + 1);  // released, made again
  cache.EndFrame();
  // One frame drawing more than the budget (by drawers new to the pictures): nothing it draws is
  // released under it; what the next frame does not draw goes when that frame ends.
  cache.SetByteBudget(square100);
  const int d = 0, e = 0;
  const SpriteCache::Sprite big1 = copy("sprites/star", &d, 200);
  const SpriteCache::Sprite big2 = copy("sprites/ball", &e, 200);
  EXPECT_EQ(big1.width, 200);
  EXPECT_EQ(big2.width, 200);
  EXPECT_EQ(copy("sprites/star", &d, 200).texture, big1.texture);
  EXPECT_EQ(copy("sprites/ball", &e, 200).texture, big2.texture);
  EXPECT_EQ(cache.RasterBytes(), 2u * 200u * 200u * 4u);
  cache.EndFrame();
  EXPECT_EQ(copy("sprites/star", &d, 200).texture, big1.texture);
  cache.EndFrame();
  EXPECT_EQ(cache.RasterBytes(), 200u * 200u * 4u);  // only the star, drawn last
}

// A full-bleed picture (700 x 100) drawn 200 wide is rasterised 207 wide, 29.6 rows: the reader makes 30, the
// last one partly covered. It still counts as opaque, so a background is drawn without blending; a
// picture transparent inside does not.
TEST_F(SpriteCacheTest, OpacityIgnoresAPartlyCoveredLastRow) {
  SpriteCache cache(m_target.sdl());
  const SpriteCache::Sprite stripes = cache.Get(*m_resources, "sprites/stripes", {200.0f, 28.6f});
  ASSERT_TRUE(stripes.texture);
  EXPECT_TRUE(stripes.opaque);
  EXPECT_FALSE(cache.Get(*m_resources, "sprites/ball", {80.0f, 80.0f}).opaque);
}

TEST_F(SpriteCacheTest, PngIsLoadedOnceAtItsOwnSize) {
  SpriteCache cache(m_target.sdl());
  const SpriteCache::Sprite a = cache.Get(*m_resources, "sprites/block", {300.0f, 200.0f});
  ASSERT_TRUE(a.texture);
  EXPECT_EQ(a.naturalSize, (engine::Vec2{30.0f, 20.0f}));
  EXPECT_EQ(Width(a.texture), 30);
  EXPECT_EQ(cache.Get(*m_resources, "sprites/block", {10.0f, 5.0f}).texture, a.texture);
}

// The header of the 30 x 20 PNG made to ask for `w` x `h` pixels, its checksum made right again, so
// that only its size is wrong: a small file asking for a huge picture.
void ClaimPngSize(const sdltest::fs::path& png, uint32_t w, uint32_t h) {
  std::fstream f(png, std::ios::binary | std::ios::in | std::ios::out);
  unsigned char ihdr[17];  // "IHDR" and its 13 bytes of data
  f.seekg(12);
  f.read(reinterpret_cast<char*>(ihdr), sizeof ihdr);
  for (int i = 0; i < 4; ++i) {
    ihdr[4 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
    ihdr[8 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
  }
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : ihdr) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  unsigned char crcBytes[4];
  for (int i = 0; i < 4; ++i) crcBytes[i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
  f.seekp(12);
  f.write(reinterpret_cast<const char*>(ihdr), sizeof ihdr);
  f.write(reinterpret_cast<const char*>(crcBytes), sizeof crcBytes);
}

TEST_F(SpriteCacheTest, APngAskingForMoreThanTheLargestRasterIsRefusedByItsHeader) {
  for (const auto& [w, h] : {std::pair<uint32_t, uint32_t>{5000, 20}, {30, 65535}, {65535, 65535}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    const std::string name = "sprites/huge_" + std::to_string(w) + "_" + std::to_string(h);
    sdltest::fs::copy_file(m_dir / "sprites/block.png", m_dir / (name + ".png"));
    ClaimPngSize(m_dir / (name + ".png"), w, h);
    engine::Resources resources(m_dir.string(), "");
    SpriteCache cache(m_target.sdl());
    engine::LogCapture log;
    EXPECT_EQ(cache.Get(resources, name, {50.0f, 50.0f}).texture, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "more than 4096 x 4096: not loaded"));
  }
}

TEST_F(SpriteCacheTest, RastersNotDrawnForAWhileAreReleased) {
  SpriteCache cache(m_target.sdl());
  cache.Get(*m_resources, "sprites/star", {40.0f, 40.0f});
  cache.Get(*m_resources, "sprites/star", {160.0f, 160.0f});
  ASSERT_EQ(cache.RasterCount(), 2u);
  for (long f = 0; f < SpriteCache::kKeepFrames + 120; ++f) {
    cache.Get(*m_resources, "sprites/star", {160.0f, 160.0f});
    cache.EndFrame();
  }
  EXPECT_EQ(cache.RasterCount(), 1u);
}

TEST_F(SpriteCacheTest, UnreadableSpritesAreLoggedOnce) {
  SpriteCache cache(m_target.sdl());
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cache.Get(*m_resources, "sprites/broken", {50.0f, 50.0f}).texture, nullptr);
    EXPECT_EQ(cache.Get(*m_resources, "sprites/missing", {50.0f, 50.0f}).texture, nullptr);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains("sprites/broken"));
  EXPECT_TRUE(log.Contains("sprites/missing"));
}

// An SVG of `rects` rectangles in a `w` x `h` picture, padded with a comment to at least `bytes`.
std::string SvgOf(int rects, const char* w = "100", const char* h = "100", size_t bytes = 0) {
  std::string svg =
      std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") + w + "\" height=\"" + h + "\">";
  for (int i = 0; i < rects; ++i) svg += "<rect x=\"1\" y=\"1\" width=\"5\" height=\"5\" fill=\"#f00\"/>";
  if (svg.size() < bytes) svg += "<!--" + std::string(bytes - svg.size(), 'x') + "-->";
  return svg + "</svg>";
}

TEST_F(SpriteCacheTest, AnSvgPastTheRasterisersLimitsIsRefusedBeforeItIsParsed) {
  struct Case {
    const char* name;
    std::string svg;
    const char* why;  // empty: drawn
  } cases[] = {
      // The root element counts too.
      {"many", SvgOf(4095), ""},
      {"too_many", SvgOf(4096), "more than 4096 elements"},
      {"too_long", SvgOf(1, "100", "100", 1024 * 1024 + 1), "bytes, more than 1048576"},
      {"needle", SvgOf(1, "1", "5000"), "times as long as it is wide"},
      {"ribbon", SvgOf(1, "5000", "1"), "times as long as it is wide"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(m_dir / "sprites" / (std::string(c.name) + ".svg")) << c.svg;
    engine::Resources resources(m_dir.string(), "");
    SpriteCache cache(m_target.sdl());
    engine::LogCapture log;
    const SpriteCache::Sprite sprite = cache.Get(resources, std::string("sprites/") + c.name, {50.0f, 50.0f});
    if (c.why[0] == '\0') {
      EXPECT_NE(sprite.texture, nullptr);
      EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    } else {
      EXPECT_EQ(sprite.texture, nullptr);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.why));
    }
  }
}

TEST_F(SpriteCacheTest, AnSvgDrawnLargerThanTheLargestRasterIsRasterisedWithinIt) {
  // Square, tall and wide pictures drawn far larger than any raster may be: each is rasterised to
  // fit 4096 x 4096 (logged once), never more on either side.
  struct Case {
    const char* name;
    const char* w;
    const char* h;
  } cases[] = {{"square", "100", "100"}, {"tall", "10", "4000"}, {"wide", "4000", "10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(m_dir / "sprites" / (std::string(c.name) + ".svg")) << SvgOf(1, c.w, c.h);
    engine::Resources resources(m_dir.string(), "");
    SpriteCache cache(m_target.sdl());
    engine::LogCapture log;
    for (int i = 0; i < 2; ++i) {
      const SpriteCache::Sprite sprite =
          cache.Get(resources, std::string("sprites/") + c.name, {1e6f * (1 + i), 1e6f});
      ASSERT_NE(sprite.texture, nullptr);
      int w = 0, h = 0;
      SDL_QueryTexture(sprite.texture, nullptr, nullptr, &w, &h);
      EXPECT_LE(w, SpriteCache::kMaxRasterSize);
      EXPECT_LE(h, SpriteCache::kMaxRasterSize);
      EXPECT_GE(std::max(w, h), SpriteCache::kMaxRasterSize - 1);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  }
}

}  // namespace
