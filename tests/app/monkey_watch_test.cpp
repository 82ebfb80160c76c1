// The monkey soak's checks: a log line logged in most frames of a window is found (once), lines that
// come and go are not; resident memory that keeps growing after warm-up is found, noise, a single
// spike and growth during warm-up are not.

#include "monkey_watch.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using engine::LogLine;
using quenfold::MemoryTrend;
using quenfold::RepeatedLineWatch;

struct RepeatCase {
  const char* name;
  std::function<int(long)> timesInFrame;  // how often the line is logged in a frame
  long frames;
  long firstFoundAt;  // -1: never found
};

TEST(RepeatedLineWatch, FindsALineLoggedInMostFramesOfTheWindowOnce) {
  // Window 200, share 50 %: a line must be in 101 of the last 200 frames.
  const RepeatCase cases[] = {
      {"every frame", [](long) { return 1; }, 1000, 100},
      {"every other frame", [](long f) { return f % 2 == 0 ? 1 : 0; }, 1000, -1},
      {"two frames in three", [](long f) { return f % 3 != 2 ? 1 : 0; }, 1000, 150},
      {"every frame, but only for 100 frames", [](long f) { return f < 100 ? 1 : 0; }, 1000, -1},
      {"many times in every fourth frame", [](long f) { return f % 4 == 0 ? 50 : 0; }, 1000, -1},
      {"bursts of 40 frames, 100 apart", [](long f) { return f % 140 < 40 ? 1 : 0; }, 2000, -1},
      {"after a quiet start, every frame", [](long f) { return f >= 500 ? 1 : 0; }, 1000, 600},
  };
  for (const RepeatCase& c : cases) {
    SCOPED_TRACE(c.name);
    RepeatedLineWatch watch;
    long foundAt = -1;
    int findings = 0;
    for (long f = 0; f < c.frames; ++f) {
      std::vector<LogLine> lines{{LogLevel::Info, "another line, in frame " + std::to_string(f)}};
      for (int i = c.timesInFrame(f); i > 0; --i)
        lines.push_back({LogLevel::Warning, "no such sprite: x.svg"});
      for (const RepeatedLineWatch::Finding& found : watch.Frame(f, lines)) {
        EXPECT_EQ(found.line, "no such sprite: x.svg");
        EXPECT_GT(found.framesSeen, 100);
        if (foundAt < 0) foundAt = found.frame;
        ++findings;
      }
    }
    EXPECT_EQ(foundAt, c.firstFoundAt);
    EXPECT_LE(findings, 1);
  }
}

TEST(IsFaultLine, ErrorsAndWarningsAboutTheSavedFilesAreFaults) {
  const struct {
    LogLine line;
    bool fault;
  } cases[] = {
      {{LogLevel::Error, "cannot start scene kitchen"}, true},
      {{LogLevel::Warning, "data folder: moved damaged file /d/ptddata.txt aside as /d/ptddata.txt.broken-1"},
       true},
      {{LogLevel::Warning, "data folder /d: cannot lock it (busy); playing without saving"}, true},
      {{LogLevel::Warning, "audio: no device; the game runs silent"}, false},
      {{LogLevel::Info, "data folder: /d"}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(quenfold::IsFaultLine(c.line), c.fault) << c.line.text;
}

struct TrendCase {
  const char* name;
  std::function<long(long)> residentKb;  // at a frame; sampled every 30 frames over 3000
  bool growing;
};

TEST(MemoryTrend, FindsSteadyGrowthAfterWarmUpOnly) {
  const long mb = 1024;
  const TrendCase cases[] = {
      {"flat", [](long) { return 80 * mb; }, false},
      {"noisy around a level", [&](long f) { return 80 * mb + ((f / 30) % 7) * 3 * mb; }, false},
      {"a leak of 2 MB a second", [&](long f) { return 80 * mb + f / 60 * 2 * mb; }, true},
      {"slow growth within the margin", [&](long f) { return 80 * mb + f / 300 * mb / 2; }, false},
      {"grows during warm-up, then flat", [&](long f) { return f < 1000 ? 40 * mb + f / 10 * mb : 140 * mb; },
       false},
      {"one spike near the end", [&](long f) { return f == 2700 ? 300 * mb : 80 * mb; }, false},
  };
  for (const TrendCase& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryTrend trend(1000, 16 * mb);
    for (long f = 0; f < 3000; f += 30) trend.Sample(f, c.residentKb(f));
    EXPECT_EQ(trend.SteadyGrowthKb().has_value(), c.growing);
  }
}

TEST(MemoryTrend, NeedsSamplesAfterWarmUpToJudge) {
  MemoryTrend trend(1000, 16);
  for (long f = 0; f < 1000; f += 30) trend.Sample(f, f * 100);  // all within warm-up
  trend.Sample(1000, 1);
  EXPECT_FALSE(trend.SteadyGrowthKb().has_value());
  EXPECT_EQ(trend.peakKb(), 99000);
}

TEST(ResidentKb, ReadsThisProcessesResidentSet) {
  const long before = quenfold::ResidentKb();
  ASSERT_GT(before, 0);
  // Touching 64 MB makes it resident.
  std::vector<char> block(64u << 20, 1);
  EXPECT_GE(quenfold::ResidentKb(), before + 60 * 1024);
  EXPECT_EQ(block[block.size() / 2], 1);
}

}  // namespace
