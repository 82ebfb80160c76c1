#pragma once
// The small interfaces a backend (SDL desktop, headless) implements for the engine. The engine layer
// never includes a backend header; the executable picks the backend.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

class DrawList;
class Resources;
class TextMetrics;

enum class PointerPhase { Down, Move, Up, Cancel };

// One pointer sample from the backend: the mouse is pointer 0, touch fingers have their own ids.
struct PointerSample {
  int pointerId = 0;
  PointerPhase phase = PointerPhase::Down;
  Vec2 screenPos;  // pixels, origin bottom left, y up
};

enum class Key { Back, S };

struct KeySample {
  Key key = Key::Back;
  bool down = true;
};

// Everything the backend collected since the previous frame.
struct InputFrame {
  std::vector<PointerSample> pointers;
  std::vector<KeySample> keys;
  // The game must end (a signal, a script): always honoured.
  bool quitRequested = false;
  // The player closed the window (the close button, the desktop's quit request): ends the game except
  // in kiosk mode.
  bool closeRequested = false;
  // The window lost the keyboard focus (another window came in front, or the phone's screen turned
  // off): the game may not get another frame before it is killed, so it saves.
  bool focusLost = false;
  // The app is about to go to the background (a phone's home button, a minimised window), and came
  // back from it.
  bool enteredBackground = false;
  bool enteredForeground = false;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Fills `frame` (cleared by the caller) with the input of the frame about to run.
  virtual void Poll(InputFrame& frame) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the previous frame.
  virtual float NextFrameDelta() = 0;
};

// Draws what the engine decided to draw: the frame's draw list, built by the engine from the scene
// tree (draw_list_builder.h). A renderer only submits it; it owns the fonts and the pictures.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual Vec2 ScreenSize() const = 0;
  // The display's density in pixels per inch where it says how large the screen is in the hand (a
  // phone or tablet); 0 where it does not (a desktop window, offscreen).
  virtual float DisplayDpi() const { return 0.0f; }
  // Where the list's sprite paths and the fonts are found (the application's content; null: none).
  virtual void SetResources(const Resources* resources) = 0;
  // The fonts texts are laid out with; null: texts are not drawn.
  virtual TextMetrics* textMetrics() = 0;
  // Submits one frame's list (and shows it).
  virtual void Render(const DrawList& list) = 0;
};

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Opens a web or store link with the system's handler; false when refused or failed.
  virtual bool OpenLink(std::string_view url) = 0;
  // Opens one of the game's own shipped documents, given by its canonical absolute path (already
  // checked to be a document inside the content folder), in the system's browser. A backend without
  // a browser refuses (false).
  virtual bool OpenDocument(const std::string& canonicalPath) {
    (void)canonicalPath;
    return false;
  }
};

// A loaded clip and the voices that play it.
using ClipHandle = int32_t;   // 0 is "no clip"
using VoiceHandle = int32_t;  // 0 is "no voice"

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Loads an OGG or WAV file; 0 when it cannot be read.
  virtual ClipHandle LoadClip(const std::string& filePath) = 0;
  virtual float ClipLength(ClipHandle clip) const = 0;
  virtual VoiceHandle Play(ClipHandle clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceHandle voice) = 0;
  virtual void SetVolume(VoiceHandle voice, float volume) = 0;
  virtual bool IsPlaying(VoiceHandle voice) const = 0;
  // Advances the device by the frame (the headless device moves its simulated clock here).
  virtual void Advance(float dt) = 0;
  // Holds every voice where it is (the app went to the background) and lets them go on again.
  virtual void SetPaused(bool paused) { (void)paused; }
};

}  // namespace engine
