#pragma once
// Opens web and store links with the system's handler (SDL_OpenURL). Only http, https and the
// Android store's market scheme are opened; anything else (file:, javascript:, intent:, custom
// schemes) is refused with a log line, since links come from content and from the network.

#include <functional>
#include <string_view>

#include "engine/backend.h"

namespace platform::sdl {

// Whether `url` starts exactly with "http://", "https://" or "market:" (scheme case-insensitive),
// has something after it, and holds no spaces or control characters.
bool IsAllowedLink(std::string_view url);

class SdlLinkOpener : public engine::LinkOpener {
 public:
  using OpenFunction = std::function<int(const char* url)>;  // 0 on success, as SDL_OpenURL
  // `open` defaults to SDL_OpenURL; tests and offscreen runs pass their own.
  explicit SdlLinkOpener(OpenFunction open = {});

  bool OpenLink(std::string_view url) override;

 private:
  OpenFunction m_open;
};

}  // namespace platform::sdl
