/*
 * Releases only what was marked or stored as set up, dependents first.
 */
#include "platform/sdl/sdl_session.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

namespace platform::sdl {

SdlSession::~SdlSession() {
  if (renderer) SDL_DestroyRenderer(renderer);
  // Freed after the renderer, which may be drawing into it.
  if (surface) SDL_FreeSurface(surface);
  if (window) SDL_DestroyWindow(window);
  if (ttf) TTF_Quit();
  if (img) IMG_Quit();
  if (sdl) SDL_Quit();
}

}  // namespace platform::sdl
