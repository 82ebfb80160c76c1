#pragma once
// What the content checker found: one problem per line, each an error (the content is broken: a load
// is refused, a picture or sound is missing, a text shows "??", a button calls nothing) or a warning
// (something looks wrong but the checker cannot be sure, such as an event nobody seems to send).

#include <cstddef>
#include <string>
#include <vector>

namespace quenfold {

enum class CheckSeverity { Warning, Error };

struct CheckProblem {
  CheckSeverity severity = CheckSeverity::Error;
  std::string file;     // content file with its extension: "scenes/bath.json"; may be empty
  std::string node;     // node path from the scene (or prefab) root: "Canvas/Main/Sponge"; may be empty
  std::string field;    // behaviour type and field path: "Image.sprite", "Button.onClick[0]"; may be empty
  std::string message;  // "missing asset sprites/bath/spong"

  // "scenes/bath.json: Canvas/Main/Sponge: Image.sprite: missing asset sprites/bath/spong", empty parts
  // left out; warnings start with "warning: ".
  std::string Line() const;
};

struct CheckReport {
  std::vector<CheckProblem> problems;
  size_t scenes = 0;          // scene files looked at
  size_t prefabs = 0;         // prefab files looked at
  size_t languageTables = 0;  // language tables read

  void Add(CheckSeverity severity, std::string file, std::string node, std::string field,
           std::string message);
  size_t ErrorCount() const;
  size_t WarningCount() const;
  bool HasErrors() const { return ErrorCount() > 0; }
  // "3 scenes, 7 prefabs, 12 language tables: 0 errors, 2 warnings"
  std::string Summary() const;
};

}  // namespace quenfold
