// Ways out of a scene: the home button's navigator, tapped or pressed by the back key, leaves through
// the game controller with the scene saved and its sound still playing; a navigator without a scene
// only rings. The url button pulses and opens only web and store addresses.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/engine_types.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "platform/headless/headless_backend.h"
#include "pretend/components/effect_types.h"
#include "pretend/components/links.h"
#include "pretend/components/ptd_scene_app.h"

namespace ptdtest {
#include "support/link_gates.h"

namespace {

using vantrel::pretend::UrlButton;

constexpr engine::Vec2 kHome{-250, 480};

// The home button: its tap sends ("home", "ev_home"), which its navigator turns into a trip to
// `scene` with the pick sound. A saveable toy stands in the middle.
std::string HomeScene(const std::string& scene) {
  return NodeJson("ButtonHome", kHome, {90, 90},
                  R"({ "type": "Image" }, { "type": "PtdObject" },
                     { "type": "PtdTappable", "m_startIdx": -1, "m_tapData": [ )" +
                      Ev("home", "ev_home") + R"( ] },
                     { "type": "PtdNavigatorScene", "m_navSceneEvs": [
                       { "m_type": "Internal", "m_eventId": "ev_home", "m_sceneId": ")" +
                      scene + R"(", "m_sfxs": [ { "m_sfxName": "pick" } ] } ] })") +
         ", " +
         NodeJson("Toy", {0, 0}, {80, 80},
                  R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true })");
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PtdNavigatorSceneScene, TheHomeButtonLeavesThroughTheGameControllerWithTheSceneSaved) {
  struct Row {
    const char* how;
    bool backKey;
  };
  for (const Row& row : {Row{"tapped", false}, Row{"back key", true}}) {
    SCOPED_TRACE(row.how);
    PtdSceneApp t;
    t.PlayScene(HomeScene("other"));
    t.Start();
    t.Obj("Toy")->rect().anchoredPosition = {123.6f, -45.2f};
    EXPECT_EQ(ReadText(ScratchPath("data") / "ptddata.txt").find(R"("Toy")"),
              std::string::npos);  // not saved yet
    if (row.backKey)
      t.input().Press(t.Next(), engine::Key::Back);
    else
      t.input().Tap(t.Next(), kCentre + kHome);
    t.RunInput(2);

    EXPECT_EQ(t.Obj("Toy"), nullptr);  // in the other scene now
    EXPECT_EQ(t.Controller()->m_screenId, "other");
    const std::string saved = ReadText(ScratchPath("data") / "ptddata.txt");
    EXPECT_NE(saved.find(R"("id":"Toy","kv":[{"k":"x","v":"123"},{"k":"y","v":"-45"})"), std::string::npos)
        << saved;
    t.Frames(2);
    EXPECT_EQ(t.Plays("pick"), 1u);  // the sound went on across the change

    t.Controller()->ToScene("play");
    t.Frames(2);
    ASSERT_NE(t.Obj("Toy"), nullptr);
    EXPECT_EQ(t.Obj("Toy")->rect().anchoredPosition, (engine::Vec2{123, -45}));
  }
}

TEST(PtdNavigatorSceneScene, AReactionWithoutASceneOnlyPlaysItsSound) {
  engine::LogCapture log;
  PtdSceneApp t;
  t.PlayScene(HomeScene(""));
  t.Start();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "names no scene"));
  t.input().Tap(t.Next(), kCentre + kHome);
  t.RunInput(3);
  EXPECT_NE(t.Obj("Toy"), nullptr);
  EXPECT_EQ(t.Controller()->m_screenId, "play");
  EXPECT_EQ(t.Plays("pick"), 1u);
}

// --- the url button ---------------------------------------------------------------------------------

TEST(UrlButton, OnlyWebAndStoreAddressesMayBeOpened) {
  struct Row {
    const char* url;
    bool allowed;
  };
  const std::vector<Row> rows = {
      {"https://example.org/more-games", true},
      {"http://example.org", true},
      {"market://details?id=org.example.game", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"https://", false},
      {"", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"mailto:parent@example.org", false},
      {"https://example.org/a b", false},
      {" https://example.org", false},
      {"https://example.org/\n", false},
  };
  for (const Row& row : rows) EXPECT_EQ(UrlButton::IsAllowedLink(row.url), row.allowed) << row.url;
}

// One scene holding a url button at the canvas centre, on the headless backend.
class UrlButtonApp {
 public:
  explicit UrlButtonApp(const std::string& link)
      : m_content(ScratchPath("urlcontent")), m_data(ScratchPath("urldata")) {
    std::error_code ec;
    fs::remove_all(m_content, ec);
    fs::remove_all(m_data, ec);
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    engine::RegisterEngineTypes(r);
    vantrel::pretend::RegisterPretendEffectTypes(r);
    WriteFile(m_content / "build.json", R"({ "scenes": ["links"] })");
    WriteFile(m_content / "scenes/links.json",
              R"({ "nodes": [ { "name": "Canvas",
                   "behaviours": [ { "type": "CanvasScaler", "referenceResolution": [640, 1136], "matchMode": "Expand" } ],
                   "children": [ )" +
                  NodeJson("More", {0, 0}, {120, 120},
                           R"({ "type": "Image" }, { "type": "UrlButton", "LinkAndroid": ")" + link +
                               R"(", "LinkIOS": "https://example.org/ios" })") +
                  " ] } ] }");
    m_backend.clock.SetDelta(kDt);
    engine::AppConfig config;
    config.contentDir = m_content.string();
    config.dataDir = m_data.string();
    m_app = std::make_unique<engine::App>(config, m_backend.Backends());
    m_app->SetLinkGate(&m_gate);
    EXPECT_TRUE(m_app->scenes().LoadSceneNow("links"));
    m_app->RunFrame();
  }
  ~UrlButtonApp() {
    m_app.reset();
    std::error_code ec;
    fs::remove_all(m_content, ec);
    fs::remove_all(m_data, ec);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_app->RunFrame();
  }
  void Tap() {
    m_backend.input.Tap(m_backend.input.NextFrame(), kCentre);
    while (!m_backend.input.Done()) m_app->RunFrame();
  }
  engine::Node* Button() { return m_app->world().FindPath("Canvas/More"); }
  const std::vector<std::string>& Opened() const { return m_backend.links.Opened(); }
  testsupport::TestLinkGate& Gate() { return m_gate; }

 private:
  testsupport::TestLinkGate m_gate;
  fs::path m_content;
  fs::path m_data;
  platform::headless::HeadlessBackend m_backend;
  std::unique_ptr<engine::App> m_app;
};

TEST(UrlButton, ATapOpensItsWebAddressAndRefusesAnythingElse) {
  struct Row {
    const char* link;
    bool opens;
  };
  for (const Row& row :
       {Row{"https://example.org/more-games", true}, Row{"market://details?id=org.example", true},
        Row{"javascript:alert(1)", false}, Row{"file:///sdcard/secret.txt", false}}) {
    SCOPED_TRACE(row.link);
    engine::LogCapture log;
    UrlButtonApp t(row.link);
    t.Tap();
    // Nothing leaves the game before a grown-up has passed the gate.
    EXPECT_TRUE(t.Opened().empty());
    EXPECT_EQ(t.Gate().Asked(), row.opens ? 1 : 0);
    t.Gate().Pass();
    if (row.opens) {
      EXPECT_EQ(t.Opened(), (std::vector<std::string>{row.link}));
    } else {
      EXPECT_TRUE(t.Opened().empty());
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused the link"));
    }
  }
}

TEST(UrlButton, ItPulsesBetweenItsOwnSizeAndATenthMoreOneSecondEachWay) {
  UrlButtonApp t("https://example.org");
  engine::Node* button = t.Button();
  ASSERT_NE(button->GetBehaviour<UrlButton>()->Tweener(), nullptr);
  // About k / 64 s into the pulse after k frames (within a frame: the tolerances allow one frame's
  // change at each checked moment).
  float lowest = 2.0f, highest = 0.0f;
  for (int k = 2; k <= 192; ++k) {
    t.Frames(1);
    const float s = button->rect().localScale.x;
    lowest = std::min(lowest, s);
    highest = std::max(highest, s);
    EXPECT_EQ(button->rect().localScale.y, s);
    if (k == 64 || k == 192) {
      EXPECT_NEAR(s, 1.1f, 1e-3f) << k;
    } else if (k == 128) {
      EXPECT_NEAR(s, 1.0f, 1e-3f) << k;
    } else if (k == 32) {
      EXPECT_NEAR(s, 1.075f, 3e-3f) << k;  // eased out: three quarters of the way at half time
    }
  }
  EXPECT_NEAR(lowest, 1.0f, 1e-2f);
  EXPECT_NEAR(highest, 1.1f, 1e-4f);
  EXPECT_GE(lowest, 1.0f - 1e-5f);
  EXPECT_LE(highest, 1.1f + 1e-5f);
}

}  // namespace
}  // namespace ptdtest
