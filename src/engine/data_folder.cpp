#include "engine/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace engine {

namespace {

std::string Quoted(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

std::string ErrnoText(int error) {
  return std::strerror(error);
}

void LogRefused(std::string_view operation, std::string_view name) {
  Log::Error("data folder: cannot " + std::string(operation) + " " + Quoted(name) +
             ": not a plain relative file name inside the data folder");
}

bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

DataFolder::DataFolder(std::string root) : m_root(std::move(root)) {}

DataFolder::~DataFolder() {
  if (m_lockFd >= 0) ::close(m_lockFd);  // releases the lock
}

std::string DataFolder::PathOf(std::string_view name) const {
  if (name.empty() || name.front() == '/' || name.back() == '/') return {};
  // A write renamed over the lock file would unlock the folder, and a data file named like a
  // temporary one would be removed at the next start.
  if (name == kLockFileName || name.ends_with(kTemporarySuffix)) return {};
  // Backslashes and NULs have no business in our file names; refusing them keeps a name from meaning
  // something else on another platform or to the C library.
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return {};
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    if (slash == std::string_view::npos) slash = name.size();
    const std::string_view component = name.substr(start, slash - start);
    if (component == ".." || component.empty()) return {};
    start = slash + 1;
  }
  if (m_root.empty()) return std::string(name);
  std::string path = m_root;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

bool DataFolder::Exists(std::string_view name) const {
  const std::string path = PathOf(name);
  if (path.empty()) {
    LogRefused("check", name);
    return false;
  }
  return IsRegularFile(path);
}

FileRead DataFolder::ReadFile(std::string_view name, size_t maxBytes) const {
  FileRead result;
  FileBytes bytes = ReadFileInto(name, result.contents, 0, maxBytes);
  result.state = bytes.state;
  result.error = std::move(bytes.error);
  result.contents.resize(bytes.contents.size());
  return result;
}

FileBytes DataFolder::ReadFileInto(std::string_view name, std::string& buffer, size_t padding,
                                   size_t maxBytes) const {
  FileBytes result;
  const std::string path = PathOf(name);
  if (path.empty()) {
    result.state = FileState::Unreadable;
    result.error = "not a plain relative file name inside the data folder";
    return result;
  }
  auto fail = [&result](std::string error) {
    result.state = FileState::Unreadable;
    result.error = std::move(error);
    return result;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Only a name with nothing behind it is absent. Anything else (a permission, too many open
    // files, an I/O error) says nothing about what the file holds.
    if (errno == ENOENT) return result;
    return fail(ErrnoText(errno));
  }
  if (m_readFailure) {
    ::close(fd);
    return fail(ErrnoText(*m_readFailure));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
    ::close(fd);
    result.state = FileState::TooLarge;
    result.error =
        std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) + "-byte cap";
    return result;
  }
  // Bytes [0, room) of the buffer take the file; the padding stays after them. One spare byte: the
  // read that sees the end of the file needs room, and growing the buffer then would copy the whole
  // file once more. The buffer is only ever grown, so a kept one is cleared once, not on every read.
  const size_t wanted = static_cast<size_t>(st.st_size) + 1;
  if (buffer.size() < wanted + padding) buffer.resize(wanted + padding);
  size_t room = buffer.size() - padding;
  size_t done = 0;
  while (true) {
    if (done == room) {  // the file grew meanwhile
      if (done > maxBytes) {
        ::close(fd);
        result.state = FileState::TooLarge;
        result.error = "it grew past the " + std::to_string(maxBytes) + "-byte cap while being read";
        return result;
      }
      room = std::min(room * 2, maxBytes == SIZE_MAX ? SIZE_MAX - padding : maxBytes + 1);
      buffer.resize(room + padding);
    }
    const ssize_t n = ::read(fd, buffer.data() + done, room - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return fail(ErrnoText(error));
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  result.contents = std::string_view(buffer.data(), done);
  result.state = FileState::Read;
  return result;
}

std::optional<std::string> DataFolder::Read(std::string_view name) const {
  FileRead file = ReadFile(name);
  if (file.state == FileState::Read) return std::move(file.contents);
  if (file.state == FileState::Unreadable || file.state == FileState::TooLarge) {
    if (PathOf(name).empty())
      LogRefused("read", name);
    else
      Log::Error("data folder: cannot read " + PathOf(name) + ": " + file.error);
  }
  return std::nullopt;
}

bool DataFolder::Claim() {
  if (m_access == Access::Unclaimed) {
    m_access = TakeLock();
    // Every writer holds the lock, so whatever temporary file is here now belongs to no live write.
    if (m_access == Access::Owner) RemoveStaleTemporaryFiles();
  }
  return CanWrite();
}

DataFolder::Access DataFolder::TakeLock() {
  auto withoutLock = [this](const std::string& why) {
    Log::Warning("data folder " + m_root + ": cannot lock it (" + why +
                 "): saving without a lock, so another copy of the game must not use it at the same time");
    return Access::OwnerWithoutLock;
  };
  std::error_code ec;
  if (!m_root.empty()) std::filesystem::create_directories(m_root, ec);
  if (ec) return withoutLock("cannot create it: " + ec.message());
  const std::string lockPath =
      m_root.empty() ? std::string(kLockFileName) : m_root + "/" + std::string(kLockFileName);
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return withoutLock("cannot open " + lockPath + ": " + ErrnoText(errno));
  int result = 0;
  do result = ::flock(fd, LOCK_EX | LOCK_NB);
  while (result != 0 && errno == EINTR);
  if (result != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      Log::Warning("data folder " + m_root +
                   " is in use by another copy of the game: this copy runs without saving");
      return Access::ReadOnly;
    }
    return withoutLock(ErrnoText(error));
  }
  m_lockFd = fd;
  return Access::Owner;
}

void DataFolder::RemoveStaleTemporaryFiles() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path top = m_root.empty() ? fs::path(".") : fs::path(m_root);
  int removed = 0;
  for (auto it = fs::directory_iterator(top, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code entryError;
    if (!it->path().filename().string().ends_with(kTemporarySuffix) || it->is_symlink(entryError) ||
        !it->is_regular_file(entryError))
      continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  if (removed > 0)
    Log::Info("data folder: removed " + std::to_string(removed) + " unfinished temporary file" +
              (removed == 1 ? "" : "s") + " left by an earlier run");
}

bool DataFolder::FailsByInjection() {
  ++m_fileCalls;
  if (!m_injectedFault || m_injectedFault->call != m_fileCalls) return false;
  errno = m_injectedFault->error;
  return true;
}

int DataFolder::CreateTemporaryFile(const std::string& path, std::string& temp, std::string& failure) {
  // Named by process and count, and created exclusively: a name that is taken (a crashed run with
  // the same process id, another copy) is skipped, never opened.
  const std::string stem = path + "." + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = stem + std::to_string(m_nextTemporary++) + std::string(kTemporarySuffix);
    if (FailsByInjection()) {
      failure = "cannot create " + temp + ": " + ErrnoText(errno);
      return -1;
    }
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST) {
      failure = "cannot create " + temp + ": " + ErrnoText(errno);
      return -1;
    }
  }
  failure = "cannot create a temporary file beside it: every name tried is taken";
  return -1;
}

bool DataFolder::Write(std::string_view name, std::string_view contents) {
  const std::string path = PathOf(name);
  if (path.empty()) {
    LogRefused("write", name);
    return false;
  }
  if (!Claim()) return false;
  std::string temp;
  std::string failure;

  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (ec) {
    Log::Error("data folder: cannot write " + path + ": cannot create folder " + parent.string() + ": " +
               ec.message() + " (the previous file is kept)");
    return false;
  }

  const int fd = CreateTemporaryFile(path, temp, failure);
  if (fd < 0) {
    Log::Error("data folder: cannot write " + path + ": " + failure + " (the previous file is kept)");
    return false;
  }

  // The test seam stops the write part-way, exactly as a full disk would.
  const bool simulateFailure = m_failAfter && *m_failAfter < contents.size();
  const size_t toWrite = simulateFailure ? *m_failAfter : contents.size();
  size_t done = 0;
  while (done < toWrite) {
    const ssize_t n = FailsByInjection() ? -1 : ::write(fd, contents.data() + done, toWrite - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure = "write failed: " + ErrnoText(errno);
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (failure.empty() && simulateFailure) failure = "write failed after " + std::to_string(done) + " bytes";
  if (failure.empty() && (FailsByInjection() || ::fsync(fd) != 0))
    failure = "flush to disk failed: " + ErrnoText(errno);
  // The descriptor is closed even when the seam fails the call, so a failed close leaks nothing.
  const bool closeInjected = FailsByInjection();
  const int closeError = closeInjected ? errno : 0;
  const int closeResult = ::close(fd);
  if (failure.empty() && closeInjected) failure = "close failed: " + ErrnoText(closeError);
  if (failure.empty() && closeResult != 0) failure = "close failed: " + ErrnoText(errno);
  if (failure.empty() && (FailsByInjection() || ::rename(temp.c_str(), path.c_str()) != 0))
    failure = "cannot replace the old file: " + ErrnoText(errno);

  if (!failure.empty()) {
    ::unlink(temp.c_str());
    Log::Error("data folder: cannot write " + path + ": " + failure + " (the previous file is kept)");
    return false;
  }
  // The folder itself is not flushed: until the next journal commit a crash may bring back the
  // previous file, which is complete too. The contract is "old or new, never half", and a directory
  // flush would add a second disk round trip to every save.
  return true;
}

bool DataFolder::Delete(std::string_view name) {
  const std::string path = PathOf(name);
  if (path.empty()) {
    LogRefused("delete", name);
    return false;
  }
  if (!Claim()) return false;
  if (::unlink(path.c_str()) == 0) return true;
  if (errno != ENOENT) Log::Error("data folder: cannot delete " + path + ": " + ErrnoText(errno));
  return false;
}

std::optional<std::string> DataFolder::MoveAside(std::string_view name, std::string* failure) {
  const std::string path = PathOf(name);
  if (path.empty()) {
    LogRefused("move aside", name);
    if (failure) *failure = "not a plain relative file name inside the data folder";
    return std::nullopt;
  }
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (failure)
      *failure = why;
    else
      Log::Error("data folder: cannot move " + path + " aside: " + why);
    return std::nullopt;
  };
  if (!Claim()) {  // said once, when the folder was found in use
    if (failure) *failure = "another copy of the game owns the data folder";
    return std::nullopt;
  }
  if (!PathExists(path)) {
    if (failure) {
      *failure = "it does not exist";
    } else {
      Log::Warning("data folder: cannot move " + path + " aside: it does not exist");
    }
    return std::nullopt;
  }
  // At most kMaxBrokenCopies copies of a file are kept, so a file damaged again and again can always
  // be kept and the folder cannot fill up with them: the first free number is used, and when every
  // number is taken the copy set aside longest ago makes room.
  std::string chosen;
  int64_t oldestTime = INT64_MAX;
  std::string oldest;
  for (int n = 1; n <= kMaxBrokenCopies && chosen.empty(); ++n) {
    std::string candidate = std::string(name) + ".broken-" + std::to_string(n);
    struct stat st {};
    if (::lstat(PathOf(candidate).c_str(), &st) != 0) {
      chosen = std::move(candidate);
      break;
    }
    const int64_t setAside = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    if (setAside < oldestTime) {
      oldestTime = setAside;
      oldest = std::move(candidate);
    }
  }
  if (m_moveAsideFailure) return fail(ErrnoText(*m_moveAsideFailure));
  if (chosen.empty()) {
    if (FailsByInjection() || ::unlink(PathOf(oldest).c_str()) != 0)
      return fail("cannot remove the oldest broken copy " + oldest + ": " + ErrnoText(errno));
    Log::Info("data folder: removed the oldest broken copy " + oldest + " to make room (at most " +
              std::to_string(kMaxBrokenCopies) + " are kept)");
    chosen = oldest;
  }
  const std::string chosenPath = PathOf(chosen);
  if (FailsByInjection() || ::rename(path.c_str(), chosenPath.c_str()) != 0) return fail(ErrnoText(errno));
  // Its time becomes the time it was set aside, which is what the oldest copy is told by.
  ::utimensat(AT_FDCWD, chosenPath.c_str(), nullptr, 0);
  Log::Warning("data folder: moved damaged file " + path + " aside as " + chosen);
  return chosen;
}

std::string DataFolder::Choose(std::string_view override, std::string_view platformDefault) {
  if (!override.empty()) return std::string(override);
  if (const char* env = std::getenv("QUENFOLD_DATA_DIR"); env && *env) return env;
  return std::string(platformDefault);
}

}  // namespace engine
