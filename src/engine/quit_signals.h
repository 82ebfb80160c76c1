#pragma once
// SIGINT and SIGTERM as a request to quit. Killed by either, a game would end on the spot and lose
// everything since its last save; while a QuitSignals lives, the signal only raises a flag, and
// QuitOnSignalInput turns that flag into the backend's quit event, so the game ends the way it ends
// when its window is closed: at the end of a frame, after saving.
//
// The flag is the one piece of process-wide state here: a signal handler can reach nothing else,
// and it does nothing but store to a volatile sig_atomic_t, which is async-signal-safe. A second
// signal of the same kind is not caught (the handler resets itself), so a game that hangs while
// ending can still be stopped.

#include <csignal>

#include "engine/backend.h"

namespace engine {

class QuitSignals {
 public:
  // Installs the handlers (and clears the flag); the previous handlers come back on destruction.
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // Whether SIGINT or SIGTERM arrived since the handlers were installed.
  static bool Received();
  // The last signal received (0 when none).
  static int LastSignal();

 private:
  struct sigaction m_previousInt {};
  struct sigaction m_previousTerm {};
};

// An input source that reports a quit once a quit signal has arrived; otherwise it is `inner`.
class QuitOnSignalInput final : public InputSource {
 public:
  explicit QuitOnSignalInput(InputSource& inner) : m_inner(inner) {}
  void Poll(InputFrame& frame) override;

 private:
  InputSource& m_inner;
  bool m_reported = false;
};

}  // namespace engine
