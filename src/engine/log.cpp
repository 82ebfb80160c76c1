/*
 * Routes each log line to one place: the innermost live LogCapture, or standard error when there
 * is none. Info, Warning and Error all go through Write, which consults the two file-level
 * variables. Captures form a stack linked through m_outer, so they must be destroyed in the
 * reverse order of their creation.
 */
#include "engine/log.h"

#include <cstdio>

namespace engine {

namespace {
// The innermost active capture. Only tests install one; the game always logs to standard error.
LogCapture* g_capture = nullptr;
bool g_printInfo = true;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "[info] ";
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
  }
  return "";
}
}  // namespace

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}
void Log::SetPrintInfo(bool print) {
  g_printInfo = print;
}

void Log::Write(LogLevel level, std::string_view text) {
  if (g_capture) {
    g_capture->m_lines.push_back({level, std::string(text)});
    return;
  }
  if (level == LogLevel::Info && !g_printInfo) return;
  // A string_view need not end in a zero byte, so the precision tells fprintf where to stop.
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

LogCapture::LogCapture() : m_outer(g_capture) {
  g_capture = this;
}
LogCapture::~LogCapture() {
  g_capture = m_outer;
}

// Case-sensitive, and matched within one line at a time; an empty fragment matches as soon as one
// line was captured.
bool LogCapture::Contains(std::string_view fragment) const {
  for (const auto& l : m_lines)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  for (const auto& l : m_lines)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}

size_t LogCapture::Count(LogLevel level) const {
  size_t n = 0;
  for (const auto& l : m_lines) n += l.level == level ? 1 : 0;
  return n;
}

}  // namespace engine
