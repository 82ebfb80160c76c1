/*
 * Collects problems in the order they are first added and turns them into text. Add drops exact
 * repeats, so the error and warning totals in the summary count distinct problems. The scene,
 * prefab and table numbers are plain fields that the caller has to raise.
 */
#include "check_report.h"

#include <algorithm>

namespace quenfold {

std::string CheckProblem::Line() const {
  std::string line = severity == CheckSeverity::Warning ? "warning: " : "";
  for (const std::string* part : {&file, &node, &field}) {
    if (part->empty()) continue;
    line += *part;
    line += ": ";
  }
  line += message;
  return line;
}

void CheckReport::Add(CheckSeverity severity, std::string file, std::string node, std::string field,
                      std::string message) {
  // Built before the search because the strings are moved into it; from here on the parameters no
  // longer hold their text.
  CheckProblem problem{severity, std::move(file), std::move(node), std::move(field), std::move(message)};
  // The same problem found twice (a prefab's instance that two walks reach) is one line.
  const bool known = std::any_of(problems.begin(), problems.end(), [&](const CheckProblem& p) {
    // All five parts must agree: the same message on another field, or with another severity,
    // stays a problem of its own.
    return p.severity == problem.severity && p.file == problem.file && p.node == problem.node &&
           p.field == problem.field && p.message == problem.message;
  });
  if (!known) problems.push_back(std::move(problem));
}

size_t CheckReport::ErrorCount() const {
  return static_cast<size_t>(std::count_if(problems.begin(), problems.end(), [](const CheckProblem& p) {
    return p.severity == CheckSeverity::Error;
  }));
}

size_t CheckReport::WarningCount() const {
  // Holds while there are just two severities; a third would be counted as a warning here.
  return problems.size() - ErrorCount();
}

std::string CheckReport::Summary() const {
  auto counted = [](size_t n, const char* one, const char* many) {
    // Only exactly one takes the singular, so zero reads "0 errors".
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  return counted(scenes, "scene", "scenes") + ", " + counted(prefabs, "prefab", "prefabs") + ", " +
         counted(languageTables, "language table", "language tables") + ": " +
         counted(ErrorCount(), "error", "errors") + ", " + counted(WarningCount(), "warning", "warnings");
}

}  // namespace quenfold
