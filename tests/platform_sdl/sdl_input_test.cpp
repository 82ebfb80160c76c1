// Window events become pointer and key samples: y flipped, high-density windows scaled, touch and
// mouse each reported once.

#include "platform/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using engine::InputFrame;
using engine::PointerPhase;

// SDL_Event is a union and motion and button events are laid out differently, so only the member
// that matches the type is filled. The button is ignored for motion.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not in pixels.
// The default touch id stands for a real touch device, as opposed to SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  // A 450 x 800 window drawn at twice the density.
  void Feed(const SDL_Event& e) { m_input.Translate(e, {450.0f, 800.0f}, {900.0f, 1600.0f}, m_frame); }

  // Translate gets the event and both sizes from Feed, so no window is needed. The object
  // remembers held buttons and fingers from one Feed to the next, and the frame collects samples
  // until a test clears it; both start new for each test.
  platform::sdl::SdlInput m_input{nullptr, nullptr};
  InputFrame m_frame;
};

TEST_F(SdlInputTest, MouseIsPointerZeroInPixelsWithYUp) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
  Feed(Mouse(SDL_MOUSEMOTION, 110, 210));
  Feed(Mouse(SDL_MOUSEBUTTONUP, 120, 220));
  ASSERT_EQ(m_frame.pointers.size(), 3u);
  const PointerPhase phases[] = {PointerPhase::Down, PointerPhase::Move, PointerPhase::Up};
  // Window points are flipped and then doubled: (100, 200) gives x = 100 * 2 = 200 and y = (800 -
  // 200) * 2 = 1200.
  const engine::Vec2 at[] = {{200.0f, 1200.0f}, {220.0f, 1180.0f}, {240.0f, 1160.0f}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m_frame.pointers[i].pointerId, 0);
    EXPECT_EQ(m_frame.pointers[i].phase, phases[i]);
    EXPECT_EQ(m_frame.pointers[i].screenPos, at[i]);
  }
}

// SDL can report a touch a second time as a mouse event, and a mouse click as a touch, marking the
// copy with a special id. If the copies got through, one press would arrive as two pointers.
TEST_F(SdlInputTest, MouseCopiesOfTouchesAndTouchCopiesOfTheMouseAreDropped) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
  Feed(Mouse(SDL_MOUSEMOTION, 12, 12, SDL_TOUCH_MOUSEID));
  Feed(Mouse(SDL_MOUSEBUTTONUP, 12, 12, SDL_TOUCH_MOUSEID));
  Feed(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  Feed(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  EXPECT_TRUE(m_frame.pointers.empty());
}

TEST_F(SdlInputTest, HoverAndOtherButtonsAreNotPointerEvents) {
  Feed(Mouse(SDL_MOUSEMOTION, 10, 10));  // no button held
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT));
  Feed(Mouse(SDL_MOUSEBUTTONUP, 10, 10));  // release without a press
  EXPECT_TRUE(m_frame.pointers.empty());
}

// Pointer 0 belongs to the mouse, so fingers count from 1, whatever large ids SDL gives them. When
// finger 1001 lifts, its number 1 goes to 1003 while 1002 still holds 2.
TEST_F(SdlInputTest, EachFingerIsItsOwnPointer) {
  Feed(Finger(SDL_FINGERDOWN, 1001, 0.25f, 0.25f));
  Feed(Finger(SDL_FINGERDOWN, 1002, 0.75f, 0.75f));
  Feed(Finger(SDL_FINGERMOTION, 1001, 0.5f, 0.25f));
  Feed(Finger(SDL_FINGERUP, 1001, 0.5f, 0.25f));
  Feed(Finger(SDL_FINGERDOWN, 1003, 0.1f, 0.1f));  // the lifted finger's id is free again
  ASSERT_EQ(m_frame.pointers.size(), 5u);
  EXPECT_EQ(m_frame.pointers[0].pointerId, 1);
  // A fraction of 0.25 of 900 x 1600 pixels: x = 225, and y = (1 - 0.25) * 1600 = 1200 after the
  // flip.
  EXPECT_EQ(m_frame.pointers[0].screenPos, (engine::Vec2{225.0f, 1200.0f}));
  EXPECT_EQ(m_frame.pointers[1].pointerId, 2);
  EXPECT_EQ(m_frame.pointers[2].pointerId, 1);
  EXPECT_EQ(m_frame.pointers[2].phase, PointerPhase::Move);
  EXPECT_EQ(m_frame.pointers[3].phase, PointerPhase::Up);
  EXPECT_EQ(m_frame.pointers[4].pointerId, 1);
  // Three fingers went down and one was lifted, which leaves 1002 and 1003.
  EXPECT_EQ(m_input.FingersDown(), 2u);
  // A finger the window never saw going down is ignored.
  Feed(Finger(SDL_FINGERMOTION, 4242, 0.5f, 0.5f));
  EXPECT_EQ(m_frame.pointers.size(), 5u);
}

TEST_F(SdlInputTest, KeysAndQuit) {
  // The key and its direction are compared only where expectKey is true. Escape and the phone's
  // back button both map to Back, while repeats and keys the engine doesn't use must add no
  // sample.
  struct Case {
    SDL_Event event;
    bool expectKey;
    engine::Key key;
    bool down;
  } cases[] = {
      {Key(SDL_KEYDOWN, SDLK_ESCAPE), true, engine::Key::Back, true},
      {Key(SDL_KEYUP, SDLK_ESCAPE), true, engine::Key::Back, false},
      {Key(SDL_KEYDOWN, SDLK_AC_BACK), true, engine::Key::Back, true},
      {Key(SDL_KEYDOWN, SDLK_s), true, engine::Key::S, true},
      {Key(SDL_KEYDOWN, SDLK_ESCAPE, true), false, engine::Key::Back, true},  // auto-repeat
      {Key(SDL_KEYDOWN, SDLK_a), false, engine::Key::Back, true},
  };
  for (const Case& c : cases) {
    // Samples add up in the frame, so it is emptied for each case; otherwise the count below would
    // include earlier keys.
    m_frame = {};
    Feed(c.event);
    ASSERT_EQ(m_frame.keys.size(), c.expectKey ? 1u : 0u);
    if (c.expectKey) {
      EXPECT_EQ(m_frame.keys[0].key, c.key);
      EXPECT_EQ(m_frame.keys[0].down, c.down);
    }
  }
  m_frame = {};
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Feed(quit);
  EXPECT_TRUE(m_frame.closeRequested);
  // A closed window is the player's request, which kiosk mode may refuse; a signal's quit is not.
  EXPECT_FALSE(m_frame.quitRequested);
}

// The release may go to another window once focus is lost, so the press is ended at once with a
// Cancel. The button then no longer counts as held, and a release that does arrive later adds
// nothing: two samples in all, Down and Cancel.
TEST_F(SdlInputTest, LosingFocusCancelsAHeldMouse) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100));
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Feed(focus);
  Feed(Mouse(SDL_MOUSEBUTTONUP, 100, 100));  // the late release is not a second end
  ASSERT_EQ(m_frame.pointers.size(), 2u);
  EXPECT_EQ(m_frame.pointers[1].phase, PointerPhase::Cancel);
}

TEST_F(SdlInputTest, TheAppsComingsAndGoingsReachTheFrame) {
  struct Case {
    const char* what;
    Uint32 type;
    Uint8 windowEvent;
    // What the frame must report. Losing focus alone is not going to the background, and gaining
    // it sets none of these flags; minimising and restoring a window count the same as a phone app
    // leaving and returning.
    bool focusLost, background, foreground;
  };
  const Case cases[] = {
      {"focus lost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true, false, false},
      {"focus gained", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, false, false, false},
      {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, false, true, false},
      {"restored", SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED, false, false, true},
      {"phone: to the background", SDL_APP_WILLENTERBACKGROUND, 0, false, true, false},
      {"phone: back in front", SDL_APP_DIDENTERFOREGROUND, 0, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_frame = {};
    SDL_Event e{};
    e.type = c.type;
    // The window field shares its memory with the other event kinds, so it is filled only for
    // window events.
    if (c.type == SDL_WINDOWEVENT) e.window.event = c.windowEvent;
    Feed(e);
    EXPECT_EQ(m_frame.focusLost, c.focusLost);
    EXPECT_EQ(m_frame.enteredBackground, c.background);
    EXPECT_EQ(m_frame.enteredForeground, c.foreground);
    EXPECT_FALSE(m_frame.closeRequested);
  }
}

}  // namespace
