#pragma once

#include <SDL.h>

namespace platform::sdl {

// Everything SDL that is set up for a run, released in the right order on every path out.
struct SdlSession {
  bool sdl = false, ttf = false, img = false;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~SdlSession();
};

}  // namespace platform::sdl
