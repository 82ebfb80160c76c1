// quenfold-check: loads every scene and prefab of the content folder headless and prints one line per
// problem, then a summary. Exit code 1 when there are errors; warnings alone exit 0; 2 for bad usage.
//
//   quenfold-check [--content-dir DIR] [--manifest FILE]
//
// Without --content-dir it checks the repository's content folder. The folder is scanned unless a
// manifest is given: the checker should see the files as they are, not as the last build listed them.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "content_checker.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/type_registry.h"
#include "game_types.h"

namespace {

constexpr const char* kUsage =
    "usage: quenfold-check [--content-dir DIR] [--manifest FILE]\n"
    "  Loads every scene and prefab and reports unknown types or fields, unresolved references,\n"
    "  missing assets and text ids, wrong authored calls, events nobody sends or receives, and\n"
    "  events or authored calls that answer each other in a loop.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string contentDir = QUENFOLD_CONTENT_DIR;
  std::string manifest;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if ((arg == "--content-dir" || arg == "--manifest") && i + 1 < argc) {
      (arg == "--content-dir" ? contentDir : manifest) = argv[++i];
      continue;
    }
    std::fprintf(stderr, "quenfold-check: unexpected argument %s\n%s", argv[i], kUsage);
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(contentDir, ec)) {
    std::fprintf(stderr, "quenfold-check: no content folder at %s\n", contentDir.c_str());
    return 2;
  }

  engine::Log::SetPrintInfo(false);
  quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
  const engine::Resources resources(contentDir, manifest);
  quenfold::ContentChecker checker(resources);
  const quenfold::CheckReport report = checker.Run();

  for (const quenfold::CheckProblem& problem : report.problems) std::printf("%s\n", problem.Line().c_str());
  std::printf("quenfold-check: %s\n", report.Summary().c_str());
  return report.HasErrors() ? 1 : 0;
}
