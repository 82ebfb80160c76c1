// Buttons whose authored calls press buttons in a loop, tapped through the real pointer dispatch of a
// headless application: the loop is stopped with one warning naming it, instead of overflowing the
// stack, and the game goes on.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app.h"
#include "engine/content_folder.h"
#include "engine/engine_types.h"
#include "engine/log.h"
#include "engine/nesting_cap.h"
#include "engine/type_registry.h"
#include "engine/world.h"
#include "platform/headless/headless_backend.h"

namespace engine {
namespace {

// Counts the authored calls that reach it.
class CallCounter : public Behaviour {
  QF_BEHAVIOUR(CallCounter)

 public:
  int hits = 0;
  void Hit() { ++hits; }
  void Reflect(Fields& f) override { f.Method("Hit", this, &CallCounter::Hit); }
};

// A 100 x 100 button at `x` (canvas units from the centre) whose click runs `calls`.
std::string ButtonNode(const std::string& name, int x, const std::string& calls) {
  return R"({ "name": ")" + name + R"(", "rect": { "pos": [)" + std::to_string(x) +
         R"(, 0], "size": [100, 100] }, "behaviours": [ { "type": "Image" }, { "type": "Button", "onClick": [ )" +
         calls + " ] } ] }";
}
std::string Call(const std::string& target, const std::string& method) {
  return R"({ "target": ")" + target + R"(", "method": ")" + method + R"(" })";
}

class CallLoopScene {
 public:
  explicit CallLoopScene(const std::string& buttons) {
    TypeRegistry& registry = TypeRegistry::Global();
    RegisterEngineTypes(registry);
    registry.Register<CallCounter>();
    m_content.Write("build.json", R"({ "scenes": ["play"] })");
    m_content.Write("scenes/play.json", R"({ "nodes": [
      { "name": "Canvas", "behaviours": [ { "type": "CanvasScaler", "referenceResolution": [640, 1136] } ],
        "children": [ { "name": "Counter", "behaviours": [ { "type": "CallCounter" } ] }, )" +
                                            buttons + " ] } ] }");
    m_app = std::make_unique<App>(AppConfig{m_content.dir(), "", m_data.dir(), {}}, m_backend.Backends());
    EXPECT_TRUE(m_app->scenes().LoadSceneNow("play"));
    m_app->RunFrame();
  }

  // Taps the screen at `x` canvas units right of the centre and runs until the tap is delivered.
  void Tap(int x) {
    m_backend.input.Tap(m_backend.input.NextFrame(), {320.0f + static_cast<float>(x), 568.0f});
    while (!m_backend.input.Done()) m_app->RunFrame();
    m_app->RunFrame();
  }
  int Hits() { return m_app->world().FindPath("Canvas/Counter")->GetBehaviour<CallCounter>()->hits; }
  World& world() { return m_app->world(); }

 private:
  enginetest::ContentFolder m_content{"content"};
  enginetest::ContentFolder m_data{"data"};
  platform::headless::HeadlessBackend m_backend;
  std::unique_ptr<App> m_app;
};

struct LoopCase {
  const char* name;
  std::string buttons;
  int hitsPerTap;    // calls of the counter before the chain is stopped
  const char* loop;  // as the warning names it
};

class AuthoredCallLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(AuthoredCallLoop, IsStoppedWithOneWarningPerTapAndTheGameGoesOn) {
  const LoopCase& c = GetParam();
  CallLoopScene scene(c.buttons);
  LogCapture capture;
  scene.Tap(0);
  EXPECT_EQ(scene.Hits(), c.hitsPerTap);
  ASSERT_EQ(capture.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(capture.Lines()[0].text,
            "authored calls nested more than 32 deep, so the chain is stopped: " + std::string(c.loop));
  EXPECT_EQ(scene.world().callNesting().Depth(), 0u);

  // Unwound completely: the next tap runs the same chain again, and is stopped the same way.
  scene.Tap(0);
  EXPECT_EQ(scene.Hits(), 2 * c.hitsPerTap);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AuthoredCallLoop,
    ::testing::Values(
        // Each press counts once, then presses again: 32 levels of presses, each counting one more.
        LoopCase{"ClickPressesItsOwnButton",
                 ButtonNode("Btn", 0,
                            Call("@Canvas/Counter:CallCounter", "Hit") + ", " +
                                Call("@Canvas/Btn:Button", "Press")),
                 static_cast<int>(kMaxNesting), "Button.Press on Canvas/Btn -> Button.Press on Canvas/Btn"},
        // A counts and presses B, B presses A: every other level counts.
        LoopCase{"TwoButtonsPressEachOther",
                 ButtonNode("A", 0,
                            Call("@Canvas/Counter:CallCounter", "Hit") + ", " +
                                Call("@Canvas/B:Button", "Press")) +
                     ", " + ButtonNode("B", 200, Call("@Canvas/A:Button", "Press")),
                 static_cast<int>(kMaxNesting / 2),
                 "Button.Press on Canvas/A -> Button.Press on Canvas/B -> Button.Press on Canvas/A"}),
    [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST(AuthoredCallLoop, CallsAfterTheLoopInTheTappedListStillRun) {
  // The loop begins at the press, so the tapped list goes on with the call that follows it.
  CallLoopScene scene(
      ButtonNode("Btn", 0,
                 Call("@Canvas/Loop:Button", "Press") + ", " + Call("@Canvas/Counter:CallCounter", "Hit")) +
      ", " + ButtonNode("Loop", 200, Call("@Canvas/Loop:Button", "Press")));
  LogCapture capture;
  scene.Tap(0);
  EXPECT_EQ(scene.Hits(), 1);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace engine
