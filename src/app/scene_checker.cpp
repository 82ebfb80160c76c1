// quenfold-check: loads every scene and prefab of the content folder headless and prints one line per
// problem, then a summary. Exit code 1 when there are errors; warnings alone exit 0; 2 for bad usage.
//
//   quenfold-check [--content-dir DIR] [--manifest FILE]
//   quenfold-check [--content-dir DIR] --graph SCENE OUT.svg
//
// With --graph it draws the event wiring of one scene instead (event_graph.h), with Graphviz's dot;
// exit code 1 when the scene does not build or dot cannot draw it.
//
// Without --content-dir it checks the repository's content folder. The folder is scanned unless a
// manifest is given: the checker should see the files as they are, not as the last build listed them.

#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content_checker.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/type_registry.h"
#include "event_graph.h"
#include "game_types.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/sdl_text_metrics.h"

namespace {

constexpr const char* kUsage =
    "usage: quenfold-check [--content-dir DIR] [--manifest FILE]\n"
    "       quenfold-check [--content-dir DIR] --graph SCENE OUT.svg\n"
    "  Loads every scene and prefab and reports unknown types or fields, unresolved references,\n"
    "  missing assets and text ids, wrong authored calls, events nobody sends or receives, and\n"
    "  events or authored calls that answer each other in a loop; lays every text out in every\n"
    "  language with the game's fonts and reports those that do not fit their box.\n"
    "  --graph draws a scene's event wiring with Graphviz's dot: its objects as boxes holding their\n"
    "  components, an arrow per event id from the senders to the filters that receive it; events\n"
    "  nobody receives and filters nobody sends to end or start at red dashed marks.\n";

// Every face of the font list must open, in both weights: a face that does not is a text drawn with
// nothing (or with the fallback), and a fit checked with the wrong letters.
void CheckFonts(platform::sdl::FontSet& fonts, bool loaded, quenfold::CheckReport& report) {
  if (!loaded) {
    report.Add(quenfold::CheckSeverity::Error, "fonts.json", "", "",
               "the font list cannot be read: no text is checked for fit");
    return;
  }
  for (size_t face = 0; face < fonts.FaceCount(); ++face)
    for (const bool bold : {false, true})
      if (!fonts.Font(static_cast<int>(face), bold, 24))
        report.Add(quenfold::CheckSeverity::Error, "fonts.json", "", fonts.FaceName(static_cast<int>(face)),
                   std::string("the ") + (bold ? "bold" : "regular") +
                       " font file cannot be opened (is its package installed? tools/deps.sh)");
}

// Draws the event wiring of `scene` to `outPath`; the exit code of the program.
int DrawGraph(const engine::Resources& resources, const std::string& scene, const std::string& outPath) {
  quenfold::ContentChecker checker(resources);
  quenfold::CheckReport report;
  const std::optional<std::vector<quenfold::EventRecordUse>> events = checker.SceneEvents(scene, report);
  // Only what keeps the scene from building matters here: the full check reports the rest.
  if (!events) {
    for (const quenfold::CheckProblem& problem : report.problems)
      if (problem.severity == quenfold::CheckSeverity::Error)
        std::fprintf(stderr, "%s\n", problem.Line().c_str());
    std::fprintf(stderr, "quenfold-check: cannot draw the scene %s\n", scene.c_str());
    return 1;
  }
  const std::string path = scene.starts_with("scenes/") ? scene : "scenes/" + scene;
  const std::string error =
      quenfold::RenderDotToSvg(quenfold::EventGraphDot(path + resources.Extension(path), *events), outPath);
  if (!error.empty()) {
    std::fprintf(stderr, "quenfold-check: %s\n", error.c_str());
    return 1;
  }
  std::printf("quenfold-check: drew the event wiring of %s to %s\n", path.c_str(), outPath.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string contentDir = QUENFOLD_CONTENT_DIR;
  std::string manifest;
  std::string graphScene;
  std::string graphOut;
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
    if (arg == "--graph" && i + 2 < argc) {
      graphScene = argv[++i];
      graphOut = argv[++i];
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
  if (!graphScene.empty()) return DrawGraph(resources, graphScene, graphOut);
  quenfold::ContentChecker checker(resources);
  quenfold::CheckReport report;
  quenfold::CheckReport fontProblems;
  if (TTF_Init() == 0) {
    {
      platform::sdl::FontSet fonts;
      platform::sdl::SdlTextMetrics metrics(fonts);
      bool loaded = false;
      {
        engine::LogCapture capture;  // what is wrong with the fonts is said once, in the checker's words
        loaded = fonts.Load(resources);
        CheckFonts(fonts, loaded, fontProblems);
      }
      if (loaded) checker.SetTextMetrics(&metrics);
      report = checker.Run();
    }
    TTF_Quit();  // once the font set has closed its fonts
  } else {
    fontProblems.Add(
        quenfold::CheckSeverity::Error, "fonts.json", "", "",
        std::string("SDL_ttf cannot start (") + TTF_GetError() + "): no text is checked for fit");
    report = checker.Run();
  }
  report.problems.insert(report.problems.begin(), fontProblems.problems.begin(), fontProblems.problems.end());

  for (const quenfold::CheckProblem& problem : report.problems) std::printf("%s\n", problem.Line().c_str());
  std::printf("quenfold-check: %s\n", report.Summary().c_str());
  return report.HasErrors() ? 1 : 0;
}
