/*
 * Turns the log lines and memory samples of a run into verdicts. RepeatedLineWatch keeps a sliding
 * window of frame numbers per line and remembers what it has reported; MemoryTrend gathers samples
 * through Sample and judges them only when SteadyGrowthKb is asked. The free functions classify
 * one line and read the process's present memory.
 */
#include "monkey_watch.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace quenfold {

std::vector<RepeatedLineWatch::Finding> RepeatedLineWatch::Frame(long frame,
                                                                 const std::vector<engine::LogLine>& lines) {
  std::vector<Finding> found;
  // A line logged many times in one frame counts once for that frame: the watch is about frames.
  std::set<std::string_view> thisFrame;
  for (const engine::LogLine& line : lines) thisFrame.insert(line.text);
  for (std::string_view text : thisFrame) {
    auto it = m_seen.find(text);
    if (it == m_seen.end()) it = m_seen.emplace(std::string(text), std::deque<long>{}).first;
    it->second.push_back(frame);
  }
  // Lines absent from this frame are aged here too, so stale ones leave the map. At frame 300 with
  // a window of 200, frames up to 100 drop out and 101 to 300 stay.
  for (auto it = m_seen.begin(); it != m_seen.end();) {
    std::deque<long>& frames = it->second;
    while (!frames.empty() && frames.front() <= frame - m_window) frames.pop_front();
    if (frames.empty()) {
      it = m_seen.erase(it);
      continue;
    }
    const long seen = static_cast<long>(frames.size());
    // Strictly more: a window of 200 with a share of 0.5 needs 101 frames. m_reported outlives the
    // m_seen entry, so a line that fades and returns is not reported again.
    if (static_cast<double>(seen) > m_maxShare * static_cast<double>(m_window) && !m_reported[it->first]) {
      m_reported[it->first] = true;
      found.push_back({it->first, frame, seen});
    }
    ++it;
  }
  return found;
}

void MemoryTrend::Sample(long frame, long residentKb) {
  m_peakKb = std::max(m_peakKb, residentKb);
  if (frame >= m_warmUp) m_afterWarmUp.push_back(residentKb);
}

std::optional<long> MemoryTrend::SteadyGrowthKb() const {
  const size_t third = m_afterWarmUp.size() / 3;
  // Fewer than six samples leave under two per third, too few to compare.
  if (third < 2) return std::nullopt;
  const long earlyMax =
      *std::max_element(m_afterWarmUp.begin(), m_afterWarmUp.begin() + static_cast<std::ptrdiff_t>(third));
  const long lateMin =
      *std::min_element(m_afterWarmUp.end() - static_cast<std::ptrdiff_t>(third), m_afterWarmUp.end());
  const long growth = lateMin - earlyMax;
  if (growth > m_marginKb) return growth;
  return std::nullopt;
}

bool IsFaultLine(const engine::LogLine& line) {
  if (line.level == engine::LogLevel::Error) return true;
  return line.level == engine::LogLevel::Warning && line.text.starts_with("data folder");
}

long ResidentKb() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  long size = 0, resident = 0;
  const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
  std::fclose(statm);
  if (read != 2) return 0;
  // statm counts in pages: 25 pages of 4096 bytes make 100 KB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace quenfold
