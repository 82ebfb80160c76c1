// The cross-promotion system in a small game of its own (a menu, two play scenes), on the headless
// network: the list and pictures arrive across frames, an unchanged list fetches and writes nothing,
// one more game is a new version, failures keep what was shown, outside addresses can never name a
// cache path, a decompression bomb is refused, and the cache serves a restart without network.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "crosspromo/promo_game.h"
#include "crosspromo/promo_pictures.h"
#include "engine/png_codec.h"

namespace {

using namespace promotest;
namespace fs = std::filesystem;

TEST(CrossPromo, AGoodListArrivesWithItsPicturesAndShowsOnlyInListedScenesAfterTheStartScreen) {
  PromoGame g;
  g.Serve(2);
  g.Start();
  EXPECT_EQ(g.Persister().StoredData().banners.size(), 2u);
  EXPECT_EQ(g.CachedPictures(), 3u);
  EXPECT_FALSE(g.Banner()->activeSelf());  // never on the first screen
  g.Go("play");
  EXPECT_FALSE(g.Banner()->activeSelf());  // it waits its two seconds
  g.Go("other");
  g.Frames(150);  // the two-second delay and the slide
  ASSERT_TRUE(g.Banner()->activeSelf());
  EXPECT_TRUE(g.Slot(0)->activeSelf());
  EXPECT_TRUE(g.Slot(1)->activeSelf());
  EXPECT_FALSE(g.Slot(2)->activeSelf());
  // Two of four slots, centred with equal gaps: -w/2 - g/2 and +w/2 + g/2.
  EXPECT_NEAR(g.Slot(0)->rect().anchoredPosition.x, -g.Slot(1)->rect().anchoredPosition.x, 0.01f);
  EXPECT_GT(g.Slot(1)->rect().anchoredPosition.x - g.Slot(0)->rect().anchoredPosition.x,
            90.0f);  // apart, not stacked
  g.Go("menu");
  g.Frames(150);
  EXPECT_FALSE(g.Banner()->activeSelf());  // the menu is not listed
}

TEST(CrossPromo, TheSameListAgainFetchesAndWritesNothingAndOneMoreGameIsANewVersion) {
  PromoGame g;
  g.Serve(2);
  g.Start();
  const auto written = fs::last_write_time(g.Data() / "crosspromo.txt");
  const size_t requests = g.Net().Requested().size();
  g.Persister().SetLastTimeLoadForTest(0);
  g.Go("play");
  EXPECT_EQ(g.Net().Requested().size(), requests + 1);  // the list only
  EXPECT_EQ(fs::last_write_time(g.Data() / "crosspromo.txt"), written);
  g.Serve(3);
  g.Persister().SetLastTimeLoadForTest(0);
  g.Go("other");
  EXPECT_EQ(g.Persister().StoredData().banners.size(), 3u);
  EXPECT_EQ(g.Net().RequestCount("https://promo.example/b2.png"), 1u);
  EXPECT_EQ(g.Net().RequestCount("https://promo.example/b0.png"),
            1u);  // cached pictures are not fetched again
}

TEST(CrossPromo, FailuresKeepTheStoredListAndThrottleAsTheyShould) {
  PromoGame g;
  g.Serve(2);
  g.Start();
  ASSERT_EQ(g.Persister().StoredData().banners.size(), 2u);
  struct Row {
    const char* what;
    platform::headless::ScriptedHttp::Answer answer;
    bool throttled;  // whether the next scene change waits for the interval
  };
  const std::vector<Row> rows = {
      {"no network", {0, "", engine::HttpFailure::Connection}, false},
      {"server error", {500, "oops"}, false},
      {"not JSON", {200, "{ banners: ["}, true},
      {"over the cap", {200, std::string(70 * 1024, ' ')}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    g.Net().Set(kList, row.answer);
    g.Persister().SetLastTimeLoadForTest(0);
    g.Go("play");
    EXPECT_EQ(g.Persister().StoredData().banners.size(), 2u);
    EXPECT_FALSE(g.Manager().IsDownloading());
    EXPECT_EQ(g.Persister().IsIntervalValid(3600), !row.throttled);
  }
  // A picture that fails (a bomb) ends the round: the new list is not accepted.
  g.Serve(3);
  g.Net().Set("https://promo.example/b2.png", {200, PngClaiming(65535)});
  g.Persister().SetLastTimeLoadForTest(0);
  g.Go("other");
  EXPECT_EQ(g.Persister().StoredData().banners.size(), 2u);
}

TEST(CrossPromo, PictureAddressesNeverNameAPathAndTheDecoderRefusesBombs) {
  for (const std::string& address :
       {std::string("https://promo.example/../../etc/passwd"), std::string("https://promo.example/a/b?raw=1"),
        "https://promo.example/" + std::string(5000, 'x') + ".png",
        std::string("https://promo.example/%2e%2e/")}) {
    const std::string name = vantrel::PromoPictureFileName(address);
    EXPECT_EQ(name.size(), 20u);
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.find(".."), std::string::npos);
  }
  std::string error;
  EXPECT_FALSE(engine::DecodePng(PngClaiming(65535), error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(engine::DecodePng(PngClaiming(1025), error));
  EXPECT_FALSE(engine::DecodePng("not a picture at all", error));
  const auto ok = engine::DecodePng(Png(9, 64), error);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(ok->width, 64u);
  EXPECT_EQ(ok->pixels[0], 9);
}

TEST(CrossPromo, TheCacheServesARestartWithoutNetwork) {
  PromoGame g;
  g.Serve(2);
  g.Start();
  g.Stop();
  g.Net().Clear();  // no network at all now
  g.Start();
  g.Go("play");
  g.Go("other");
  g.Frames(150);
  EXPECT_EQ(g.Persister().StoredData().banners.size(), 2u);
  EXPECT_TRUE(g.Banner()->activeSelf());
  EXPECT_TRUE(g.Slot(1)->activeSelf());
}

TEST(BannerCrossPromo, TheStripShowsTheNextGameInEachUnlistedSceneAndHidesInListedOnes) {
  const std::string strip = "https://promo.example/strip.json";
  PromoGame g(kList, strip);
  g.Serve(3);
  g.Net().Set(strip,
              {200, R"({"banners":[{"img":"https://promo.example/s0.png","url":"https://store.example/a"},)"
                    R"({"img":"https://promo.example/s1.png","url":"https://store.example/b"}]})"});
  g.Net().Set("https://promo.example/s0.png", {200, Png(10)});
  g.Net().Set("https://promo.example/s1.png", {200, Png(90)});
  engine::LogCapture log;
  g.Start();
  ASSERT_EQ(g.Strip().Persister()->StoredData().banners.size(), 2u);
  EXPECT_FALSE(g.StripView()->activeSelf());  // not on the start screen
  g.Go("other");                              // listed: hidden
  EXPECT_FALSE(g.StripView()->activeSelf());
  g.Go("play");
  EXPECT_TRUE(g.StripView()->activeSelf());
  const int shown = g.StripView()->GetBehaviour<vantrel::BannerCrossPromoView>()->IndexImage();
  g.Go("menu");
  EXPECT_TRUE(g.StripView()->activeSelf());
  EXPECT_NE(g.StripView()->GetBehaviour<vantrel::BannerCrossPromoView>()->IndexImage(),
            shown);  // the next game
  // The same list again (no picture fetched) logs that nothing changed.
  g.Strip().Persister()->SetLastTimeLoadForTest(0);
  g.Go("play");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "<color=blue>banner cross promo : same version</color>"));
  EXPECT_EQ(g.Net().RequestCount("https://promo.example/s0.png"), 1u);
}

}  // namespace
