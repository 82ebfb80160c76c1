/*
 * Turns float arrays of any length into engine values. Missing entries take defaults after one
 * warning per call, and surplus entries are ignored without one.
 */
#include "foundation/float_ext.h"

#include <string>

#include "engine/log.h"

namespace vantrel {

namespace {
float At(std::span<const float> f, size_t i, float missing) {
  return i < f.size() ? f[i] : missing;
}

void WarnShort(const char* what, size_t want, size_t got) {
  engine::Log::Warning(std::string("FloatExt.") + what + ": expected " + std::to_string(want) +
                       " values, got " + std::to_string(got));
}
}  // namespace

engine::Vec2 FloatExt::ToVector2(std::span<const float> f) {
  if (f.size() < 2) WarnShort("ToVector2", 2, f.size());
  return {At(f, 0, 0.0f), At(f, 1, 0.0f)};
}

engine::Color FloatExt::ToColor(std::span<const float> f) {
  if (f.size() < 4) WarnShort("ToColor", 4, f.size());
  // Three values such as {1, 0, 0} log a warning and give opaque red.
  return {At(f, 0, 0.0f), At(f, 1, 0.0f), At(f, 2, 0.0f), At(f, 3, 1.0f)};
}

}  // namespace vantrel
