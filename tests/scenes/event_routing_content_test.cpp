// The routing index may only change which components are asked, never what happens. On the real bath
// and both playgrounds, the same random play (events sent from random objects with the content's own ids,
// taps and drags over the objects) is run twice: once through the index and once asking every
// component for every event, the components' own sends included. Everything a child could notice
// must be the same: every event sent, every node's state and place, every behaviour's fields, every
// saved record, every sound and every log line.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "content_texts.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "foundation/random_seed_scope.h"
#include "platform/headless/headless_backend.h"
#include "pretend/components/links.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"
#include "pretend/core/ptd_game_controller.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/receiver_filter_collector.h"
#include "scene_state_text.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;
namespace pt = vantrel::pretend;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kRounds = 30;
constexpr int kEventsPerRound = 6;

// Hears every event the router delivers anywhere in the scene, in delivery order.
class RoutingSpy : public pt::PtdComponentActive {
  QF_BEHAVIOUR(RoutingSpy)

 public:
  bool ReactsWhileInactive() const override { return true; }
  bool ReceivesEveryEvent() const override { return true; }
  bool ReactToEvent(const pt::BaseSenderEv& ev, pt::EventScope) override {
    seen.push_back(ev.m_senderId + "/" + ev.m_eventId);
    return false;
  }
  std::vector<std::string> seen;
};

// A scratch copy of the content folder whose `scene` carries a spy object as the first child of its
// main screen ("Canvas/Main"), so the controller registers it with the scene's own objects.
void CopyContentWithSpy(const std::string& scene, const fs::path& where) {
  fs::create_directories(where);
  fs::copy(QUENFOLD_CONTENT_DIR, where, fs::copy_options::recursive);
  const fs::path file = where / "scenes" / (scene + ".json");
  std::string body;
  {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    body = text.str();
  }
  std::smatch main;
  ASSERT_TRUE(std::regex_search(body, main, std::regex(R"re("name"\s*:\s*"Main")re"))) << scene;
  const size_t children = body.find("\"children\"", static_cast<size_t>(main.position(0)));
  ASSERT_NE(children, std::string::npos) << scene;
  const size_t open = body.find('[', children);
  ASSERT_NE(open, std::string::npos) << scene;
  body.insert(
      open + 1,
      R"({ "name": "RoutingSpy", "behaviours": [ { "type": "PtdObject" }, { "type": "RoutingSpy" } ] }, )");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << body;
}

pt::PtdGameController* FindController(engine::World& world) {
  for (const auto& root : world.roots())
    if (auto* c = root->GetBehaviourInChildren<pt::PtdGameController>(true)) return c;
  return nullptr;
}

struct Play {
  std::vector<std::string> rounds;  // what could be seen after each round, one text per round
  size_t eventsSent = 0;            // by the test itself
  size_t eventsSeen = 0;            // by the spy: the test's and the components' own
  int roundsPlayed = 0;             // before the end, or before the scene was left
};

// One random play of `scene` over `content`; `throughIndex` chooses how every event is routed.
Play PlayScene(const fs::path& content, const std::string& scene, uint32_t seed, bool throughIndex) {
  const fs::path data = content.parent_path() / (throughIndex ? "data_index" : "data_all");
  std::error_code ec;
  fs::remove_all(data, ec);
  Play play;
  {
    // The components' own random draws, and the play's, are the same in both runs.
    vantrel::ScopedRandomSeed seeds(seed);
    std::mt19937 rng(seed);
    engine::LogCapture log;
    platform::headless::HeadlessBackend backend;
    backend.clock.SetDelta(kDt);
    engine::AppConfig config;
    config.contentDir = content.string();
    config.dataDir = data.string();
    auto app = std::make_unique<engine::App>(config, backend.Backends());
    if (!app->scenes().LoadSceneNow(scene)) {
      for (const engine::LogLine& line : log.Lines()) ADD_FAILURE() << line.text;
      return play;
    }
    pt::PtdGameController* controller = FindController(app->world());
    if (!controller || !controller->m_mainScreen) {
      ADD_FAILURE() << scene << " has no game controller with a main screen";
      return play;
    }
    engine::Node* spyNode = controller->m_mainScreen->FindChild("RoutingSpy");
    RoutingSpy* spy = spyNode ? spyNode->GetBehaviour<RoutingSpy>() : nullptr;
    if (!spy || !controller->GetObjectById("RoutingSpy")) {
      ADD_FAILURE() << "the spy is not among " << scene << "'s objects";
      return play;
    }
    // From here on (the scene's start has already sent its events, through the index both times).
    if (!throughIndex) controller->RouteWithoutIndex();

    // Ids the content listens for or sends, in other letter cases too, and one nobody knows; fingers
    // on any object. But neither the ids that leave the scene nor the objects that leave when
    // touched, so the play stays in it.
    std::set<std::string, std::less<>> leaving;
    std::vector<pt::PtdObject*> touchable;
    std::vector<const pt::BaseReceiverEv*> filters;
    for (pt::PtdObject* obj : controller->Objects()) {
      const auto navigators = obj->node()->GetBehavioursInChildren<pt::PtdNavigatorScene>(true);
      if (navigators.empty()) touchable.push_back(obj);
      for (auto* nav : navigators) {
        filters.clear();
        pt::ReceiverFilterCollector::Collect(*nav, filters);
        for (const auto* f : filters) leaving.insert(f->m_eventId);
      }
    }
    std::vector<std::string> ids;
    for (const std::string& id : AuthoredTexts(scene, "m_eventId"))
      if (!leaving.count(id)) ids.push_back(id);
    ids.push_back("ev_nobody_listens");
    std::vector<std::string> senders = AuthoredTexts(scene, "m_senderId");
    senders.push_back("");
    const std::vector<pt::PtdObject*> objects = controller->Objects();
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    auto touch = [&] { return touchable[pick(touchable.size())]->node()->rect().WorldPosition(); };

    const std::string screenId = controller->m_screenId;
    for (int round = 0; round < kRounds; ++round) {
      for (int e = 0; e < kEventsPerRound; ++e) {
        std::string id = ids[pick(ids.size())];
        if (pick(4) == 0)
          std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::toupper(c); });
        pt::PtdObject* from = objects[pick(objects.size())];
        controller->BroadcastEvent(from, pt::BaseSenderEv(senders[pick(senders.size())], id));
        ++play.eventsSent;
      }
      // A finger on a random object: a tap, or a drag onto another object.
      const long at = backend.input.NextFrame();
      if (pick(2) == 0)
        backend.input.Tap(at, touch());
      else
        backend.input.Drag(at, {touch(), touch()}, 8);
      while (!backend.input.Done()) app->RunFrame();
      app->RunFrame();

      std::string seen = "round " + std::to_string(round) + "\n";
      pt::PtdGameController* now = FindController(app->world());
      if (!now || now != controller || now->m_screenId != screenId) {
        play.rounds.push_back(seen + "left the scene");
        break;
      }
      ++play.roundsPlayed;
      for (const std::string& ev : spy->seen) seen += "event " + ev + "\n";
      play.eventsSeen += spy->seen.size();
      spy->seen.clear();
      seen += SceneStateText(app->world());
      for (const auto& sound : backend.audio.PlayLog()) seen += "sound " + sound.clipPath + "\n";
      for (const engine::LogLine& line : log.Lines()) seen += "log " + line.text + "\n";
      log.Clear();
      play.rounds.push_back(std::move(seen));
    }
    app.reset();
  }
  fs::remove_all(data, ec);
  return play;
}

class EventRoutingOnContent : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() {
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    quenfold::RegisterGameTypes(registry);
    registry.Register<RoutingSpy>();
  }
};

TEST_P(EventRoutingOnContent, RandomPlayIsTheSameThroughTheIndexAsAskingEveryComponent) {
  const std::string scene = GetParam();
  const fs::path scratch =
      fs::temp_directory_path() / ("quenfold_routing_" + std::to_string(getpid()) + "_" + scene);
  std::error_code ec;
  fs::remove_all(scratch, ec);
  CopyContentWithSpy(scene, scratch / "content");
  if (HasFatalFailure()) return;
  for (uint32_t seed : {11u, 23u, 47u}) {
    SCOPED_TRACE(scene + " seed " + std::to_string(seed));
    const Play indexed = PlayScene(scratch / "content", scene, seed, true);
    const Play everyone = PlayScene(scratch / "content", scene, seed, false);
    // Compared round by round; the texts are long, so a failure shows only where they part.
    for (size_t r = 0; r < std::max(indexed.rounds.size(), everyone.rounds.size()); ++r) {
      const std::string a = r < indexed.rounds.size() ? indexed.rounds[r] : "";
      const std::string b = r < everyone.rounds.size() ? everyone.rounds[r] : "";
      ASSERT_TRUE(a == b) << "round " << r << ", "
                          << FirstDifference(a, b, "through the index", "asking everyone");
    }
    // The play stayed in the scene and reached the components: they sent events of their own.
    EXPECT_EQ(indexed.roundsPlayed, kRounds);
    EXPECT_GT(indexed.eventsSeen, indexed.eventsSent) << "no component answered any event";
  }
  fs::remove_all(scratch, ec);
}

INSTANTIATE_TEST_SUITE_P(RealContent, EventRoutingOnContent,
                         ::testing::Values("bath", "playground", "playground_logic"));

}  // namespace
}  // namespace scenetest
