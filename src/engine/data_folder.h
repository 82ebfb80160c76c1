#pragma once
// The persistent data folder: small text files read and written whole. Every write is atomic (its own
// temporary file, flush to disk, rename over the old file), so a crash or a failed write never leaves
// a half-written file.
//
// One copy of the game at a time owns a folder: the owner holds an advisory lock on the folder's lock
// file for as long as it lives. Another copy on the same folder only reads; its writes, deletes and
// moves are refused, so two copies can never replace each other's files mid-write.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What a read found. Only Absent means the name is free: an Unreadable file is there and may hold
// saved progress, so its owner must not write over it before it has been read. TooLarge: the file is
// there and larger than the reader's cap, so it was not read at all (a huge file must not cost its
// size in memory).
enum class FileState { Read, Absent, Unreadable, TooLarge };

struct FileRead {
  FileState state = FileState::Absent;
  std::string contents;  // the whole file when Read
  std::string error;     // why, when Unreadable or TooLarge
};

// A file read into storage that the caller keeps between reads (see DataFolder::ReadFileInto).
struct FileBytes {
  FileState state = FileState::Absent;
  std::string_view contents;  // the whole file when Read, inside the caller's buffer
  std::string error;          // why, when Unreadable or TooLarge
};

class DataFolder {
 public:
  // The lock file, kept in the folder for good (removing it would let two copies lock two files).
  static constexpr std::string_view kLockFileName = ".quenfold.lock";
  // Every temporary file of a write ends so; no data file may (see PathOf), so whatever ends so at
  // start is what a write cut short by a crash left behind. Distinctive, so that a folder chosen by
  // hand (--data-dir) loses nothing of anyone else's.
  static constexpr std::string_view kTemporarySuffix = ".quenfold-tmp";

  explicit DataFolder(std::string root);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::string& root() const { return m_root; }
  // Joins a file name to the folder. Names are plain relative paths; ".." and absolute paths are
  // refused (empty result) so outside input cannot reach files outside the folder, and so are the
  // lock file and names ending like a temporary file.
  std::string PathOf(std::string_view name) const;

  // Takes the folder for this copy of the game, once: creates it, locks it, and removes the
  // temporary files of writes that a crash cut short (at the top of the folder, where the game's
  // files are; a sub-folder is not walked, so a large folder chosen by hand costs nothing at start). False
  // when another copy holds the lock (logged once): from then on this folder only reads. When no lock can be
  // made at all (a file system without locks), this copy writes without one, after a warning, and leaves
  // temporary files alone. Writes, deletes and moves make the claim themselves; the application makes it when
  // it starts.
  bool Claim();
  // False once another copy was found holding the folder.
  bool CanWrite() const { return m_access != Access::ReadOnly; }

  bool Exists(std::string_view name) const;
  // The whole file, or why not: Absent (silently) only when nothing is there; anything else that
  // stops the read (a permission, an I/O error, too many open files, a folder in its place) is
  // Unreadable. A file larger than `maxBytes` is TooLarge, told by its size before any of it is read.
  // Nothing is logged: the caller knows what the file means.
  FileRead ReadFile(std::string_view name, size_t maxBytes = SIZE_MAX) const;
  // ReadFile into `buffer`, which the caller keeps between reads: it grows when a file needs more
  // room but never shrinks, so reading a file about as large as the last one allocates, clears and
  // faults in nothing. At least `padding` readable bytes follow the contents inside `buffer` (for a
  // parser that reads ahead of the text's end); what they hold is unspecified. The contents stay
  // valid until `buffer` is next changed.
  FileBytes ReadFileInto(std::string_view name, std::string& buffer, size_t padding,
                         size_t maxBytes = SIZE_MAX) const;
  // ReadFile's contents; nullopt when the file does not exist (silently) or cannot be read (logged).
  std::optional<std::string> Read(std::string_view name) const;
  // Creates the folder (and any sub-folder in `name`) when needed. False (logged, old file kept) on
  // any failure; false without a log line when another copy owns the folder.
  bool Write(std::string_view name, std::string_view contents);
  // True when a file was removed; a missing file gives false without a log line.
  bool Delete(std::string_view name);
  // Moves a damaged file aside under a new name (name + ".broken-N", N from 1 to kMaxBrokenCopies:
  // the first free one, else the one set aside longest ago is removed); returns the new name. On
  // failure the reason goes to `failure` when given, else to the log.
  static constexpr int kMaxBrokenCopies = 10;
  std::optional<std::string> MoveAside(std::string_view name, std::string* failure = nullptr);

  // Test seams: make an operation fail as the operating system would.
  // A write fails after this many bytes have reached the temporary file.
  void SetWriteFailureAfterForTest(std::optional<size_t> bytes) { m_failAfter = bytes; }
  // Reading a file that is there fails with this error number (EIO, EMFILE, EACCES...).
  void SetReadFailureForTest(std::optional<int> error) { m_readFailure = error; }
  // Moving a file aside fails with this error number (EROFS, EBUSY...).
  void SetMoveAsideFailureForTest(std::optional<int> error) { m_moveAsideFailure = error; }
  // Every call a write or a move makes to the operating system (open, write, fsync, close, rename)
  // is counted from 1; the call numbered `call` fails with `error` (ENOSPC, EIO, EACCES, EROFS...)
  // as if the system had refused it. Counting goes on without a fault set, so a test can first
  // measure how many calls a save makes and then fail each one in turn.
  struct InjectedFault {
    size_t call = 0;
    int error = 0;
  };
  void SetInjectedFaultForTest(std::optional<InjectedFault> fault) { m_injectedFault = fault; }
  size_t FileCallsForTest() const { return m_fileCalls; }

  // The folder to use: `override` when set, else $QUENFOLD_DATA_DIR, else `platformDefault`.
  static std::string Choose(std::string_view override, std::string_view platformDefault);

 private:
  enum class Access { Unclaimed, Owner, OwnerWithoutLock, ReadOnly };

  // Owner with the lock held, ReadOnly when another copy holds it, OwnerWithoutLock when none can be
  // made.
  Access TakeLock();
  void RemoveStaleTemporaryFiles();
  // Opens a new temporary file beside `path`, made exclusively so that it is nobody else's; -1 (with
  // `failure` set) when none can be made.
  int CreateTemporaryFile(const std::string& path, std::string& temp, std::string& failure);
  // Counts one call to the operating system; true (with errno set) when the test seam fails it.
  bool FailsByInjection();

  std::string m_root;
  Access m_access = Access::Unclaimed;
  int m_lockFd = -1;
  // Numbers this folder's temporary files; with the process id it makes their names unique.
  unsigned long m_nextTemporary = 0;
  std::optional<size_t> m_failAfter;
  std::optional<int> m_readFailure;
  std::optional<int> m_moveAsideFailure;
  std::optional<InjectedFault> m_injectedFault;
  size_t m_fileCalls = 0;
};

}  // namespace engine
