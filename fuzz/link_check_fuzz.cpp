// Fuzzes the check every link passes before it leaves the game: arbitrary bytes are offered to the
// application's OpenLink with a grown-ups' gate that is always passed at once. Only a clean web or
// store link, exactly as given, or a document directly in the content's document folder reaches the
// opener, and whatever the link held, every log line about it is short and printable.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/app.h"
#include "engine/link_gate.h"
#include "engine/link_rules.h"
#include "engine/log.h"
#include "platform/headless/headless_backend.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

class PassingGate : public engine::LinkGate {
 public:
  bool AskGrownUp(std::function<void()> onPassed) override {
    onPassed();
    return true;
  }
};

bool StartsWithNoCase(std::string_view s, std::string_view lowerPrefix) {
  if (s.size() < lowerPrefix.size()) return false;
  for (size_t i = 0; i < lowerPrefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

struct Game {
  platform::headless::HeadlessBackend backend;
  PassingGate gate;
  engine::App app;
  std::string docs;
  Game()
      : app(
            [] {
              engine::AppConfig config;
              config.contentDir = QUENFOLD_CONTENT_DIR;
              config.dataDir = (std::filesystem::temp_directory_path() / "quenfold_link_check_fuzz").string();
              return config;
            }(),
            backend.Backends()),
        docs(std::filesystem::canonical(std::filesystem::path(QUENFOLD_CONTENT_DIR) / "docs").string()) {
    app.SetLinkGate(&gate);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static Game* game = [] {
    engine::LogCapture quiet;  // the application's own start-up lines are not under test
    return new Game();
  }();
  const std::string_view url(reinterpret_cast<const char*>(bytes), size);
  game->backend.links.Clear();
  engine::LogCapture log;
  const bool asked = game->app.OpenLink(url);

  const bool web = engine::IsWebOrStoreLink(url);
  if (web) {
    Check(engine::IsCleanLink(url) && url.size() <= engine::kMaxLinkLength);
    Check(StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://") ||
          StartsWithNoCase(url, "market:"));
  }
  const std::string document = engine::ShippedDocumentPath(QUENFOLD_CONTENT_DIR, url);
  Check(asked == (engine::IsCleanLink(url) && (web || !document.empty())));
  if (asked) {
    Check(game->backend.links.Count() == 1);
    const std::string& opened = game->backend.links.Opened().front();
    if (web)
      Check(opened == url);
    else
      Check(opened == "file://" + document &&
            std::filesystem::path(document).parent_path().string() == game->docs);
  } else {
    Check(game->backend.links.Count() == 0);
  }
  for (const engine::LogLine& line : log.Lines()) {
    bool printable = line.text.size() < 512;
    for (const char c : line.text)
      printable = printable && static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F;
    if (!printable) std::fprintf(stderr, "log line not short and printable: %s\n", line.text.c_str());
    Check(printable);
  }
  return 0;
}
