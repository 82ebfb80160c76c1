// The game as the end-to-end test runs it: the real desktop runner and window, with the test's
// probe behaviour registered next to the engine's types.

#include <chrono>
#include <cstdio>
#include <string>

#include "e2e_probe.h"
#include "engine/engine_types.h"
#include "engine/type_registry.h"
#include "platform/sdl/desktop_runner.h"

int main(int argc, char** argv) {
  platform::sdl::DesktopOptions options;
  options.started = std::chrono::steady_clock::now();
  std::string error;
  if (!platform::sdl::ParseDesktopOptions(argc, argv, options, error) || options.contentDir.empty()) {
    std::fprintf(stderr, "quenfold_e2e_game: %s (--content-dir is required)\n%s", error.c_str(),
                 platform::sdl::DesktopUsage());
    return 2;
  }
  engine::RegisterEngineTypes(engine::TypeRegistry::Global());
  e2e::RegisterE2eTypes(engine::TypeRegistry::Global());
  return platform::sdl::RunDesktop(options);
}
