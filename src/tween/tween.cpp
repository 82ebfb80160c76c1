/*
 * Builds the fallback id and the missing-target warning text shared by CTween instantiations.
 */
#include "tween/tween.h"

#include <string>

#include "engine/log.h"
#include "engine/node.h"

namespace vantrel {

std::string TweenIdOf(const engine::Node* node) {
  return node ? node->name() : std::string();
}

void ReportTweenWithoutTarget(const std::string& id, const engine::Node* node, const char* kind,
                              const char* reason) {
  std::string line = "Tween '" + id + "' (" + kind + ")";
  // A null node, as LoseTarget leaves behind, only drops the path from the message.
  if (node) line += " on '" + node->Path() + "'";
  line += " cannot play: ";
  line += reason;
  line += "; it does nothing";
  engine::Log::Warning(line);
}

}  // namespace vantrel
