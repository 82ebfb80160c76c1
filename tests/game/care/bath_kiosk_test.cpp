// Kiosk mode on the real content: the window's close button and the back key keep a child in the
// game (they lead back to the menu, and the menu asks no exit question); only a deliberate hold of
// the top left corner, or the saved setting's absence, lets the game end. The screen is the
// reference canvas (640 x 1136), y up.

#include <gtest/gtest.h>

#include <string>

#include "core/vantrel_engine.h"
#include "game/care/care_scene_app.h"
#include "prompts/exit_confirmation.h"
#include "prompts/gate_driver.h"
#include "prompts/grown_ups_gate.h"

namespace caretest {
namespace {

using Happening = platform::headless::ScriptedInput::Happening;

constexpr engine::Vec2 kTopLeftCorner{10.0f, 1126.0f};

quenfold::ExitConfirmation* ExitPanel(BathApp& t) {
  engine::Node* panel = t.N("Canvas/ExitPanel");
  return panel ? panel->GetBehaviour<quenfold::ExitConfirmation>() : nullptr;
}

TEST(KioskMode, CloseAndBackLeadToTheMenuAndNeverEndTheGame) {
  BathApp t;
  t.Start("bath");
  t.app().SetKiosk(true);
  t.Frames(5);

  // The close button in the bath: the scene answers it as the back key, through its home button, which
  // leads to the map; in the map the same again leads out to the menu.
  t.input().Happen(t.Next(), Happening::Close);
  t.Frames(10);
  EXPECT_FALSE(t.app().quitRequested());
  EXPECT_EQ(t.app().scenes().activeScene(), "map");
  t.input().Happen(t.Next(), Happening::Close);
  t.Frames(10);
  EXPECT_FALSE(t.app().quitRequested());
  EXPECT_EQ(t.app().scenes().activeScene(), "menu");
  ASSERT_NE(ExitPanel(t), nullptr);

  // In the menu neither the close button nor the back key puts the exit question.
  t.input().Happen(t.Next(), Happening::Close);
  t.Frames(30);
  t.input().Press(t.Next(), engine::Key::Back);
  t.Frames(30);
  ExitPanel(t)->Open();  // what a quit button bound to the panel would do
  t.Frames(30);
  EXPECT_FALSE(ExitPanel(t)->IsOpen());
  EXPECT_FALSE(t.app().quitRequested());
  EXPECT_EQ(t.app().scenes().activeScene(), "menu");
}

TEST(KioskMode, WithoutItTheCloseButtonEndsTheGameAndTheMenuAsks) {
  BathApp t;
  t.Start("menu");
  t.Frames(5);
  t.input().Press(t.Next(), engine::Key::Back);
  t.Frames(30);
  EXPECT_TRUE(ExitPanel(t)->IsOpen());
  t.input().Happen(t.Next(), Happening::Close);
  t.Frames(2);
  EXPECT_TRUE(t.app().quitRequested());
}

TEST(KioskMode, AGrownUpQuitsByHoldingTheTopLeftCornerForThreeSecondsAndPassingTheGate) {
  struct Case {
    const char* what;
    engine::Vec2 at;
    int frames;  // of the hold, at 60 frames a second
    bool quits;
  };
  const Case cases[] = {
      {"three seconds in the corner", kTopLeftCorner, 185, true},
      {"two seconds in the corner", kTopLeftCorner, 120, false},
      {"three seconds in the other top corner", {630.0f, 1126.0f}, 185, false},
      {"three seconds in the middle", {320.0f, 568.0f}, 185, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BathApp t;
    t.Start("menu");
    t.app().SetKiosk(true);
    t.Frames(5);
    t.input().Hold(t.Next(), c.at, c.frames);
    t.RunInput(2);
    // The hold alone never quits: it shows the grown-ups' gate, and passing it quits.
    EXPECT_FALSE(t.app().quitRequested());
    quenfold::GrownUpsGate& gate = *vantrel::VantrelEngine::Instance()->GetSystem<quenfold::GrownUpsGate>();
    EXPECT_EQ(gate.IsShowing(), c.quits);
    if (!c.quits) continue;
    gatetest::PassGate(t.app(), t.backend(), gate);
    t.Frames(2);
    EXPECT_TRUE(t.app().quitRequested());
    // Leaving saves, as every end of the game does.
    EXPECT_TRUE(t.DataExists("ptddata.txt"));
  }
}

TEST(KioskMode, TheSavedSettingTurnsItOn) {
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "saved on" : "saved off");
    BathApp t;
    t.WriteData("ptddata.txt",
                std::string(R"({"m_language":"en","m_kioskMode":)") + (saved ? "true" : "false") + "}");
    t.Start("menu");
    EXPECT_EQ(t.app().kiosk(), saved);
    t.input().Happen(t.Next(), Happening::Close);
    t.Frames(2);
    EXPECT_EQ(t.app().quitRequested(), !saved);
  }
}

}  // namespace
}  // namespace caretest
