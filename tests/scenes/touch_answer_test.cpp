// Every object a child can touch in every scene of the build order answers within 100 ms: a short
// tap on it, through the real pointer dispatch, starts something visible (a move, a colour or a
// picture change of it or below it, anything new on screen) or audible (a sound) within six frames.
// Each object is touched in a freshly loaded scene, so no answer depends on what was touched before.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/app.h"
#include "engine/draw_list.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/pointer_trigger.h"
#include "engine/scene_manager.h"
#include "platform/headless/headless_backend.h"
#include "support/real_content_game.h"

namespace scenetest {
namespace {

namespace fs = std::filesystem;

constexpr int kSettleFrames = 30;
constexpr int kAnswerFrames = 6;  // 100 ms at 60 frames a second

// The handler a touch on `hit` reaches first (press, click, drag), and its node.
const engine::Node* HandlerNode(engine::Node* hit) {
  if (!hit) return nullptr;
  for (const auto kind :
       {engine::PointerEventKind::Down, engine::PointerEventKind::Click, engine::PointerEventKind::BeginDrag})
    if (auto* handler = engine::Input::FindHandler(hit, kind))
      if (auto* behaviour = dynamic_cast<engine::Behaviour*>(handler)) return behaviour->node();
  return nullptr;
}

// Where to touch each handled object that a finger can reach: the middle of the drawn picture that
// routes to it, when a touch there does reach it. Keyed by node path, in draw order.
struct Touchable {
  std::string path;
  engine::Vec2 at;
};

std::vector<Touchable> FindTouchables(engine::App& app, const engine::DrawList& list) {
  std::vector<Touchable> out;
  std::unordered_set<const engine::Node*> seen;
  for (const engine::DrawItem& item : list) {
    if (!item.node || item.color.a <= 0.01f) continue;
    const engine::ScreenBox box = item.VisibleBounds();
    if (box.Empty()) continue;
    const engine::Vec2 mid = (box.min + box.max) * 0.5f;
    engine::Node* hit = engine::Input::TouchTest(app.world(), mid, app.input().minimumTouchSize());
    const engine::Node* target = HandlerNode(hit);
    // Only a picture of the handled object itself (or below it) shows where it is.
    if (!target || !hit) continue;
    bool under = false;
    for (const engine::Node* n = item.node; n; n = n->parent()) under = under || n == target;
    if (!under || !seen.insert(target).second) continue;
    out.push_back({target->Path(), mid});
  }
  return out;
}

bool DrawnBelowChanged(const engine::DrawList& before, const engine::DrawList& after,
                       const engine::Node* root) {
  auto collect = [root](const engine::DrawList& list) {
    std::vector<const engine::DrawItem*> items;
    for (const engine::DrawItem& item : list)
      for (const engine::Node* n = item.node; n; n = n->parent())
        if (n == root) {
          items.push_back(&item);
          break;
        }
    return items;
  };
  const auto a = collect(before);
  const auto b = collect(after);
  if (a.size() != b.size()) return true;
  for (size_t i = 0; i < a.size(); ++i)
    if (!a[i]->SamePicture(*b[i])) return true;
  return false;
}

// Whether `now` draws something the untouched runs do not, leaving out what differs between the two
// untouched runs themselves.
bool ChangedAgainstControl(const engine::DrawList& now, const engine::DrawList& control,
                           const engine::DrawList& again) {
  if (control.size() != again.size()) return false;  // the scene changes by itself too much to tell
  if (now.size() != control.size()) return true;
  for (size_t i = 0; i < now.size(); ++i)
    if (control[i].SamePicture(again[i]) && !now[i].SamePicture(control[i])) return true;
  return false;
}

// Every scene load counts as a scene change for the rate prompt, and this test loads each scene
// afresh for every object it touches: left counting, the grown-ups' prompt would come up over the
// scene every few objects and swallow the tap meant for whichever object was next. The folder starts
// as one where a grown-up has already answered it.
void AnswerRatePromptIn(const fs::path& dataDir) {
  fs::create_directories(dataDir);
  std::ofstream(dataDir / "ratedata.txt") << R"({"m_stopRateGame":true,"m_counter":0})";
}

engine::Node* FindPathNode(engine::App& app, const std::string& path) {
  return app.world().FindPath(path);
}

// The game started on a new data folder with `scene` loaded and settled. Every object is touched in
// a game of its own: what an earlier touch saved or opened over every scene (a rating card, the
// grown-ups' gate behind its Yes) would otherwise cover the next object or answer in its place.
class FreshGame {
 public:
  FreshGame(fs::path data, const std::string& scene) : m_game(std::move(data)), m_scene(scene) {
    AnswerRatePromptIn(m_game.data());
    m_game.Start({.ambientAnimations = false});  // what moves then moves because of the touch
    m_loaded = Reload();
  }
  ~FreshGame() { m_game.app().End(); }
  FreshGame(const FreshGame&) = delete;
  FreshGame& operator=(const FreshGame&) = delete;

  bool Reload() {
    if (!app().scenes().LoadSceneNow(m_scene)) return false;
    app().Run(kSettleFrames);
    return true;
  }
  bool loaded() const { return m_loaded; }
  engine::App& app() { return m_game.app(); }
  platform::headless::HeadlessBackend& backend() { return m_game.backend(); }

 private:
  testsupport::RealContentGame m_game;
  std::string m_scene;
  bool m_loaded = false;
};

// What the scene draws in the frames after the settling ones, untouched.
std::vector<engine::DrawList> Untouched(FreshGame& game) {
  std::vector<engine::DrawList> lists(kAnswerFrames);
  if (!game.Reload()) return lists;
  for (engine::DrawList& list : lists) {
    game.app().RunFrame();
    list.CopyFrom(game.backend().renderer.LastList());
  }
  return lists;
}

class TouchAnswer : public ::testing::TestWithParam<std::string> {};

TEST_P(TouchAnswer, EveryTouchableObjectAnswersWithinSixFrames) {
  const std::string scene = GetParam();
  const fs::path data = testsupport::ScratchDataPath("answer", scene);
  engine::LogCapture log;
  std::vector<Touchable> touchables;
  {
    FreshGame first(data, scene);
    ASSERT_TRUE(first.loaded());
    touchables = FindTouchables(first.app(), first.backend().renderer.LastList());
  }
  ASSERT_FALSE(touchables.empty()) << "nothing to touch in " << scene;

  std::vector<std::string> silent;
  for (const Touchable& t : touchables) {
    FreshGame game(data, scene);
    ASSERT_TRUE(game.loaded());
    // Untouched twice first, so what changes by itself (a random particle, a scroller) is told from
    // an answer.
    const std::vector<engine::DrawList> control = Untouched(game);
    const std::vector<engine::DrawList> again = Untouched(game);
    ASSERT_TRUE(game.Reload());
    engine::App& app = game.app();
    platform::headless::HeadlessBackend& backend = game.backend();
    engine::Node* node = FindPathNode(app, t.path);
    if (!node) continue;  // made at run time under another name: checked as the scene was first met
    // A touch there must still reach the object: anything over it answers for it otherwise.
    const engine::Node* reached =
        HandlerNode(engine::Input::TouchTest(app.world(), t.at, app.input().minimumTouchSize()));
    if (!reached || reached->Path() != t.path) {
      silent.push_back(t.path + " (covered)");
      continue;
    }
    engine::DrawList before;
    before.CopyFrom(backend.renderer.LastList());
    const size_t sounds = backend.audio.PlayLog().size();
    const std::string shown = app.scenes().activeScene();

    backend.input.Tap(backend.input.NextFrame(), t.at, 0, 2);
    bool answered = false;
    for (int frame = 0; frame < kAnswerFrames && !answered; ++frame) {
      app.RunFrame();
      const engine::DrawList& now = backend.renderer.LastList();
      answered = backend.audio.PlayLog().size() > sounds || app.scenes().HasPendingLoad() ||
                 app.scenes().activeScene() != shown ||
                 ChangedAgainstControl(now, control[frame], again[frame]) ||
                 (app.world().FindPath(t.path) == node && DrawnBelowChanged(before, now, node));
    }
    if (!answered) silent.push_back(t.path);
  }
  std::string list;
  for (const std::string& s : silent) list += "\n  " + s;
  EXPECT_TRUE(silent.empty()) << scene << ": " << silent.size() << " of " << touchables.size()
                              << " touchable objects do not answer a tap within " << kAnswerFrames
                              << " frames:" << list;
}

// The scene names of content/build.json, read before any test runs (so before the engine exists):
// the quoted names inside its one list.
std::vector<std::string> BuildOrder() {
  std::ifstream file(std::string(QUENFOLD_CONTENT_DIR) + "/build.json");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> order;
  const size_t open = text.find('[');
  const size_t close = text.find(']', open);
  for (size_t at = text.find('"', open); open != std::string::npos && at < close; at = text.find('"', at)) {
    const size_t end = text.find('"', at + 1);
    order.push_back(text.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return order;
}

INSTANTIATE_TEST_SUITE_P(BuildOrder, TouchAnswer, ::testing::ValuesIn(BuildOrder()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace scenetest
