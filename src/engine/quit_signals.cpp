#include "engine/quit_signals.h"

#include <string>

#include "engine/log.h"

namespace engine {

namespace {

// Written only by the handler, read by the frame loop.
volatile std::sig_atomic_t g_quitSignal = 0;

extern "C" void OnQuitSignal(int signal) {
  g_quitSignal = signal;
}

void Install(int signal, struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = &OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the next signal of this kind takes its default action (ends the process).
  // SA_RESTART: a read or write that the signal interrupts goes on instead of failing.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(signal, &action, &previous);
}

}  // namespace

QuitSignals::QuitSignals() {
  g_quitSignal = 0;
  Install(SIGINT, m_previousInt);
  Install(SIGTERM, m_previousTerm);
}

QuitSignals::~QuitSignals() {
  sigaction(SIGINT, &m_previousInt, nullptr);
  sigaction(SIGTERM, &m_previousTerm, nullptr);
}

bool QuitSignals::Received() {
  return g_quitSignal != 0;
}

int QuitSignals::LastSignal() {
  return g_quitSignal;
}

void QuitOnSignalInput::Poll(InputFrame& frame) {
  m_inner.Poll(frame);
  if (!QuitSignals::Received()) return;
  frame.quitRequested = true;
  if (m_reported) return;
  m_reported = true;
  // Only the two signals below are caught.
  const char* name = QuitSignals::LastSignal() == SIGINT ? "SIGINT" : "SIGTERM";
  Log::Info(std::string("signal ") + name + ": the game ends as when its window is closed");
}

}  // namespace engine
