#pragma once
// While alive, the process has no free file descriptor: the next open fails with EMFILE, as it does in
// a game that has run out of them. Real, so it works for root too (permissions do not stop root).

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace enginetest {

class NoFreeFileDescriptors {
 public:
  NoFreeFileDescriptors() {
    ::getrlimit(RLIMIT_NOFILE, &m_saved);
    // Opens take the lowest free number; a limit at that number leaves none that may be taken.
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(lowestFree);
    rlimit limit = m_saved;
    limit.rlim_cur = static_cast<rlim_t>(lowestFree);
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
  ~NoFreeFileDescriptors() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
  NoFreeFileDescriptors(const NoFreeFileDescriptors&) = delete;
  NoFreeFileDescriptors& operator=(const NoFreeFileDescriptors&) = delete;

 private:
  rlimit m_saved{};
};

}  // namespace enginetest
