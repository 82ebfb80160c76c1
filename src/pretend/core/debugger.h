#pragma once
// The framework's trace hook. Trace lines handed to it are discarded. Callers test Enabled first, so
// that the text of a trace line is never built: events are routed on every interaction and their
// trace lines must cost nothing.

#include <string_view>

namespace vantrel::pretend {

class Debugger {
 public:
  static constexpr bool Enabled = false;
  static void Log(std::string_view /*tag*/, std::string_view /*txt*/) {}
};

}  // namespace vantrel::pretend
