#pragma once
// What the monkey soak watches besides crashes and sanitizer reports: a log line that comes back
// nearly every frame (a warning spamming the log, a retry that never ends), and resident memory that
// keeps growing once the game has warmed up.

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"

namespace quenfold {

// Counts, per identical line, the frames it was logged in among the last `window` frames; a line
// logged in more than `maxShare` of them is reported (once).
class RepeatedLineWatch {
 public:
  explicit RepeatedLineWatch(long window = 200, double maxShare = 0.5)
      : m_window(window), m_maxShare(maxShare) {}

  struct Finding {
    std::string line;
    long frame = 0;       // the frame the line passed the share
    long framesSeen = 0;  // frames of the window it was logged in
  };

  // The lines logged in frame `frame` (frames given in increasing order). Returns the lines that pass
  // the share in this frame for the first time.
  std::vector<Finding> Frame(long frame, const std::vector<engine::LogLine>& lines);

 private:
  long m_window;
  double m_maxShare;
  // Per line: the frames (within the window) it was logged in, oldest first.
  std::map<std::string, std::deque<long>, std::less<>> m_seen;
  std::map<std::string, bool, std::less<>> m_reported;
};

// Resident memory samples of one run. After `warmUpFrames`, the samples are split in thirds: the
// memory is growing steadily when even the smallest sample of the last third is more than
// `marginKb` above the largest of the first (a spike or a cache filled once does not count).
class MemoryTrend {
 public:
  MemoryTrend(long warmUpFrames, long marginKb) : m_warmUp(warmUpFrames), m_marginKb(marginKb) {}

  void Sample(long frame, long residentKb);
  // The growth in KB when it passes the margin; nothing when flat or too few samples to judge.
  std::optional<long> SteadyGrowthKb() const;
  long peakKb() const { return m_peakKb; }

 private:
  long m_warmUp;
  long m_marginKb;
  long m_peakKb = 0;
  std::vector<long> m_afterWarmUp;
};

// Whether a line logged while the child plays shows a fault: any error (nothing a child does may
// cause one: bad content is caught by the content check before anyone plays), and any warning about
// the saved files (a file the game itself wrote that it cannot read back or lock).
bool IsFaultLine(const engine::LogLine& line);

// This process's resident set in KB (0 when it cannot be read).
long ResidentKb();

}  // namespace quenfold
