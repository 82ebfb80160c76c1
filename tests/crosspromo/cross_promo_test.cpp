// The cross-promotion system in a small game of its own (a menu, two play scenes), on the headless
// network: the list and pictures arrive across frames, an unchanged list fetches and writes nothing,
// one more game is a new version, failures keep what was shown, outside addresses can never name a
// cache path, a decompression bomb is refused, and the cache serves a restart without network.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "crosspromo/cross_promo_manager.h"
#include "crosspromo/cross_promo_views.h"
#include "crosspromo/promo_persister.h"
#include "crosspromo/promo_pictures.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/png_codec.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"

namespace {

namespace fs = std::filesystem;
using vantrel::CrossPromoManager;
using vantrel::CrossPromoPersister;

const std::string kList = "https://promo.example/list.json";

std::string Png(uint8_t red, uint32_t side = 32) {
  engine::RgbaImage image;
  image.width = image.height = side;
  image.pixels.assign(static_cast<size_t>(side) * side * 4, 255);
  for (size_t i = 0; i < image.pixels.size(); i += 4) image.pixels[i] = red;
  return engine::EncodePng(image);
}

// A small PNG whose header claims `side` x `side`: what a bomb looks like before decoding.
std::string PngClaiming(uint32_t side) {
  std::string png = Png(1, 4);
  auto put = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k)
      png[at + static_cast<size_t>(k)] = static_cast<char>((v >> (24 - 8 * k)) & 0xFF);
  };
  put(16, side);
  put(20, side);
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  put(29, static_cast<uint32_t>(crc));
  return png;
}

std::string ListJson(int banners, int popups = 1) {
  std::string b, p;
  for (int i = 0; i < banners; ++i)
    b += std::string(i ? "," : "") + R"({"img":"https://promo.example/b)" + std::to_string(i) +
         R"(.png","url":"https://store.example/game)" + std::to_string(i) + R"("})";
  for (int i = 0; i < popups; ++i)
    p += std::string(i ? "," : "") + R"({"img":"https://promo.example/p)" + std::to_string(i) +
         R"(.png","url":"market://details?id=game)" + std::to_string(i) + R"("})";
  return R"({"banners":[)" + b + R"(],"popups":[)" + p + "]}";
}

class PromoGame {
 public:
  PromoGame()
      : m_root(fs::temp_directory_path() / ("quenfold_promo_" + std::to_string(getpid()) + "_" + Name())) {
    fs::remove_all(m_root);
    engine::Log::SetPrintInfo(false);
    quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
    Content("build.json", R"({ "scenes": ["menu", "play", "other"] })");
    Content("prefabs/engine.json", R"({ "root": { "name": "VantrelEngine", "behaviours": [
      { "type": "VantrelEngine", "m_systemTemplates": ["prefabs/systems/persisters", "prefabs/systems/promo"] },
      { "type": "CanvasScaler", "referenceResolution": [640, 1136], "matchMode": "Expand" } ] } })");
    Content("prefabs/systems/persisters.json", R"({ "root": { "name": "GamePersisters",
      "behaviours": [ { "type": "GamePersisters" } ],
      "children": [ { "name": "Promo", "behaviours": [ { "type": "CrossPromoPersister" } ] } ] } })");
    std::string slots, slotRefs;
    for (int i = 0; i < 4; ++i) {
      const std::string n = "Slot" + std::to_string(i);
      slots += std::string(i ? "," : "") + R"({ "name": ")" + n + R"(", "rect": { "size": [90, 90] },
        "behaviours": [ { "type": "Image" }, { "type": "BannerIcon", "m_image": "@Banner/)" +
               n + R"(:Image" } ] })";
      slotRefs += std::string(i ? "," : "") + R"("@Banner/)" + n + R"(:BannerIcon")";
    }
    Content("prefabs/systems/promo.json",
            R"({ "root": { "name": "CrossPromo", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] },
      "behaviours": [ { "type": "CrossPromoManager", "m_isActive": true, "m_jsonUrlAndroid": ")" +
                kList + R"(",
        "m_loadJsonInterval": 3600, "m_banner": "@Banner:CrossPromoBanner", "m_popup": "@Popup:CrossPromoPopup",
        "m_indexSceneBanner": [1, 2], "m_indexScenePopup": [2] } ],
      "children": [
        { "name": "Banner", "rect": { "size": [0, 100] }, "behaviours": [ { "type": "Image" },
          { "type": "CrossPromoBanner", "m_position": 1, "m_icons": [ )" +
                slotRefs + R"( ] } ], "children": [ )" + slots + R"( ] },
        { "name": "Popup", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] }, "behaviours": [ { "type": "AlphaGroup" }, { "type": "CrossPromoPopup", "m_icon": "@Popup/Icon:PopupIcon" } ],
          "children": [ { "name": "Icon", "rect": { "size": [300, 300] }, "behaviours": [ { "type": "Image" },
            { "type": "PopupIcon", "m_image": "@Popup/Icon:Image" } ] } ] } ] } })");
    for (const char* scene : {"menu", "play", "other"})
      Content(std::string("scenes/") + scene + ".json",
              R"({ "nodes": [ { "prefab": "prefabs/engine" }, { "name": "Canvas" } ] })");
    m_backend.clock.SetDelta(1.0f / 60.0f);
  }
  ~PromoGame() {
    m_app.reset();
    fs::remove_all(m_root);
  }

  static std::string Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
  void Content(const std::string& file, const std::string& text) {
    fs::create_directories((m_root / "content" / file).parent_path());
    std::ofstream(m_root / "content" / file) << text;
  }
  platform::headless::ScriptedHttp& Net() { return m_backend.http; }
  void Serve(int banners, int popups = 1) {
    Net().Set(kList, {200, ListJson(banners, popups)});
    for (int i = 0; i < 6; ++i) {
      Net().Set("https://promo.example/b" + std::to_string(i) + ".png",
                {200, Png(static_cast<uint8_t>(40 * i))});
      Net().Set("https://promo.example/p" + std::to_string(i) + ".png", {200, Png(200)});
    }
  }
  void Start() {
    engine::AppConfig config;
    config.contentDir = (m_root / "content").string();
    config.dataDir = (m_root / "data").string();
    m_app = std::make_unique<engine::App>(config, m_backend.Backends());
    ASSERT_TRUE(m_app->scenes().LoadSceneNow("menu"));
    Frames(10);
  }
  void Stop() { m_app.reset(); }
  void Go(const std::string& scene) {
    m_app->scenes().LoadScene(scene);
    Frames(10);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_app->RunFrame();
  }
  CrossPromoManager& Manager() {
    return *m_app->world()
                .FindRoot("VantrelEngine")
                ->FindPath("CrossPromo")
                ->GetBehaviour<CrossPromoManager>();
  }
  CrossPromoPersister& Persister() { return *Manager().Persister(); }
  engine::Node* Banner() { return m_app->world().FindRoot("VantrelEngine")->FindPath("CrossPromo/Banner"); }
  engine::Node* Slot(int i) { return Banner()->FindChild("Slot" + std::to_string(i)); }
  fs::path Data() const { return m_root / "data"; }
  size_t CachedPictures() const {
    size_t n = 0;
    if (fs::exists(Data() / "crosspromo"))
      for (const auto& e : fs::directory_iterator(Data() / "crosspromo")) n += e.path().extension() == ".png";
    return n;
  }

 private:
  fs::path m_root;
  platform::headless::HeadlessBackend m_backend;
  std::unique_ptr<engine::App> m_app;
};

TEST(CrossPromo, AGoodListArrivesWithItsPicturesAndShowsOnlyInListedScenesAfterTheStartScreen) {
  PromoGame g;
  g.Serve(2);
  g.Start();
  EXPECT_EQ(g.Persister().StoredData().banners.size(), 2u);
  EXPECT_EQ(g.CachedPictures(), 3u);
  EXPECT_FALSE(g.Banner()->activeSelf());  // never on the first screen
  g.Go("play");
  EXPECT_FALSE(g.Banner()->activeSelf());  // the first notice only ends the start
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

}  // namespace
