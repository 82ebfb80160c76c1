#pragma once
// Types queued texts out character by character, one character per elapsed interval and at most one per
// call. Queued texts are appended to what was typed before. Characters are UTF-8 sequences, so letters of
// every language appear whole.

#include <deque>
#include <string>

#include "foundation/timer.h"

namespace vantrel {

class CTypeWriter {
 public:
  std::deque<std::string> m_texts;     // texts waiting to be typed
  std::deque<std::string> m_curChars;  // characters of the text being typed, one UTF-8 sequence each
  Timer m_timer;                       // its limit is the interval between characters
  std::string m_curText;               // typed so far

  explicit CTypeWriter(float duration);

  // A new timer with this interval (seconds per character).
  void SetDuration(float duration);
  void AddText(std::string text);
  bool IsTyping() const { return !m_texts.empty() || !m_curChars.empty(); }
  // txt gets the text typed so far. With no characters left: false when no text waits, otherwise the next
  // text's characters are queued (nothing typed yet) and true. With characters left: adds dt, and once the
  // interval has been exceeded types the next character and restarts the timer (overshoot is dropped);
  // true.
  bool Write(float dt, std::string& txt);
  // Empties both queues and the typed text.
  void Clear();
};

}  // namespace vantrel
