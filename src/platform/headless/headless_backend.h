#pragma once
// The deterministic backend used by tests, the scene checker and the replay runner: a fixed frame
// time, input scripted by frame number, an audio device that only keeps time, recorded link opens and
// a renderer that keeps the last draw list instead of drawing it. Runs with it are reproducible
// frame by frame. Each part has its own header; this one brings them together.

#include "engine/app.h"
#include "engine/backend.h"
#include "platform/headless/clip_length.h"
#include "platform/headless/fixed_clock.h"
#include "platform/headless/recording_link_opener.h"
#include "platform/headless/recording_renderer.h"
#include "platform/headless/scripted_http.h"
#include "platform/headless/scripted_input.h"
#include "platform/headless/simulated_audio_device.h"

namespace platform::headless {

// Owns one of each; must outlive the App built on Backends().
struct HeadlessBackend {
  FixedClock clock;
  ScriptedInput input;
  SimulatedAudioDevice audio;
  RecordingLinkOpener links;
  RecordingRenderer renderer;
  ScriptedHttp http;

  engine::Backends Backends() { return {&input, &clock, &renderer, &audio, &links, &http}; }
};

}  // namespace platform::headless
