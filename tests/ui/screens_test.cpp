// Screens, the view manager and navigators, with a fake transition tween of a fixed length so every
// frame of a transition is known. Navigator taps go through the engine's pointer dispatch.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene_controller.h"
#include "engine/log.h"
#include "tween/i_tween.h"
#include "ui/screen.h"
#include "ui/screen_navigator.h"
#include "ui/view_manager.h"
#include "ui_test_util.h"

namespace vantrel {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A quarter is exact in binary floating point, so two steps add up to exactly 0.5 and the update
// counts in these tests cannot drift through rounding.
constexpr float kDt = 0.25f;

// Runs for exactly `duration` seconds of updates after Play.
class FakeTween : public engine::Behaviour, public ITween {
  QF_BEHAVIOUR(FakeTween)

 public:
  const std::string& TweenId() const override { return id; }
  bool IsPlaying() const override { return playing; }
  // Setup and Play only count their calls here, which lets a test tell a transition that was
  // prepared from one that was started.
  void Setup() override { ++setups; }
  // Starts over from zero even if the tween is already running, so a replay takes the full
  // duration again.
  void Play() override {
    ++plays;
    playing = true;
    elapsed = 0.0f;
  }
  void Stop() override { playing = false; }
  // Ends the tween just as Stop does; elapsed stays where it was.
  void FastForward() override { playing = false; }
  // Returns whether the tween needs more updates, so the update that reaches the duration already
  // returns false. With the default 0.5 s, the first kDt gives 0.25 and true, the second gives 0.5
  // and false.
  bool UpdateTween(float dt) override {
    if (!playing) return false;
    elapsed += dt;
    if (elapsed >= duration) playing = false;
    return playing;
  }

  std::string id;
  float duration = 0.5f;  // two updates of kDt
  float elapsed = 0.0f;
  bool playing = false;
  int setups = 0;
  int plays = 0;
};

// Stands in for the scene's starter when a view manager is set up directly: it has no engine and
// an empty controller list.
class NoStarter : public ISceneStarter {
 public:
  VantrelEngine* Engine() const override { return nullptr; }

 protected:
  const std::vector<ISceneController*>& Controllers() const override { return m_none; }

 private:
  // Controllers returns a reference, so the empty list has to live as long as the starter.
  std::vector<ISceneController*> m_none;
};

class RecordingListener : public IViewListener {
 public:
  void OnChangeVisibility(const std::string& viewId, ViewState state) override {
    // Indexed by the enum's value, so the names must stay in the order in which ViewState declares
    // its states.
    static const char* kNames[] = {"WillAppear", "DidAppear", "WillDisappear", "DidDisappear"};
    lines.push_back(viewId + "." + kNames[static_cast<int>(state)]);
  }
  std::vector<std::string> lines;
};

// The managers get a pointer to the listener and a reference to the starter. Both are fixture
// members, so they outlive the managers, which the tests hold as locals.
class ScreensTest : public uitest::CanvasFixture {
 protected:
  NoStarter starter;
  RecordingListener listener;

  // Plain pointers to what sits on the canvas; show and hide are null for a screen added without
  // tweens, so such a test must not touch them.
  struct Screen {
    engine::Node* node;
    CScreen* screen;
    FakeTween* show;
    FakeTween* hide;
  };

  // A screen with a show and a hide tween (on a child node, as content puts them on parts of the
  // panel), or without tweens.
  Screen AddScreen(const std::string& id, bool isDefault, bool withTweens = true) {
    engine::Node* n = AddNode(canvas, id, {0, 0}, {640, 1136});
    auto* s = n->AddBehaviour<CScreen>();
    s->m_data = ViewData(id, isDefault);
    Screen out{n, s, nullptr, nullptr};
    if (withTweens) {
      engine::Node* part = n->AddChild("Panel");
      out.show = part->AddBehaviour<FakeTween>();
      // These ids have to match the two that Manager passes to the view manager, or the tweens are
      // not taken for transitions.
      out.show->id = "onshowscreen";
      out.hide = part->AddBehaviour<FakeTween>();
      out.hide->id = "onhidescreen";
    }
    return out;
  }

  // The listener is added before the setup because the setup already shows the default screens,
  // and their WillAppear would otherwise be missed. Navigators can be passed along with the
  // screens.
  std::unique_ptr<CViewManager> Manager(TweenerType type, bool stackable, std::vector<IViewComponent*> vcs) {
    auto vm = std::make_unique<CViewManager>(type, stackable, "onshowscreen", "onhidescreen");
    vm->AddViewListener(&listener);
    vm->SetupViewComponents(starter, vcs);
    return vm;
  }

  // Transitions advance only through these calls. Frames run for a tap do not move them, so a test
  // decides exactly how far a transition has got.
  static void Run(CViewManager& vm, int updates) {
    for (int i = 0; i < updates; ++i) vm.UpdateViewManager(kDt);
  }
};

TEST_F(ScreensTest, StartShowsTheDefaultsWithTheirTransitionAndHidesTheRestAtOnce) {
  Screen a = AddScreen("A", true);
  Screen b = AddScreen("B", false);
  auto vm = Manager(TweenerType::Simultaneous, false, {a.screen, b.screen});
  // Every screen's tweens are set up at the start, including those of a screen that stays hidden.
  EXPECT_EQ(a.show->setups, 1);
  EXPECT_EQ(b.hide->setups, 1);
  EXPECT_TRUE(a.node->activeSelf());
  EXPECT_FALSE(b.node->activeSelf());
  EXPECT_EQ(b.hide->plays, 0);  // hidden at once, without its transition
  EXPECT_THAT(vm->Showings(), ElementsAre(a.screen));
  EXPECT_TRUE(vm->IsTransitioning());
  EXPECT_THAT(listener.lines, ElementsAre("A.WillAppear"));
  Run(*vm, 2);
  EXPECT_FALSE(vm->IsTransitioning());
  // B's hiding at the start is not reported, since it ran without a transition.
  EXPECT_THAT(listener.lines, ElementsAre("A.WillAppear", "A.DidAppear"));
}

// Switching from A to B plays A's hide and B's show in the same frame; the chainer's mode decides
// whether they run together or one after the other, and nothing else may switch meanwhile.
struct SwitchCase {
  const char* name;
  TweenerType type;
  // Both counts are updates of kDt from the moment of the switch; the second one also marks the
  // end of the whole transition.
  int updatesUntilAHidden;
  int updatesUntilBShown;
};

class ScreenSwitchTest : public ScreensTest, public ::testing::WithParamInterface<SwitchCase> {};

// A's first show is run to its end and the lines are cleared, so the checks that follow see only
// the switch.
TEST_P(ScreenSwitchTest, SwitchingReplacesTheTopScreen) {
  const SwitchCase c = GetParam();
  Screen a = AddScreen("A", true);
  Screen b = AddScreen("B", false);
  auto vm = Manager(c.type, false, {a.screen, b.screen});
  EXPECT_FALSE(vm->SwitchView("B", true));  // A's show transition still runs
  Run(*vm, 2);
  listener.lines.clear();

  ASSERT_TRUE(vm->SwitchView("B", true));
  // Both tweens are played at the switch in either mode; step by step only holds back B's updates.
  EXPECT_EQ(a.hide->plays, 1);
  EXPECT_EQ(b.show->plays, 1);
  EXPECT_TRUE(a.node->activeSelf());  // until its hide transition ends
  EXPECT_TRUE(b.node->activeSelf());  // from the start of its show transition
  // The list changes when the switch starts, while A is still visible.
  EXPECT_THAT(vm->Showings(), ElementsAre(b.screen));
  EXPECT_THAT(listener.lines, ElementsAre("A.WillDisappear", "B.WillAppear"));
  EXPECT_FALSE(vm->SwitchView("A", true));  // refused during the transition
  EXPECT_FALSE(vm->SwitchView("B", false));

  int updates = 0;
  // The limit turns a transition that never ends into a failed count below instead of a hang.
  while (vm->IsTransitioning() && updates < 10) {
    vm->UpdateViewManager(kDt);
    ++updates;
    if (updates == c.updatesUntilAHidden) {
      EXPECT_FALSE(a.node->activeSelf()) << "update " << updates;
    } else if (updates < c.updatesUntilAHidden) {
      EXPECT_TRUE(a.node->activeSelf()) << "update " << updates;
    }
  }
  // Step by step takes three updates: A reaches 0.25, then A reaches 0.5 while B gets its first
  // 0.25, then B reaches 0.5.
  EXPECT_EQ(updates, c.updatesUntilBShown);
  EXPECT_THAT(listener.lines,
              ElementsAre("A.WillDisappear", "B.WillAppear", "A.DidDisappear", "B.DidAppear"));
  EXPECT_FALSE(a.node->activeSelf());
  EXPECT_TRUE(b.node->activeSelf());
  EXPECT_TRUE(vm->SwitchView("A", true));  // free again
}

// Two updates per transition; step by step, B's show gets its first update in the frame A's hide
// ends.
INSTANTIATE_TEST_SUITE_P(Modes, ScreenSwitchTest,
                         ::testing::Values(SwitchCase{"Simultaneous", TweenerType::Simultaneous, 2, 2},
                                           SwitchCase{"StepByStep", TweenerType::StepByStep, 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, AScreenWithoutTransitionsAppearsAtOnceAndTellsNobody) {
  Screen a = AddScreen("A", true, false);
  Screen b = AddScreen("B", false, false);
  auto vm = Manager(TweenerType::Simultaneous, false, {a.screen, b.screen});
  EXPECT_TRUE(a.node->activeSelf());
  EXPECT_FALSE(vm->IsTransitioning());
  ASSERT_TRUE(vm->SwitchView("B", true));
  EXPECT_FALSE(a.node->activeSelf());
  EXPECT_TRUE(b.node->activeSelf());
  EXPECT_THAT(vm->Showings(), ElementsAre(b.screen));
  // Visibility is reported around transitions, so without tweens neither the default screen nor
  // the switch leaves a line.
  EXPECT_THAT(listener.lines, IsEmpty());
}

TEST_F(ScreensTest, StackableManagerOpensOverTheTopAndClosingPopsIt) {
  Screen b = AddScreen("B", true);
  Screen c = AddScreen("C", false);
  Screen d = AddScreen("D", false, false);
  auto vm = Manager(TweenerType::Simultaneous, true, {b.screen, c.screen, d.screen});
  ASSERT_TRUE(vm->IsTransitioning());
  // A manager that does not stack would refuse this until B's show had ended.
  ASSERT_TRUE(vm->SwitchView("C", true));  // allowed during B's transition
  // The list runs from the bottom of the stack to the top, and B stays in it, active and without a
  // hide.
  EXPECT_THAT(vm->Showings(), ElementsAre(b.screen, c.screen));
  EXPECT_EQ(b.hide->plays, 0);
  Run(*vm, 2);
  ASSERT_TRUE(vm->SwitchView("C", false));
  Run(*vm, 2);
  EXPECT_FALSE(c.node->activeSelf());
  EXPECT_TRUE(b.node->activeSelf());
  EXPECT_THAT(vm->Showings(), ElementsAre(b.screen));
  // Hiding pops the most recent view, whichever view is hidden.
  ASSERT_TRUE(vm->SwitchView("D", true));
  ASSERT_TRUE(vm->SwitchView("B", false));
  EXPECT_THAT(vm->Showings(), ElementsAre(b.screen));
}

// With no default screen the manager starts with nothing shown, so the switch has no top screen to
// replace.
TEST_F(ScreensTest, SwitchingWithNoScreenShownHidesNothing) {
  Screen a = AddScreen("A", false);
  Screen b = AddScreen("B", false);
  auto vm = Manager(TweenerType::Simultaneous, false, {a.screen, b.screen});
  EXPECT_FALSE(a.node->activeSelf());
  EXPECT_FALSE(b.node->activeSelf());
  ASSERT_TRUE(vm->SwitchView("B", true));
  EXPECT_EQ(a.hide->plays, 0);
  EXPECT_THAT(vm->Showings(), ElementsAre(b.screen));
  EXPECT_THAT(listener.lines, ElementsAre("B.WillAppear"));
}

struct RefusalCase {
  const char* name;
  const char* id;
  bool flag;
};

class ScreenRefusalTest : public ScreensTest, public ::testing::WithParamInterface<RefusalCase> {};

// The screens have no tweens, so no transition is running and each refusal comes from the id or
// the flag alone.
TEST_P(ScreenRefusalTest, RefusedSwitchChangesNothing) {
  const RefusalCase c = GetParam();
  Screen a = AddScreen("A", true, false);
  Screen b = AddScreen("B", false, false);
  auto vm = Manager(TweenerType::Simultaneous, false, {a.screen, b.screen});
  EXPECT_FALSE(vm->SwitchView(c.id, c.flag));
  EXPECT_TRUE(a.node->activeSelf());
  EXPECT_FALSE(b.node->activeSelf());
  EXPECT_THAT(vm->Showings(), ElementsAre(a.screen));
}

// A flag of true asks to show and false to hide. View ids are case-sensitive, so "b" does not find
// B, whereas transition ids ignore case.
INSTANTIATE_TEST_SUITE_P(Cases, ScreenRefusalTest,
                         ::testing::Values(RefusalCase{"UnknownId", "C", true},
                                           RefusalCase{"IdsCompareExactly", "b", true},
                                           RefusalCase{"EmptyId", "", true},
                                           RefusalCase{"AlreadyShown", "A", true},
                                           RefusalCase{"AlreadyHidden", "B", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, TransitionIdsFollowTheIdRule) {
  Screen a = AddScreen("A", false);
  // Differs only in case from the id given to the manager, yet the tween is still found and
  // played.
  a.show->id = "OnShowScreen";
  auto vm = Manager(TweenerType::Simultaneous, false, {a.screen});
  ASSERT_TRUE(vm->SwitchView("A", true));
  EXPECT_EQ(a.show->plays, 1);
  EXPECT_EQ(a.hide->plays, 0);
}

TEST_F(ScreensTest, ASecondScreenWithTheSameIdIsLeftOut) {
  // Has to exist before the manager does, since the duplicate is logged during the setup.
  engine::LogCapture log;
  Screen a = AddScreen("A", true, false);
  Screen a2 = AddScreen("A", false);
  auto vm = Manager(TweenerType::Simultaneous, false, {a.screen, a2.screen});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"A\""));
  EXPECT_EQ(vm->FindView("A"), a.screen);
  // The first screen keeps the id, and the second one's tweens are not even set up.
  EXPECT_EQ(a2.show->setups, 0);
}

// --- navigators -------------------------------------------------------------------------------

// Without an audio system the navigators are silent; their sounds are checked in the scene test.
class NavigatorTest : public ScreensTest {
 protected:
  ScreenNavigator* AddNavigator(const std::string& name, const std::string& viewId, bool flag,
                                engine::Vec2 pos) {
    engine::Node* n = AddImage(canvas, name, pos, {100, 100});
    auto* nav = n->AddBehaviour<ScreenNavigator>();
    nav->m_data = ViewNavigatorData(viewId, flag, SfxData("click_" + name));
    return nav;
  }
  // Press and release go into one frame at the node's centre and arrive as a click. The view
  // manager is not updated by it, so a running transition stays where it is.
  void Tap(ScreenNavigator* nav) {
    const engine::Vec2 p = nav->node()->rect().WorldPosition();
    Frame({uitest::Down(p), uitest::Up(p)});
  }
};

TEST_F(NavigatorTest, TapSwitchesOnlyWhenTheSwitchIsAllowed) {
  Screen a = AddScreen("A", true, false);
  Screen b = AddScreen("B", false);
  ScreenNavigator* toB = AddNavigator("ToB", "B", true, {0, -400});
  ScreenNavigator* toA = AddNavigator("ToA", "A", true, {200, -400});
  auto vm = Manager(TweenerType::Simultaneous, false, {a.screen, b.screen, toB, toA});

  // Refused because A is the screen shown, not because of a transition: A has no tweens.
  Tap(toA);  // A is already shown
  EXPECT_THAT(vm->Showings(), ElementsAre(a.screen));
  Tap(toB);
  EXPECT_TRUE(b.node->activeSelf());
  EXPECT_FALSE(a.node->activeSelf());
  Tap(toA);  // B's show transition still runs
  EXPECT_THAT(vm->Showings(), ElementsAre(b.screen));
  Run(*vm, 2);
  // Triggers the navigator without pointer input, once B's show has ended and the switch is
  // allowed.
  toA->ForceTap();
  EXPECT_TRUE(a.node->activeSelf());
  EXPECT_THAT(vm->Showings(), ElementsAre(a.screen));
}

TEST_F(NavigatorTest, ListenerNodesFollowTheStartOfEachTransition) {
  Screen a = AddScreen("A", true);
  Screen b = AddScreen("B", false);
  ScreenNavigator* toB = AddNavigator("ToB", "B", true, {0, -400});
  engine::Node* highlight = AddNode(canvas, "Highlight", {0, -400}, {120, 120});
  // Added before the manager is built, because a navigator set up without listener nodes does not
  // register for visibility changes.
  toB->m_listeners.push_back(engine::NodeRef(highlight));
  auto vm = Manager(TweenerType::Simultaneous, false, {a.screen, b.screen, toB});
  EXPECT_TRUE(highlight->activeSelf());  // B never appeared yet; nobody touched the node
  // Switched off by hand, so that finding it active after the tap shows that the navigator did it.
  highlight->SetActive(false);
  // A's show must end first, or the tap on ToB would be refused.
  Run(*vm, 2);

  Tap(toB);
  EXPECT_TRUE(highlight->activeSelf());  // at WillAppear, before the transition ends
  Run(*vm, 2);
  EXPECT_TRUE(highlight->activeSelf());

  ASSERT_TRUE(vm->SwitchView("A", true));
  EXPECT_FALSE(highlight->activeSelf());  // at WillDisappear
  EXPECT_TRUE(b.node->activeSelf());
  Run(*vm, 2);
  EXPECT_FALSE(highlight->activeSelf());
}

TEST_F(NavigatorTest, ANavigatorWithoutListenerNodesDoesNotListen) {
  Screen a = AddScreen("A", true);
  ScreenNavigator* nav = AddNavigator("Nav", "A", false, {0, -400});
  RecordingListener second;
  auto vm = Manager(TweenerType::Simultaneous, false, {a.screen, nav});
  // The manager was given one listener by the test; the navigator did not add itself.
  vm->AddViewListener(&second);
  // A's WillAppear was sent during the setup, before this listener joined, so DidAppear is the
  // first thing it hears.
  Run(*vm, 2);
  EXPECT_THAT(second.lines, ElementsAre("A.DidAppear"));
  // The navigator's flag is false, so the tap hides A instead of showing it.
  Tap(nav);
  EXPECT_THAT(second.lines, ElementsAre("A.DidAppear", "A.WillDisappear"));
}

}  // namespace
}  // namespace vantrel
