#include "engine/data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

DataFolder::DataFolder(std::string root) : root_(std::move(root)) {}

std::string DataFolder::PathOf(std::string_view name) const {
  if (name.empty() || name.front() == '/' || name.back() == '/') return {};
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
  if (root_.empty()) return std::string(name);
  std::string path = root_;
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

std::optional<std::string> DataFolder::Read(std::string_view name) const {
  const std::string path = PathOf(name);
  if (path.empty()) {
    LogRefused("read", name);
    return std::nullopt;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is the normal first-run case: no log line.
    if (errno != ENOENT) Log::Error("data folder: cannot read " + path + ": " + ErrnoText(errno));
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Log::Error("data folder: cannot read " + path + ": not a regular file");
    ::close(fd);
    return std::nullopt;
  }
  std::string contents;
  // One spare byte: the read that sees the end of the file needs room, and growing the string then
  // would copy the whole file once more.
  contents.resize(static_cast<size_t>(st.st_size) + 1);
  size_t done = 0;
  while (true) {
    if (done == contents.size()) contents.resize(contents.size() * 2);  // the file grew meanwhile
    const ssize_t n = ::read(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Log::Error("data folder: cannot read " + path + ": " + ErrnoText(errno));
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  contents.resize(done);
  return contents;
}

bool DataFolder::Write(std::string_view name, std::string_view contents) {
  const std::string path = PathOf(name);
  if (path.empty()) {
    LogRefused("write", name);
    return false;
  }
  const std::string temp = path + ".tmp";
  std::string failure;
  int fd = -1;

  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (ec) {
    Log::Error("data folder: cannot write " + path + ": cannot create folder " + parent.string() + ": " +
               ec.message());
    return false;
  }

  fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("data folder: cannot write " + path + ": cannot create " + temp + ": " + ErrnoText(errno));
    return false;
  }

  // The test seam stops the write part-way, exactly as a full disk would.
  const bool simulateFailure = failAfter_ && *failAfter_ < contents.size();
  const size_t toWrite = simulateFailure ? *failAfter_ : contents.size();
  size_t done = 0;
  while (done < toWrite) {
    const ssize_t n = ::write(fd, contents.data() + done, toWrite - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure = "write failed: " + ErrnoText(errno);
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (failure.empty() && simulateFailure) failure = "write failed after " + std::to_string(done) + " bytes";
  if (failure.empty() && ::fsync(fd) != 0) failure = "flush to disk failed: " + ErrnoText(errno);
  const int closeResult = ::close(fd);
  if (failure.empty() && closeResult != 0) failure = "close failed: " + ErrnoText(errno);
  if (failure.empty() && ::rename(temp.c_str(), path.c_str()) != 0)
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
  if (::unlink(path.c_str()) == 0) return true;
  if (errno != ENOENT) Log::Error("data folder: cannot delete " + path + ": " + ErrnoText(errno));
  return false;
}

std::optional<std::string> DataFolder::MoveAside(std::string_view name) {
  const std::string path = PathOf(name);
  if (path.empty()) {
    LogRefused("move aside", name);
    return std::nullopt;
  }
  if (!PathExists(path)) {
    Log::Warning("data folder: cannot move " + path + " aside: it does not exist");
    return std::nullopt;
  }
  // Bounded so a folder full of old broken copies cannot keep us looping.
  for (int n = 1; n <= 10000; ++n) {
    std::string candidate = std::string(name) + ".broken-" + std::to_string(n);
    const std::string candidatePath = PathOf(candidate);
    if (PathExists(candidatePath)) continue;
    if (::rename(path.c_str(), candidatePath.c_str()) != 0) {
      Log::Error("data folder: cannot move " + path + " aside: " + ErrnoText(errno));
      return std::nullopt;
    }
    Log::Warning("data folder: moved damaged file " + path + " aside as " + candidate);
    return candidate;
  }
  Log::Error("data folder: cannot move " + path + " aside: too many broken copies already");
  return std::nullopt;
}

std::string DataFolder::Choose(std::string_view override, std::string_view platformDefault) {
  if (!override.empty()) return std::string(override);
  if (const char* env = std::getenv("QUENFOLD_DATA_DIR"); env && *env) return env;
  return std::string(platformDefault);
}

}  // namespace engine
