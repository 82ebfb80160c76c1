/*
 * Writes a complete content folder into the temp directory, runs an engine application over the
 * headless backend against it, and gives tests access to the live promotion objects. The
 * constructor only prepares files; Serve fills the scripted network, and Start builds the
 * application and loads the menu. Accessors that look into the world therefore need Start first.
 * ListJson and Serve have to agree on picture addresses, because the list names them and the
 * scripted network answers by address. Stop followed by Start plays a second session over the same
 * data folder.
 */
#pragma once
// A small game of its own for the cross-promotion tests (a menu and two play scenes, the promotion
// system configured for a list address), with pictures and lists made on the fly.

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "crosspromo/banner_cross_promo.h"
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

namespace promotest {

namespace fs = std::filesystem;
using vantrel::CrossPromoManager;
using vantrel::CrossPromoPersister;

inline const std::string kList = "https://promo.example/list.json";

// Sets all bytes to 255 and then replaces the first of every four, so Png(200) is an opaque flat
// picture of 200, 255, 255. Different `red` values let a test tell pictures apart.
inline std::string Png(uint8_t red, uint32_t side = 32) {
  engine::RgbaImage image;
  image.width = image.height = side;
  image.pixels.assign(static_cast<size_t>(side) * side * 4, 255);
  for (size_t i = 0; i < image.pixels.size(); i += 4) image.pixels[i] = red;
  return engine::EncodePng(image);
}

// A small PNG whose header claims `side` x `side`: what a bomb looks like before decoding.
inline std::string PngClaiming(uint32_t side) {
  // Starts from a real 4 x 4 picture, so the file stays tiny whatever size its header claims.
  std::string png = Png(1, 4);
  // Writes big-endian, as PNG stores its numbers: 70000 becomes the bytes 00 01 11 70.
  auto put = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k)
      png[at + static_cast<size_t>(k)] = static_cast<char>((v >> (24 - 8 * k)) & 0xFF);
  };
  // Width sits at byte 16 and height at 20, after the 8-byte signature and the header chunk's
  // length and type.
  put(16, side);
  put(20, side);
  // The chunk checksum covers the 4 type bytes and 13 data bytes, 17 from offset 12. Left stale,
  // it could get the picture refused for a bad checksum instead of its size.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  put(29, static_cast<uint32_t>(crc));
  return png;
}

// ListJson(2) lists b0.png and b1.png; a count of 0 gives an empty array. `host` changes the
// picture addresses, while the links to open stay the same.
inline std::string ListJson(int banners, int popups = 1, const std::string& host = "https://promo.example") {
  std::string b, p;
  for (int i = 0; i < banners; ++i)
    b += std::string(i ? "," : "") + R"({"img":")" + host + R"(/b)" + std::to_string(i) +
         R"(.png","url":"https://store.example/game)" + std::to_string(i) + R"("})";
  for (int i = 0; i < popups; ++i)
    p += std::string(i ? "," : "") + R"({"img":")" + host + R"(/p)" + std::to_string(i) +
         R"(.png","url":"market://details?id=game)" + std::to_string(i) + R"("})";
  return R"({"banners":[)" + b + R"(],"popups":[)" + p + "]}";
}

// The folder name combines process id and test name, so two objects alive in one test would share
// a folder and the second would wipe the first's.
class PromoGame {
 public:
  // Needs a running test, because Name() reads the current one. A non-empty `stripList` also
  // switches the strip on. Serve answers at kList, so a test passing another `listUrl` has to
  // script that address itself.
  explicit PromoGame(std::string listUrl = kList, const std::string& stripList = "")
      : m_listUrl(std::move(listUrl)),
        m_root(fs::temp_directory_path() / ("quenfold_promo_" + std::to_string(getpid()) + "_" + Name())) {
    // Clears leftovers of an earlier run, whose saved data or cached pictures would otherwise
    // count in this one.
    fs::remove_all(m_root);
    engine::Log::SetPrintInfo(false);
    quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
    Content("build.json", R"({ "scenes": ["menu", "play", "other"] })");
    // The template paths match the files written below, and the node name VantrelEngine is what
    // the accessors search for.
    Content("prefabs/engine.json", R"({ "root": { "name": "VantrelEngine", "behaviours": [
      { "type": "VantrelEngine", "m_systemTemplates": ["prefabs/systems/persisters", "prefabs/systems/promo",
                                                       "prefabs/systems/strip"] },
      { "type": "CanvasScaler", "referenceResolution": [640, 1136], "matchMode": "Expand" } ] } })");
    Content("prefabs/systems/persisters.json", R"({ "root": { "name": "GamePersisters",
      "behaviours": [ { "type": "GamePersisters" } ],
      "children": [ { "name": "Promo", "behaviours": [ { "type": "CrossPromoPersister" } ] },
                    { "name": "Strip", "behaviours": [ { "type": "BannerCrossPromoPersister" } ] } ] } })");
    // The one-game strip, off unless a test switches it on (m_isActive) and points it at a list.
    Content("prefabs/systems/strip.json",
            R"({ "root": { "name": "Strip", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] },
      "behaviours": [ { "type": "BannerCrossPromoManager", "m_isActive": )" +
                std::string(stripList.empty() ? "false" : "true") + R"(, "m_jsonUrlAndroid": ")" + stripList +
                R"(", "m_bannerView": "@View:BannerCrossPromoView",
        "m_hideIndexSceneBanner": [2] } ],
      "children": [ { "name": "View", "rect": { "size": [300, 100] }, "behaviours": [
        { "type": "BannerCrossPromoView", "m_icon": "@View/Icon:BannerCrossPromoIcon" } ],
        "children": [ { "name": "Icon", "rect": { "size": [90, 90] }, "behaviours": [ { "type": "Image" },
          { "type": "BannerCrossPromoIcon", "m_image": "@View/Icon:Image" } ] } ] } ] } })");
    // Nodes and references are built side by side because they must match by name: for i = 1, node
    // Slot1 and reference @Banner/Slot1:BannerIcon.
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
                m_listUrl + R"(",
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
    // With a fixed step, Frames(60) is one second of game time however fast the test runs.
    m_backend.clock.SetDelta(1.0f / 60.0f);
  }
  // The application goes first, so its shutdown still finds the folder in place.
  ~PromoGame() {
    m_app.reset();
    fs::remove_all(m_root);
  }

  static std::string Name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
  // Replaces an existing file, so a test can swap one of the constructor's files before Start.
  void Content(const std::string& file, const std::string& text) {
    fs::create_directories((m_root / "content" / file).parent_path());
    std::ofstream(m_root / "content" / file) << text;
  }
  platform::headless::ScriptedHttp& Net() { return m_backend.http; }
  // Pictures 0 to 5 are served whatever the counts say; entries beyond that need their own
  // replies. Banner i has red 40 * i, from 0 to 200, and popups share 200.
  void Serve(int banners, int popups = 1) {
    Net().Set(kList, {200, ListJson(banners, popups)});
    for (int i = 0; i < 6; ++i) {
      Net().Set("https://promo.example/b" + std::to_string(i) + ".png",
                {200, Png(static_cast<uint8_t>(40 * i))});
      Net().Set("https://promo.example/p" + std::to_string(i) + ".png", {200, Png(200)});
    }
  }
  // The network is chosen here, so UseNetwork has to come before. Call Stop before a second Start,
  // or the new application is built while the old one still exists.
  void Start() {
    engine::AppConfig config;
    config.contentDir = (m_root / "content").string();
    config.dataDir = (m_root / "data").string();
    engine::Backends backends = m_backend.Backends();
    if (m_network) backends.http = m_network;
    m_app = std::make_unique<engine::App>(config, backends);
    ASSERT_TRUE(m_app->scenes().LoadSceneNow("menu"));
    Frames(10);
  }
  void Stop() { m_app.reset(); }
  std::string Scene() const { return m_app->scenes().activeScene(); }
  // Requests go to `client` (a real one) instead of the scripted network.
  void UseNetwork(engine::HttpClient* client) { m_network = client; }
  void Go(const std::string& scene) {
    m_app->scenes().LoadScene(scene);
    Frames(10);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_app->RunFrame();
  }
  // Looked up on each call and dereferenced unchecked; the reference is good until Stop.
  CrossPromoManager& Manager() {
    return *m_app->world()
                .FindRoot("VantrelEngine")
                ->FindPath("CrossPromo")
                ->GetBehaviour<CrossPromoManager>();
  }
  CrossPromoPersister& Persister() { return *Manager().Persister(); }
  vantrel::BannerCrossPromoManager& Strip() {
    return *m_app->world()
                .FindRoot("VantrelEngine")
                ->FindPath("Strip")
                ->GetBehaviour<vantrel::BannerCrossPromoManager>();
  }
  engine::Node* StripView() { return m_app->world().FindRoot("VantrelEngine")->FindPath("Strip/View"); }
  engine::Node* Banner() { return m_app->world().FindRoot("VantrelEngine")->FindPath("CrossPromo/Banner"); }
  // The constructor builds slots 0 to 3.
  engine::Node* Slot(int i) { return Banner()->FindChild("Slot" + std::to_string(i)); }
  fs::path Data() const { return m_root / "data"; }
  // Counts .png files directly in the cache folder. The existence check matters before the first
  // download, since iterating a folder that is not there throws.
  size_t CachedPictures() const {
    size_t n = 0;
    if (fs::exists(Data() / "crosspromo"))
      for (const auto& e : fs::directory_iterator(Data() / "crosspromo")) n += e.path().extension() == ".png";
    return n;
  }

 private:
  std::string m_listUrl;
  fs::path m_root;
  // Not owned: null means the scripted network, and a client set here must outlive the
  // application.
  engine::HttpClient* m_network = nullptr;
  // Declared before m_app so that it is destroyed after the application using it.
  platform::headless::HeadlessBackend m_backend;
  std::unique_ptr<engine::App> m_app;
};

}  // namespace promotest
