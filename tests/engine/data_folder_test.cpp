#include "engine/data_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/no_free_file_descriptors.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quenfold-data-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }

  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  static void Put(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  // The names in the folder (recursively), lock file aside, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(m_dir))
      if (e.is_regular_file() && e.path().filename() != DataFolder::kLockFileName)
        names.push_back(fs::relative(e.path(), m_dir).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path m_dir;
};

TEST_F(DataFolderTest, WritesCreateTheFolderAndReadBack) {
  const fs::path root = m_dir / "deep" / "er";
  DataFolder folder(root.string());
  EXPECT_FALSE(folder.Exists("save.json"));
  EXPECT_EQ(folder.Read("save.json"), std::nullopt);

  ASSERT_TRUE(folder.Write("save.json", "{\"a\":1}"));
  ASSERT_TRUE(folder.Write("slots/one.json", std::string("bin\0ary", 7)));
  EXPECT_TRUE(folder.Exists("save.json"));
  EXPECT_EQ(folder.Read("save.json"), "{\"a\":1}");
  EXPECT_EQ(folder.Read("slots/one.json"), std::string("bin\0ary", 7));

  ASSERT_TRUE(folder.Write("save.json", ""));  // a shorter file replaces a longer one whole
  EXPECT_EQ(folder.Read("save.json"), "");
  EXPECT_FALSE(folder.Exists("slots"));                         // a folder is not a file
  for (const auto& e : fs::recursive_directory_iterator(root))  // no temporary file is left behind
    EXPECT_FALSE(e.path().filename().string().ends_with(DataFolder::kTemporarySuffix)) << e.path();
}

// Only a name with nothing behind it is absent; a file that is there and cannot be read is reported
// as such, whatever stops the read, so that its owner knows not to write over it.
TEST_F(DataFolderTest, ReadTellsAnAbsentFileFromOneThatCannotBeRead) {
  DataFolder folder(m_dir.string());
  ASSERT_TRUE(folder.Write("save.json", "{\"stars\":3}"));

  FileRead absent = folder.ReadFile("missing.json");
  EXPECT_EQ(absent.state, FileState::Absent);
  FileRead read = folder.ReadFile("save.json");
  EXPECT_EQ(read.state, FileState::Read);
  EXPECT_EQ(read.contents, "{\"stars\":3}");

  struct Case {
    const char* label;
    std::function<void()> fault;
    std::function<void()> undo;
    const char* reason;
    bool missingStaysAbsent;  // false when the fault stops even telling that a name is free
  };
  std::optional<enginetest::NoFreeFileDescriptors> exhausted;
  std::vector<Case> cases = {
      {"injected I/O error", [&] { folder.SetReadFailureForTest(EIO); },
       [&] { folder.SetReadFailureForTest(std::nullopt); }, std::strerror(EIO), true},
      {"injected permission denial", [&] { folder.SetReadFailureForTest(EACCES); },
       [&] { folder.SetReadFailureForTest(std::nullopt); }, std::strerror(EACCES), true},
      {"no free file descriptor", [&] { exhausted.emplace(); }, [&] { exhausted.reset(); },
       std::strerror(EMFILE), false},
  };
  if (::geteuid() != 0)  // permissions do not stop root
    cases.push_back({"no read permission", [&] { fs::permissions(m_dir / "save.json", fs::perms::none); },
                     [&] { fs::permissions(m_dir / "save.json", fs::perms::owner_all); },
                     std::strerror(EACCES), true});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.fault();
    FileRead failed = folder.ReadFile("save.json");
    FileRead missing = folder.ReadFile("missing.json");  // a missing file stays absent under the fault
    c.undo();
    EXPECT_EQ(failed.state, FileState::Unreadable);
    EXPECT_EQ(failed.error, c.reason);
    EXPECT_EQ(failed.contents, "");
    if (c.missingStaysAbsent) {
      EXPECT_EQ(missing.state, FileState::Absent);
    }
    EXPECT_EQ(Slurp(m_dir / "save.json"), "{\"stars\":3}");
  }

  fs::create_directories(m_dir / "folder.json");  // something that is there but not a file
  FileRead notAFile = folder.ReadFile("folder.json");
  EXPECT_EQ(notAFile.state, FileState::Unreadable);
  EXPECT_EQ(notAFile.error, "not a regular file");

  // The plain read logs what the detailed one reports; a missing file stays silent.
  LogCapture log;
  folder.SetReadFailureForTest(EIO);
  EXPECT_EQ(folder.Read("save.json"), std::nullopt);
  EXPECT_EQ(folder.Read("missing.json"), std::nullopt);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, std::strerror(EIO)));
}

// One buffer kept across reads of files larger and smaller than the last: each read gives exactly
// its file, with the padding asked for after it inside the buffer, and a file too large or missing
// gives no contents.
TEST_F(DataFolderTest, ReadsIntoAKeptBufferGiveEachFileExactlyWithPaddingAfterIt) {
  DataFolder folder(m_dir.string());
  const std::string large(200000, 'L');
  struct Case {
    const char* label;
    std::string contents;  // written first; empty name below: nothing written
    const char* name;
    size_t maxBytes;
    FileState state;
  };
  const Case cases[] = {
      {"a small file into an empty buffer", "{\"a\":1}", "save.json", SIZE_MAX, FileState::Read},
      {"a larger one grows the buffer", large, "save.json", SIZE_MAX, FileState::Read},
      {"a smaller one after it", "[1,2]", "save.json", SIZE_MAX, FileState::Read},
      {"an empty file", "", "save.json", SIZE_MAX, FileState::Read},
      {"over the cap", large, "save.json", 1000, FileState::TooLarge},
      {"a missing file", "", "missing.json", SIZE_MAX, FileState::Absent},
      {"the large one again", large, "save.json", SIZE_MAX, FileState::Read},
  };
  std::string buffer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (std::string_view(c.name) == "save.json") {
      ASSERT_TRUE(folder.Write(c.name, c.contents));
    }
    const FileBytes read = folder.ReadFileInto(c.name, buffer, 64, c.maxBytes);
    EXPECT_EQ(read.state, c.state);
    if (c.state != FileState::Read) {
      EXPECT_EQ(read.contents, "");
      continue;
    }
    EXPECT_EQ(read.contents, c.contents);
    EXPECT_EQ(read.contents.data(), buffer.data());
    EXPECT_GE(buffer.size(), read.contents.size() + 64);
  }
}

TEST_F(DataFolderTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  LogCapture quiet;  // the failures below are expected to log
  DataFolder folder(m_dir.string());
  const std::string oldContents = "{\"stars\":3}";
  const std::string newContents = "{\"stars\":4,\"more\":\"data\"}";
  for (size_t failAfter : {size_t{0}, size_t{5}, newContents.size() - 1}) {
    SCOPED_TRACE(failAfter);
    ASSERT_TRUE(folder.Write("save.json", oldContents));
    folder.SetWriteFailureAfterForTest(failAfter);
    LogCapture log;
    EXPECT_FALSE(folder.Write("save.json", newContents));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write"));
    EXPECT_EQ(folder.Read("save.json"), oldContents);
    EXPECT_EQ(Names(), std::vector<std::string>{"save.json"});  // no temporary file is left
    folder.SetWriteFailureAfterForTest(std::nullopt);
  }
  // A failed first write leaves nothing behind at all.
  folder.SetWriteFailureAfterForTest(2);
  EXPECT_FALSE(folder.Write("fresh.json", "abcdef"));
  EXPECT_EQ(Names(), std::vector<std::string>{"save.json"});
  // The seam only trips when the data goes past it.
  folder.SetWriteFailureAfterForTest(6);
  EXPECT_TRUE(folder.Write("fresh.json", "abcdef"));
}

TEST_F(DataFolderTest, AWriteThatCannotCreateItsFolderFailsWithALogLine) {
  std::ofstream(m_dir / "blocker") << "a file where the folder should be";
  DataFolder folder((m_dir / "blocker" / "data").string());
  LogCapture log;
  EXPECT_FALSE(folder.Write("save.json", "x"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write"));
  EXPECT_EQ(Slurp(m_dir / "blocker"), "a file where the folder should be");
}

TEST_F(DataFolderTest, RefusesNamesThatLeaveTheFolder) {
  DataFolder folder((m_dir / "data").string());
  const std::string outsideName = "escaped-" + m_dir.filename().string();
  const std::string refused[] = {
      "", "..", "../" + outsideName, "a/../../" + outsideName, "a/..", "/etc/passwd", "dir/", "a//b",
      "a\\..\\b", std::string("a\0b", 3),
      // The lock file, and names a start would take for a crashed write's temporary file.
      ".quenfold.lock", "save.json.quenfold-tmp", "sub/x.quenfold-tmp"};
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    EXPECT_EQ(folder.PathOf(name), "");
    LogCapture log;
    EXPECT_FALSE(folder.Write(name, "x"));
    EXPECT_EQ(folder.Read(name), std::nullopt);
    EXPECT_FALSE(folder.Delete(name));
    EXPECT_EQ(folder.MoveAside(name), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_TRUE(log.Contains("not a plain relative file name"));
  }
  EXPECT_FALSE(fs::exists(m_dir / outsideName));
  EXPECT_FALSE(fs::exists(fs::path(m_dir).parent_path() / outsideName));

  for (const char* allowed : {"save.json", "sub/save.json", "a..b", ".hidden", "./x"}) {
    EXPECT_EQ(folder.PathOf(allowed), (m_dir / "data").string() + "/" + allowed) << allowed;
  }
}

TEST_F(DataFolderTest, DeleteRemovesOnlyExistingFilesQuietly) {
  DataFolder folder(m_dir.string());
  ASSERT_TRUE(folder.Write("a.json", "1"));
  LogCapture log;
  EXPECT_TRUE(folder.Delete("a.json"));
  EXPECT_FALSE(folder.Exists("a.json"));
  EXPECT_FALSE(folder.Delete("a.json"));
  EXPECT_EQ(folder.Read("a.json"), std::nullopt);
  EXPECT_TRUE(log.Lines().empty());  // a missing file is normal, not an error
}

TEST_F(DataFolderTest, MoveAsideUsesTheFirstFreeNumber) {
  LogCapture log;
  DataFolder folder(m_dir.string());
  ASSERT_TRUE(folder.Write("save.json", "broken one"));
  EXPECT_EQ(folder.MoveAside("save.json"), "save.json.broken-1");
  ASSERT_TRUE(folder.Write("save.json", "broken two"));
  EXPECT_EQ(folder.MoveAside("save.json"), "save.json.broken-2");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "aside as save.json.broken-2"));
  EXPECT_FALSE(folder.Exists("save.json"));
  EXPECT_EQ(folder.Read("save.json.broken-1"), "broken one");
  EXPECT_EQ(folder.Read("save.json.broken-2"), "broken two");

  ASSERT_TRUE(folder.Delete("save.json.broken-1"));
  ASSERT_TRUE(folder.Write("save.json", "broken three"));
  EXPECT_EQ(folder.MoveAside("save.json"), "save.json.broken-1");
  EXPECT_EQ(folder.Read("save.json.broken-1"), "broken three");
  EXPECT_EQ(folder.Read("save.json.broken-2"), "broken two");

  EXPECT_EQ(folder.MoveAside("missing.json"), std::nullopt);

  // A move that the file system refuses leaves the file where it was, and says why.
  ASSERT_TRUE(folder.Write("save.json", "broken four"));
  folder.SetMoveAsideFailureForTest(EROFS);
  std::string failure;
  EXPECT_EQ(folder.MoveAside("save.json", &failure), std::nullopt);
  EXPECT_EQ(failure, std::strerror(EROFS));
  EXPECT_EQ(folder.Read("save.json"), "broken four");
  EXPECT_FALSE(folder.Exists("save.json.broken-3"));
}

// A file damaged at every start must not fill the folder with copies: once every number is taken,
// the copy set aside longest ago (by its time, not its number) makes room, and copies under other
// numbers are someone else's and stay.
TEST_F(DataFolderTest, BrokenCopiesAreCappedByRemovingTheOldest) {
  LogCapture log;
  DataFolder folder(m_dir.string());
  ASSERT_TRUE(folder.Write("save.json.broken-99", "not one of ours"));
  for (int i = 1; i <= DataFolder::kMaxBrokenCopies; ++i) {
    ASSERT_TRUE(folder.Write("save.json", "broken " + std::to_string(i)));
    ASSERT_EQ(folder.MoveAside("save.json"), "save.json.broken-" + std::to_string(i));
    // Set aside i hours ago, except the fourth, set aside a day ago.
    const auto age = std::chrono::hours(i == 4 ? 24 : i);
    fs::last_write_time(m_dir / ("save.json.broken-" + std::to_string(i)),
                        fs::file_time_type::clock::now() - age);
  }
  ASSERT_TRUE(folder.Write("save.json", "broken newest"));
  EXPECT_EQ(folder.MoveAside("save.json"), "save.json.broken-4");
  EXPECT_EQ(folder.Read("save.json.broken-4"), "broken newest");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "removed the oldest broken copy save.json.broken-4"));
  // The next one replaces the next oldest: the tenth, set aside ten hours ago.
  ASSERT_TRUE(folder.Write("save.json", "broken newer still"));
  EXPECT_EQ(folder.MoveAside("save.json"), "save.json.broken-10");
  EXPECT_EQ(folder.Read("save.json.broken-99"), "not one of ours");
  size_t copies = 0;
  for (const auto& e : fs::directory_iterator(m_dir))
    copies += e.path().filename().string().starts_with("save.json.broken-");
  EXPECT_EQ(copies, static_cast<size_t>(DataFolder::kMaxBrokenCopies) + 1);
}

// Two copies of the game on one folder: the first owns it, the second only reads, whether the second
// is another folder object of this process or another process.
TEST_F(DataFolderTest, ASecondCopyOnTheSameFolderNeverWrites) {
  auto first = std::make_unique<DataFolder>(m_dir.string());
  ASSERT_TRUE(first->Write("save.json", "first"));
  ASSERT_TRUE(first->Write("broken.json", "{"));

  {
    LogCapture log;
    DataFolder second(m_dir.string());
    EXPECT_FALSE(second.Claim());
    EXPECT_FALSE(second.CanWrite());
    EXPECT_FALSE(second.Write("save.json", "second"));
    EXPECT_FALSE(second.Write("new.json", "second"));
    EXPECT_FALSE(second.Delete("save.json"));
    EXPECT_EQ(second.MoveAside("broken.json"), std::nullopt);
    EXPECT_EQ(second.Read("save.json"), "first");  // reading is fine
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);   // said once, not at every refused write
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "in use by another copy of the game"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"broken.json", "save.json"}));
  EXPECT_EQ(Slurp(m_dir / "save.json"), "first");

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    LogCapture quiet;
    DataFolder other(m_dir.string());
    const bool wrote = other.Write("save.json", "other process");
    ::_exit(wrote ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the other process wrote into a folder it does not own";
  EXPECT_EQ(Slurp(m_dir / "save.json"), "first");
  EXPECT_TRUE(first->Write("save.json", "first again"));  // the owner keeps writing

  // Once the owner has gone, the next copy owns the folder.
  first.reset();
  DataFolder next(m_dir.string());
  EXPECT_TRUE(next.Write("save.json", "next"));
  EXPECT_EQ(Slurp(m_dir / "save.json"), "next");
}

// What a write cut short by a crash left behind is removed when the folder is next taken, but only
// by its owner: another copy's half-written temporary file may still be on its way to its rename.
TEST_F(DataFolderTest, TemporaryFilesLeftByACrashAreRemovedByTheOwner) {
  Put(m_dir / "save.json", "kept");
  Put(m_dir / "save.json.4242-0.quenfold-tmp", "half");
  Put(m_dir / "other.json.17-3.quenfold-tmp", "half");
  Put(m_dir / "notes.tmp", "kept");  // somebody else's, in a folder chosen by hand

  DataFolder owner(m_dir.string());
  EXPECT_TRUE(owner.Write("other.json", "x"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"notes.tmp", "other.json", "save.json"}));

  Put(m_dir / "save.json.99-0.quenfold-tmp", "the owner's write in progress");
  LogCapture quiet;
  DataFolder second(m_dir.string());
  EXPECT_FALSE(second.Write("other.json", "y"));
  EXPECT_TRUE(fs::exists(m_dir / "save.json.99-0.quenfold-tmp"));
}

// Each write makes its own temporary file exclusively: a file already at a temporary-looking name
// (another writer's, half-written) is never opened, emptied or renamed into place.
TEST_F(DataFolderTest, AWriteNeverUsesATemporaryFileItDidNotMake) {
  DataFolder folder(m_dir.string());
  ASSERT_TRUE(folder.Write("save.json", "zero"));  // the folder is ours from here on
  Put(m_dir / "save.json.tmp", "another writer's half");
  for (const char* contents : {"one", "two"}) {
    ASSERT_TRUE(folder.Write("save.json", contents));
    EXPECT_EQ(Slurp(m_dir / "save.json"), contents);
  }
  EXPECT_EQ(Slurp(m_dir / "save.json.tmp"), "another writer's half");
  EXPECT_EQ(Names(), (std::vector<std::string>{"save.json", "save.json.tmp"}));
}

TEST(DataFolderChooseTest, OverrideThenEnvironmentThenPlatformDefault) {
  const char* saved = std::getenv("QUENFOLD_DATA_DIR");
  const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
  struct Case {
    const char* override;
    const char* env;  // null: unset
    const char* expected;
  } cases[] = {
      {"/from/flag", "/from/env", "/from/flag"},
      {"", "/from/env", "/from/env"},
      {"", nullptr, "/platform"},
      {"", "", "/platform"},
      {"/from/flag", nullptr, "/from/flag"},
  };
  for (const Case& c : cases) {
    if (c.env)
      ::setenv("QUENFOLD_DATA_DIR", c.env, 1);
    else
      ::unsetenv("QUENFOLD_DATA_DIR");
    EXPECT_EQ(DataFolder::Choose(c.override, "/platform"), c.expected)
        << "override=" << c.override << " env=" << (c.env ? c.env : "(unset)");
  }
  if (previous)
    ::setenv("QUENFOLD_DATA_DIR", previous->c_str(), 1);
  else
    ::unsetenv("QUENFOLD_DATA_DIR");
}

}  // namespace
}  // namespace engine
