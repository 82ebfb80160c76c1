#include "platform/sdl/sdl_link_opener.h"

#include <SDL.h>

#include <string>
#include <utility>

#include "engine/log.h"

namespace platform::sdl {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsAllowedLink(std::string_view url) {
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F) return false;
  }
  for (const std::string_view prefix :
       {std::string_view("http://"), std::string_view("https://"), std::string_view("market:")}) {
    if (StartsWithNoCase(url, prefix)) return url.size() > prefix.size();
  }
  return false;
}

SdlLinkOpener::SdlLinkOpener(OpenFunction open)
    : m_open(open ? std::move(open) : OpenFunction(&SDL_OpenURL)) {}

bool SdlLinkOpener::OpenLink(std::string_view url) {
  if (!IsAllowedLink(url)) {
    engine::Log::Warning("link refused (only http, https and market links open): " + std::string(url));
    return false;
  }
  const std::string text(url);
  if (m_open(text.c_str()) != 0) {
    engine::Log::Error("link " + text + " could not be opened: " + SDL_GetError());
    return false;
  }
  engine::Log::Info("link opened: " + text);
  return true;
}

}  // namespace platform::sdl
