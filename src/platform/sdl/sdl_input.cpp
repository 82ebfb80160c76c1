/*
 * Drains SDL's event queue into one input frame. Poll reads the current sizes and passes each
 * event to Translate, which appends pointers and keys or sets flags on the frame. Two pieces of
 * state last between polls: whether the left button is down, with its last position, and which
 * pointer id each touching finger holds.
 */
#include "platform/sdl/sdl_input.h"

#include <SDL.h>

#include <algorithm>

namespace platform::sdl {

// Only a finger going down may create an entry; a motion or lift from an unknown finger gets -1.
// With 1 and 2 down, lifting 1 and touching again gives 1 back.
int SdlInput::PointerForFinger(int64_t fingerId, bool create) {
  for (const Finger& f : m_fingers)
    if (f.id == fingerId) return f.pointer;
  if (!create) return -1;
  // The smallest free id from 1: ids stay small, and a lifted finger's id is reused.
  int pointer = 1;
  while (
      std::any_of(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) { return f.pointer == pointer; }))
    ++pointer;
  m_fingers.push_back({fingerId, pointer});
  return pointer;
}

void SdlInput::ReleaseFinger(int64_t fingerId) {
  m_fingers.erase(
      std::remove_if(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) { return f.id == fingerId; }),
      m_fingers.end());
}

void SdlInput::Translate(const SDL_Event& e, engine::Vec2 windowSize, engine::Vec2 pixelSize,
                         engine::InputFrame& frame) {
  // Window units to pixels, which differ on high-density displays; an unknown window size leaves
  // the scale at 1.
  const float sx = windowSize.x > 0.0f ? pixelSize.x / windowSize.x : 1.0f;
  const float sy = windowSize.y > 0.0f ? pixelSize.y / windowSize.y : 1.0f;
  // Scales, then flips y: in a 400x300 window with 800x600 pixels, (100, 50) becomes (200, 500).
  auto mousePos = [&](int x, int y) {
    return engine::Vec2{static_cast<float>(x) * sx, pixelSize.y - static_cast<float>(y) * sy};
  };
  // SDL gives touches as fractions of the window, so no scale is needed: (0.25, 0.25) of 800x600
  // is (200, 450).
  auto fingerPos = [&](float x, float y) { return engine::Vec2{x * pixelSize.x, (1.0f - y) * pixelSize.y}; };

  switch (e.type) {
    case SDL_QUIT:
      frame.closeRequested = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      frame.enteredBackground = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      frame.enteredForeground = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // A release without a press (the press went to another window) is no event for the game.
      if (down == m_mouseDown) break;
      m_mouseDown = down;
      m_lastMouse = mousePos(e.button.x, e.button.y);
      frame.pointers.push_back(
          {0, down ? engine::PointerPhase::Down : engine::PointerPhase::Up, m_lastMouse});
      break;
    }
    case SDL_MOUSEMOTION:
      // Movement counts only while the button is held, so hovering produces no events.
      if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) break;
      m_lastMouse = mousePos(e.motion.x, e.motion.y);
      frame.pointers.push_back({0, engine::PointerPhase::Move, m_lastMouse});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      const bool down = e.type == SDL_FINGERDOWN;
      // `down` doubles as the permission to create an id.
      const int pointer = PointerForFinger(e.tfinger.fingerId, down);
      if (pointer < 0) break;  // a finger that went down before the window knew it
      const engine::PointerPhase phase = down                     ? engine::PointerPhase::Down
                                         : e.type == SDL_FINGERUP ? engine::PointerPhase::Up
                                                                  : engine::PointerPhase::Move;
      frame.pointers.push_back({pointer, phase, fingerPos(e.tfinger.x, e.tfinger.y)});
      // Released only after the Up event has been pushed with its id, which the next finger may
      // then take.
      if (e.type == SDL_FINGERUP) ReleaseFinger(e.tfinger.fingerId);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // SDL repeats key-down while a key is held; dropping the repeats leaves one press and one
      // release.
      if (e.key.repeat) break;
      const bool down = e.type == SDL_KEYDOWN;
      const SDL_Keycode k = e.key.keysym.sym;
      if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
        frame.keys.push_back({engine::Key::Back, down});
      } else if (k == SDLK_s) {
        frame.keys.push_back({engine::Key::S, down});
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        frame.focusLost = true;
        // Focus lost with the button held: the release will never come, so the press is cancelled.
        if (m_mouseDown) {
          // Cleared so that a late button release is ignored after the cancel, and the next press
          // counts as a new one.
          m_mouseDown = false;
          frame.pointers.push_back({0, engine::PointerPhase::Cancel, m_lastMouse});
        }
      }
      // A minimised desktop window is the desktop's background.
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) frame.enteredBackground = true;
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) frame.enteredForeground = true;
      break;
    default:
      break;
  }
}

// The sizes are read once, before the queue is drained, so all events of a poll are converted
// alike.
void SdlInput::Poll(engine::InputFrame& frame) {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  if (m_window) SDL_GetWindowSize(m_window, &ww, &wh);
  if (m_renderer) SDL_GetRendererOutputSize(m_renderer, &pw, &ph);
  // Without a renderer, or when it reports no size, pixels are taken to equal window units.
  if (pw <= 0 || ph <= 0) pw = ww, ph = wh;
  const engine::Vec2 windowSize{static_cast<float>(ww), static_cast<float>(wh)};
  const engine::Vec2 pixelSize{static_cast<float>(pw), static_cast<float>(ph)};
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e, windowSize, pixelSize, frame);
}

}  // namespace platform::sdl
