#pragma once
// Window events into the engine's input: the mouse is pointer 0, every touch finger its own pointer
// (1, 2, ... while it is down), positions in window pixels with the origin at the bottom left, y up.
// SDL also reports each touch as a mouse event and each mouse press as a touch: those copies are
// dropped so nothing arrives twice. Escape and the Android back key are Key::Back.

#include <cstdint>
#include <vector>

#include "engine/backend.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;

namespace platform::sdl {

class SdlInput : public engine::InputSource {
 public:
  // Sizes are read from `window` (window coordinates) and `renderer` (pixels) at every poll, so
  // resizing and high-density displays convert correctly.
  SdlInput(SDL_Window* window, SDL_Renderer* renderer) : m_window(window), m_renderer(renderer) {}

  void Poll(engine::InputFrame& frame) override;

  // What one event means for the frame. `windowSize` is in window coordinates (what mouse events
  // use), `pixelSize` in drawable pixels (what the engine uses).
  void Translate(const SDL_Event& event, engine::Vec2 windowSize, engine::Vec2 pixelSize,
                 engine::InputFrame& frame);

  size_t FingersDown() const { return m_fingers.size(); }

 private:
  int PointerForFinger(int64_t fingerId, bool create);
  void ReleaseFinger(int64_t fingerId);

  SDL_Window* m_window;
  SDL_Renderer* m_renderer;
  bool m_mouseDown = false;
  engine::Vec2 m_lastMouse;
  struct Finger {
    int64_t id;
    int pointer;
  };
  std::vector<Finger> m_fingers;  // small: one per finger on the glass
};

}  // namespace platform::sdl
