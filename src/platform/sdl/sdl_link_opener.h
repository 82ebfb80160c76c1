#pragma once
// Opens web and store links with the system's handler (SDL_OpenURL). Only http, https and the
// Android store's market scheme are opened; anything else (file:, javascript:, intent:, custom
// schemes) is refused with a log line, since links come from content and from the network.

#include <functional>
#include <string>
#include <string_view>

#include "engine/backend.h"

namespace platform::sdl {

// Whether `url` starts exactly with "http://", "https://" or "market:" (scheme case-insensitive),
// has something after it, and is clean (engine::IsCleanLink: bounded, no spaces, control or text
// direction characters).
bool IsAllowedLink(std::string_view url);

class SdlLinkOpener : public engine::LinkOpener {
 public:
  using OpenFunction = std::function<int(const char* url)>;  // 0 on success, as SDL_OpenURL
  // `open` defaults to SDL_OpenURL; tests and offscreen runs pass their own.
  explicit SdlLinkOpener(OpenFunction open = {});

  bool OpenLink(std::string_view url) override;
  // The document as a file:// address (the path percent-encoded). The application has already
  // checked the path is one of the shipped documents; this is the one file link ever opened.
  bool OpenDocument(const std::string& canonicalPath) override;

  // "file://" and the absolute `path` with every byte outside the unreserved set and "/" encoded.
  static std::string FileUrl(const std::string& path);

 private:
  OpenFunction m_open;
};

}  // namespace platform::sdl
