#pragma once
// What a child could notice of a running world, as text, so two runs can be compared line by line:
// every node's path, active flag and screen position, every behaviour's reflected fields and every
// pretend object's saved record.

#include <cstdio>
#include <sstream>
#include <string>

#include "engine/json.h"
#include "engine/node.h"
#include "engine/world.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/save_object_data.h"

namespace scenetest {

inline void DescribeNode(engine::Node& node, std::string& out) {
  auto num = [](float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
    return std::string(text);
  };
  const engine::Vec2 at = node.rect().WorldPosition();
  out += node.Path() + (node.activeSelf() ? " on " : " off ") + num(at.x) + "," + num(at.y) + "\n";
  for (const auto& b : node.behaviours()) {
    out += "  " + std::string(b->TypeName()) + " " + engine::ToJson(*b) + "\n";
    if (auto* obj = dynamic_cast<vantrel::pretend::PtdObject*>(b.get()); obj && obj->ObjectDataPtr())
      out += "  record " + engine::ToJson(obj->ObjectData()) + "\n";
  }
  for (const auto& child : node.children()) DescribeNode(*child, out);
}

inline std::string SceneStateText(engine::World& world) {
  std::string out;
  for (const auto& root : world.roots()) DescribeNode(*root, out);
  return out;
}

// The first line where two texts differ, with the line before it, for a readable failure.
inline std::string FirstDifference(const std::string& a, const std::string& b, const char* nameA = "first",
                                   const char* nameB = "second") {
  std::istringstream ia(a), ib(b);
  std::string la, lb, before;
  for (int line = 1;; ++line) {
    const bool ha = static_cast<bool>(std::getline(ia, la));
    const bool hb = static_cast<bool>(std::getline(ib, lb));
    if (!ha && !hb) return "no difference";
    if (!ha || !hb || la != lb)
      return "line " + std::to_string(line) + " after \"" + before + "\":\n  " + nameA + ": " +
             (ha ? la : "(end)") + "\n  " + nameB + ": " + (hb ? lb : "(end)");
    before = la;
  }
}

}  // namespace scenetest
