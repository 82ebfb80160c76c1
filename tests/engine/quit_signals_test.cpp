#include "engine/quit_signals.h"

#include <gtest/gtest.h>

#include <csignal>

#include "engine/log.h"
#include "platform/headless/headless_backend.h"

namespace {

volatile std::sig_atomic_t g_outerHandlerCalls = 0;
extern "C" void OuterHandler(int) {
  g_outerHandlerCalls = g_outerHandlerCalls + 1;
}

// While the handlers are installed, SIGTERM and SIGINT only raise the flag (the test process goes on),
// the wrapped input reports a quit from then on, and the handlers that were there before come back.
TEST(QuitSignals, ASignalBecomesAQuitRequestAndThePreviousHandlersComeBack) {
  std::signal(SIGTERM, &OuterHandler);
  std::signal(SIGINT, &OuterHandler);
  g_outerHandlerCalls = 0;
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    engine::LogCapture capture;
    platform::headless::ScriptedInput scripted;
    {
      const engine::QuitSignals signals;
      engine::QuitOnSignalInput input(scripted);
      engine::InputFrame frame;
      input.Poll(frame);
      EXPECT_FALSE(frame.quitRequested);
      EXPECT_FALSE(engine::QuitSignals::Received());

      std::raise(sig);
      EXPECT_TRUE(engine::QuitSignals::Received());
      EXPECT_EQ(engine::QuitSignals::LastSignal(), sig);
      for (int i = 0; i < 2; ++i) {
        frame = {};
        input.Poll(frame);
        EXPECT_TRUE(frame.quitRequested);
      }
      EXPECT_EQ(capture.Count(engine::LogLevel::Info), 1u);  // said once, not every frame
    }
    EXPECT_EQ(g_outerHandlerCalls, 0);
    std::raise(sig);
    EXPECT_EQ(g_outerHandlerCalls, 1);
    g_outerHandlerCalls = 0;
  }
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace
