#pragma once
// The deterministic backend used by tests, the scene checker and the replay runner: a fixed frame
// time, input scripted by frame number, an audio device that only keeps time, recorded link opens and
// a renderer that keeps the last draw list instead of drawing it. Runs with it are reproducible
// frame by frame.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app.h"
#include "engine/backend.h"
#include "platform/headless/recording_renderer.h"

namespace platform::headless {

// --- time --------------------------------------------------------------------------------------
class FixedClock : public engine::Clock {
 public:
  static constexpr float kDefaultDelta = 1.0f / 60.0f;
  explicit FixedClock(float dt = kDefaultDelta) : dt_(dt) {}
  float NextFrameDelta() override { return dt_; }
  float delta() const { return dt_; }
  void SetDelta(float dt) { dt_ = dt; }

 private:
  float dt_;
};

// --- input -------------------------------------------------------------------------------------
// Input on a timeline of frames. Frame numbers count Poll calls: the first frame polled is frame 0,
// and NextFrame() is the frame the next Poll delivers. Anything scheduled for a frame that has
// already been polled is delivered with the next one. Positions are screen pixels, origin at the
// bottom left, y up. The mouse is pointer 0; give each extra finger its own id.
class ScriptedInput : public engine::InputSource {
 public:
  // Every helper returns the last frame it scheduled something for, so steps can be chained:
  //   long f = input.Tap(10, {320, 568});  input.Drag(f + 5, {{100, 100}, {300, 100}}, 20);
  long Pointer(long frame, int pointerId, engine::PointerPhase phase, engine::Vec2 screenPos);
  long KeyEvent(long frame, engine::Key key, bool down);

  // Down at `frame`, up `holdFrames` later at the same place (0: both in the same frame).
  long Tap(long frame, engine::Vec2 pos, int pointerId = 0, int holdFrames = 1);
  // Down at `frame`, held for `frames` frames without moving, up at frame + frames.
  long Hold(long frame, engine::Vec2 pos, int frames, int pointerId = 0);
  // Down at the first point at `frame`; then one move per frame for `frames` frames, evenly spaced
  // along the polyline by distance, the last one on the final point; up at the final point in the
  // frame after the last move (so the dragged thing is seen at its end point for one frame before it
  // is released). A single point is a hold of `frames` frames.
  long Drag(long frame, std::span<const engine::Vec2> points, int frames, int pointerId = 0);
  long Drag(long frame, std::initializer_list<engine::Vec2> points, int frames, int pointerId = 0) {
    return Drag(frame, std::span<const engine::Vec2>(points.begin(), points.size()), frames, pointerId);
  }
  // Key down at `frame`, up in the next frame.
  long Press(long frame, engine::Key key);
  // Asks the application to end at `frame`.
  long Quit(long frame);

  void Poll(engine::InputFrame& frame) override;

  long NextFrame() const { return nextFrame_; }
  // The last frame that has something scheduled (-1 when nothing ever was).
  long LastScheduledFrame() const { return events_.empty() ? -1 : events_.back().frame; }
  // Whether everything scheduled has been delivered.
  bool Done() const { return cursor_ >= events_.size(); }
  // Forgets everything not yet delivered.
  void ClearPending() { events_.resize(cursor_); }

 private:
  enum class Kind : uint8_t { Pointer, Key, Quit };
  struct Event {
    long frame = 0;
    Kind kind = Kind::Pointer;
    engine::PointerSample pointer;
    engine::KeySample key;
  };
  long Schedule(Event e);

  // Sorted by frame; events of one frame keep the order they were scheduled in. Delivered events
  // stay before `cursor_`, so Poll only walks forward and allocates nothing.
  std::vector<Event> events_;
  size_t cursor_ = 0;
  long nextFrame_ = 0;
};

// --- audio -------------------------------------------------------------------------------------
// Clip length in seconds read from a WAV or OGG Vorbis file's headers, without decoding audio.
// Returns a negative value (and says why in `error`) when the file cannot be read as either.
double ReadClipLength(const std::string& filePath, std::string& error);

// An audio device that plays nothing but keeps exact time: a voice plays from the moment it starts
// until its clip's length has passed on the device's clock, which moves only in Advance(dt). Looping
// voices play until stopped. Everything asked of it is recorded for tests.
class SimulatedAudioDevice : public engine::AudioDevice {
 public:
  struct PlayRecord {
    engine::VoiceHandle voice = 0;
    std::string clipPath;
    float volume = 0.0f;
    bool loop = false;
    double time = 0.0;  // the device clock when it started
  };

  engine::ClipHandle LoadClip(const std::string& filePath) override;
  float ClipLength(engine::ClipHandle clip) const override;
  engine::VoiceHandle Play(engine::ClipHandle clip, float volume, bool loop) override;
  void Stop(engine::VoiceHandle voice) override;
  void SetVolume(engine::VoiceHandle voice, float volume) override;
  bool IsPlaying(engine::VoiceHandle voice) const override;
  void Advance(float dt) override;

  // --- queries for tests ---
  double Now() const { return now_; }
  // The file a clip was loaded from (empty for an unknown handle).
  const std::string& ClipPath(engine::ClipHandle clip) const;
  // The last volume given to the voice, as given (-1 for an unknown voice).
  float VolumeOf(engine::VoiceHandle voice) const;
  bool IsLooping(engine::VoiceHandle voice) const;
  // Every Play call that produced a voice, in order.
  const std::vector<PlayRecord>& PlayLog() const { return plays_; }
  size_t StopCount() const { return stops_; }
  // Voices playing right now, and whether any of them plays the clip loaded from `filePath`.
  size_t PlayingCount() const;
  bool IsClipPlaying(std::string_view filePath) const;
  void ClearLog() { plays_.clear(); }

 private:
  struct Clip {
    std::string path;
    double length = 0.0;
  };
  struct Voice {
    engine::ClipHandle clip = 0;
    float volume = 0.0f;
    bool loop = false;
    bool stopped = false;
    double start = 0.0;
  };
  const Voice* FindVoice(engine::VoiceHandle voice) const;
  bool Playing(const Voice& v) const;

  std::vector<Clip> clips_;    // handle - 1
  std::vector<Voice> voices_;  // handle - 1; handles are never reused, so a stale one stays stopped
  std::vector<int32_t> live_;  // indices of voices that may still be playing (pruned in Advance)
  std::vector<PlayRecord> plays_;
  size_t stops_ = 0;
  double now_ = 0.0;
};

// --- links -------------------------------------------------------------------------------------
class RecordingLinkOpener : public engine::LinkOpener {
 public:
  bool OpenLink(std::string_view url) override {
    opened_.emplace_back(url);
    return accept_;
  }
  // What OpenLink answers (true unless a test wants a refusal).
  void SetAccept(bool accept) { accept_ = accept; }
  const std::vector<std::string>& Opened() const { return opened_; }
  size_t Count() const { return opened_.size(); }
  void Clear() { opened_.clear(); }

 private:
  std::vector<std::string> opened_;
  bool accept_ = true;
};

// --- all of it ---------------------------------------------------------------------------------
// Owns one of each; must outlive the App built on Backends().
struct HeadlessBackend {
  FixedClock clock;
  ScriptedInput input;
  SimulatedAudioDevice audio;
  RecordingLinkOpener links;
  RecordingRenderer renderer;

  engine::Backends Backends() { return {&input, &clock, &renderer, &audio, &links}; }
};

}  // namespace platform::headless
