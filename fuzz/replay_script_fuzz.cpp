// Fuzzes the replay script the game reads with --replay: arbitrary bytes are parsed and, when taken,
// scheduled as input at the replay's frame time. A script is taken whole or refused with a reason;
// one that is taken schedules nothing past its own last frame, in bounded work.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/backend.h"
#include "platform/headless/scripted_input.h"
#include "platform/sdl/replay_script.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  constexpr float kDt = 1.0f / 60.0f;
  platform::sdl::ReplayScript script;
  std::string error;
  if (!script.Parse(text, error)) {
    Check(!error.empty());
    Check(script.EventCount() == 0);
    return 0;
  }
  Check(script.size().x >= 1.0f && script.size().y >= 1.0f);
  platform::headless::ScriptedInput input;
  script.Schedule(input, kDt);
  const long last = script.LastFrame(kDt);
  Check(input.LastScheduledFrame() <= last);
  long previous = -1;
  for (const auto& shot : script.Screenshots(kDt)) {
    Check(shot.frame >= previous && shot.frame <= last && !shot.path.empty());
    previous = shot.frame;
  }
  // The first frames are delivered, every pointer sample a finger the script may name at a finite
  // position.
  engine::InputFrame frame;
  for (int f = 0; f < 8 && !input.Done(); ++f) {
    frame.pointers.clear();
    frame.keys.clear();
    input.Poll(frame);
    for (const engine::PointerSample& p : frame.pointers)
      Check(p.pointerId >= 0 && p.pointerId <= 64 && std::isfinite(p.screenPos.x) &&
            std::isfinite(p.screenPos.y));
  }
  return 0;
}
