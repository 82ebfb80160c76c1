/*
 * Opens web links and local documents through one replaceable open function. OpenLink passes on
 * only what IsAllowedLink accepts, while OpenDocument takes an absolute path and has FileUrl
 * encode it. Both log the outcome and return false on failure.
 */
#include "platform/sdl/sdl_link_opener.h"

#include <SDL.h>

#include <string>
#include <utility>

#include "engine/link_rules.h"
#include "engine/log.h"

namespace platform::sdl {

bool IsAllowedLink(std::string_view url) {
  return engine::IsWebOrStoreLink(url);
}

// An empty function falls back to SDL_OpenURL, so m_open can be called without a check.
SdlLinkOpener::SdlLinkOpener(OpenFunction open)
    : m_open(open ? std::move(open) : OpenFunction(&SDL_OpenURL)) {}

bool SdlLinkOpener::OpenLink(std::string_view url) {
  if (!IsAllowedLink(url)) {
    engine::Log::Warning("link refused (only clean http, https and market links open): " +
                         engine::LinkForLog(url));
    return false;
  }
  // A string_view need not end in a null, which the C call requires.
  const std::string text(url);
  if (m_open(text.c_str()) != 0) {
    engine::Log::Error("link " + text + " could not be opened: " + SDL_GetError());
    return false;
  }
  engine::Log::Info("link opened: " + text);
  return true;
}

std::string SdlLinkOpener::FileUrl(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                       u == '-' || u == '.' || u == '_' || u == '~' || u == '/';
    if (plain) {
      url += c;
    } else {
      url += '%';
      url += kHex[u >> 4];
      url += kHex[u & 0xF];
    }
  }
  return url;
}

bool SdlLinkOpener::OpenDocument(const std::string& canonicalPath) {
  if (canonicalPath.empty() || canonicalPath.front() != '/') {
    engine::Log::Warning("document refused (not an absolute path): " + canonicalPath);
    return false;
  }
  const std::string url = FileUrl(canonicalPath);
  if (m_open(url.c_str()) != 0) {
    engine::Log::Error("document " + url + " could not be opened: " + SDL_GetError());
    return false;
  }
  engine::Log::Info("document opened: " + url);
  return true;
}

}  // namespace platform::sdl
