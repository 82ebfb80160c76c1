// The exit confirmation on a scratch scene, driven by the back key and taps through the engine's
// pointer dispatch: opening and closing fades, busy times, the rate prompt's claim on the back key,
// touches of a closed panel, and quitting with the saved state written.

#include "prompts/exit_confirmation.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_persisters.h"
#include "engine/log.h"
#include "engine/pointer_trigger.h"
#include "engine/ui_elements.h"
#include "game/shell/shell_test_app.h"
#include "pretend/core/ptd_persister.h"

namespace {

using quenfold::ExitConfirmation;
using shelltest::ShellConfig;
using shelltest::ShellTestApp;

// 0.3 seconds at the headless 1/60 s frame.
constexpr int kFadeFrames = 18;

// Two targets lie under the screen's centre: the large button Behind and, over it, the panel's Yes
// button. One tap there tells who gets touches: behindClicks grows when the panel lets them
// through, and quitRequested turns true when Yes acts on them.
class ExitConfirmationTest : public ::testing::Test {
 protected:
  // Builds the scene and starts the app. Exit() and Alpha() look nodes up by path with no null
  // check, so a test calls this before them.
  void Run(const ShellConfig& config = {}) {
    t.Engine(config);
    t.Scene("menu", R"(
      { "name": "Canvas", "behaviours": [ { "type": "CanvasScaler" } ], "children": [
        { "name": "Behind", "rect": { "size": [640, 1136] }, "behaviours": [ { "type": "Image" }, { "type": "Button" } ] },
        { "name": "ExitPanel", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] },
          "behaviours": [ { "type": "AlphaGroup", "alpha": 0 }, { "type": "ExitConfirmation" } ],
          "children": [
            { "name": "Yes", "rect": { "size": [200, 100] },
              "behaviours": [ { "type": "Image" },
                              { "type": "Button", "onClick": [ { "target": "@Canvas/ExitPanel:ExitConfirmation",
                                                                 "method": "OnConfirmExit" } ] } ] } ] } ] })");
    t.Run({"menu"});
    // The node can be looked up only after t.Run has loaded the scene.
    auto* behind = t.app().world().FindPath("Canvas/Behind")->GetBehaviour<engine::Button>();
    behindConnection =
        behind->clickListeners.Connect([this](const engine::PointerEventData&) { ++behindClicks; });
  }

  ExitConfirmation& Exit() {
    return *t.app().world().FindPath("Canvas/ExitPanel")->GetBehaviour<ExitConfirmation>();
  }
  float Alpha() {
    return t.app().world().FindPath("Canvas/ExitPanel")->GetBehaviour<engine::AlphaGroup>()->alpha;
  }

  // Queues the key for the next frame and runs just that frame, so checks made right after it see
  // the state in which the press was handled.
  void Back() {
    t.backend().input.Press(t.backend().input.NextFrame(), engine::Key::Back);
    t.Frames(1);
  }
  // The three frames let the tap finish before results are checked. They also count towards a fade
  // in progress.
  void TapCentre() {
    t.backend().input.Tap(t.backend().input.NextFrame(), {320.0f, 568.0f});
    t.Frames(3);
  }

  ShellTestApp t;
  int behindClicks = 0;
  // Declared after t, so it is destroyed before the app whose button it connects to.
  engine::Connection behindConnection;
};

TEST_F(ExitConfirmationTest, StartsClosedWithoutCatchingTouches) {
  Run();
  EXPECT_FALSE(Exit().IsOpen());
  EXPECT_FALSE(Exit().IsBusy());
  // Longer than a whole fade, so a panel that began to show itself after loading would be noticed.
  t.Frames(kFadeFrames + 2);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  TapCentre();
  EXPECT_EQ(behindClicks, 1);
  // Nor does the quit call of a closed panel end anything.
  Exit().OnConfirmExit();
  EXPECT_FALSE(t.app().quitRequested());
}

TEST_F(ExitConfirmationTest, BackKeyFadesThePanelInAndItCatchesTouchesAtOnce) {
  Run();
  Back();
  EXPECT_TRUE(Exit().IsOpen());
  EXPECT_TRUE(Exit().IsBusy());
  // The open state changes with the key press itself; the alpha only starts to follow.
  EXPECT_LT(Alpha(), 1.0f);
  t.Frames(kFadeFrames + 1);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_FALSE(Exit().IsBusy());
  // The scene behind no longer gets the taps; the quit button does.
  engine::App& app = t.app();
  TapCentre();
  EXPECT_EQ(behindClicks, 0);
  EXPECT_TRUE(app.quitRequested());
}

TEST_F(ExitConfirmationTest, BackTwiceWithinTheFadeKeepsThePanelOpen) {
  Run();
  Back();
  t.Frames(8);  // well inside the 0.3 s fade
  ASSERT_TRUE(Exit().IsBusy());
  // Nine of the 18 fade frames have run, so the panel is busy and this press is dropped. It is not
  // kept for later either: the panel is still open once the fade is over.
  Back();
  EXPECT_TRUE(Exit().IsOpen());
  t.Frames(kFadeFrames + 1);
  EXPECT_TRUE(Exit().IsOpen());
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(ExitConfirmationTest, BackOnTheVeryFirstFrameIsNotHeldUpByTheCreationFade) {
  // Queued before Run() so that the key is already waiting when the app reaches its first frame.
  t.backend().input.Press(1, engine::Key::Back);
  Run();
  t.Frames(1);
  EXPECT_TRUE(Exit().IsOpen());
  t.Frames(kFadeFrames + 1);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  EXPECT_FALSE(Exit().IsBusy());
}

TEST_F(ExitConfirmationTest, BackAgainAfterTheFadeClosesIt) {
  Run();
  Back();
  t.Frames(kFadeFrames + 1);
  Back();
  EXPECT_FALSE(Exit().IsOpen());
  // A closing panel's quit button no longer acts.
  TapCentre();
  EXPECT_FALSE(t.app().quitRequested());
  // The key's frame and the tap's three already belong to the closing fade, so 18 more take it
  // past its end.
  t.Frames(kFadeFrames);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  EXPECT_FALSE(Exit().IsBusy());
  TapCentre();
  // One click in total after two taps: the one made during the closing fade reached neither the
  // quit button nor the button behind.
  EXPECT_EQ(behindClicks, 1);
}

TEST_F(ExitConfirmationTest, AnOpeningPanelTakesTapsOnlyOnceFullyShown) {
  Run();
  Back();
  t.Frames(4);
  // The tap is over after about 8 of the 18 frames, while the panel is still fading in, so the
  // quit call is refused although the panel is open.
  TapCentre();
  EXPECT_FALSE(t.app().quitRequested());
  t.Frames(kFadeFrames);
  TapCentre();
  EXPECT_TRUE(t.app().quitRequested());
}

TEST_F(ExitConfirmationTest, OpenWhileFadingOutIsIgnoredThenWorks) {
  Run();
  // Calls Open and Close directly, so the busy rule is checked on the methods themselves and not
  // only through the back key.
  Exit().Open();
  t.Frames(kFadeFrames + 1);
  Exit().Close();
  t.Frames(3);
  // Three frames into the closing fade, this request is refused and forgotten: the alpha still
  // runs down to 0, and a fresh call is needed to open the panel.
  Exit().Open();
  EXPECT_FALSE(Exit().IsOpen());
  t.Frames(kFadeFrames);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  Exit().Open();
  EXPECT_TRUE(Exit().IsOpen());
}

TEST_F(ExitConfirmationTest, BackKeyHidesAShownRatePromptAndLeavesThePanelAlone) {
  Run(ShellConfig::Rate());
  // Setting the flag makes the prompt count as shown without going through an opening of its own.
  t.Rate()->m_showing = true;
  Back();
  EXPECT_EQ(t.Rate()->m_hideCalls, 1);
  EXPECT_FALSE(t.Rate()->m_showing);
  // One press serves one receiver: the key that hid the prompt must not open the panel as well.
  EXPECT_FALSE(Exit().IsOpen());
  EXPECT_FALSE(Exit().IsBusy());
  // With the prompt gone the back key is the panel's again.
  Back();
  EXPECT_TRUE(Exit().IsOpen());
}

TEST_F(ExitConfirmationTest, BackKeyDuringTheRatePromptsTransitionDoesNothing) {
  Run(ShellConfig::Rate());
  t.Rate()->m_showing = true;
  t.Rate()->m_transitioning = true;
  Back();
  // The prompt keeps its claim on the key even when it cannot act on it, so the press neither
  // hides the prompt nor falls through to the panel.
  EXPECT_EQ(t.Rate()->m_hideCalls, 0);
  EXPECT_TRUE(t.Rate()->m_showing);
  EXPECT_FALSE(Exit().IsOpen());
}

TEST_F(ExitConfirmationTest, AnOpenLanguagePanelTakesTheBackKeyFirst) {
  Run();
  t.Locale()->Show(true);
  Back();
  // The first press closes the language panel and goes no further; only the second one reaches the
  // exit panel.
  EXPECT_FALSE(t.Locale()->IsShowing());
  EXPECT_FALSE(Exit().IsOpen());
  EXPECT_FALSE(Exit().IsBusy());
  // A closed panel does not take it.
  Back();
  EXPECT_TRUE(Exit().IsOpen());
  EXPECT_FALSE(t.Locale()->IsShowing());
}

TEST_F(ExitConfirmationTest, QuittingWritesTheSavedStateAndEndsTheApplication) {
  Run();
  auto* persisters = t.EngineObject()->GetSystem<vantrel::GamePersisters>();
  // This value is the mark looked for in the file at the end; the test makes no save call of its
  // own.
  persisters->GetPersister<vantrel::pretend::PtdPersister>()->SetLanguage("es");
  Back();
  // The quit button acts only on a fully shown panel, so the fade has to finish before the tap.
  t.Frames(kFadeFrames + 1);
  TapCentre();
  EXPECT_TRUE(t.app().quitRequested());
  // A false result tells the caller's loop to stop. The file is read only after this last frame.
  EXPECT_FALSE(t.app().RunFrame());
  const auto file = t.DataFile("ptddata.txt");
  ASSERT_TRUE(file.has_value());
  EXPECT_NE(file->find(R"("m_language":"es")"), std::string::npos) << *file;
}

TEST_F(ExitConfirmationTest, APanelWithoutAlphaGroupSaysSoAndStillToggles) {
  // Sets up its own scene because Run() builds a panel that has an AlphaGroup. Exit() and Alpha()
  // do not fit here, as their path is not in this scene.
  t.Engine();
  t.Scene("menu", R"({ "name": "Panel", "behaviours": [ { "type": "ExitConfirmation" } ] })");
  // Has to exist before t.Run, since the message is logged while the scene starts.
  engine::LogCapture log;
  t.Run({"menu"});
  EXPECT_TRUE(log.Contains("has no AlphaGroup"));
  auto* exit = t.app().world().FindPath("Panel")->GetBehaviour<ExitConfirmation>();
  Back();
  // Opening does not depend on having something to fade.
  EXPECT_TRUE(exit->IsOpen());
}

}  // namespace
