#include "engine/data_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quenfold-data-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path dir_;
};

TEST_F(DataFolderTest, WritesCreateTheFolderAndReadBack) {
  const fs::path root = dir_ / "deep" / "er";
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
  EXPECT_FALSE(fs::exists(root / "save.json.tmp"));
  EXPECT_FALSE(folder.Exists("slots"));  // a folder is not a file
}

TEST_F(DataFolderTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  LogCapture quiet;  // the failures below are expected to log
  DataFolder folder(dir_.string());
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
    EXPECT_FALSE(fs::exists(dir_ / "save.json.tmp"));
    folder.SetWriteFailureAfterForTest(std::nullopt);
  }
  // A failed first write leaves nothing behind at all.
  folder.SetWriteFailureAfterForTest(2);
  EXPECT_FALSE(folder.Write("fresh.json", "abcdef"));
  EXPECT_FALSE(fs::exists(dir_ / "fresh.json"));
  EXPECT_FALSE(fs::exists(dir_ / "fresh.json.tmp"));
  // The seam only trips when the data goes past it.
  folder.SetWriteFailureAfterForTest(6);
  EXPECT_TRUE(folder.Write("fresh.json", "abcdef"));
}

TEST_F(DataFolderTest, AWriteThatCannotCreateItsFolderFailsWithALogLine) {
  std::ofstream(dir_ / "blocker") << "a file where the folder should be";
  DataFolder folder((dir_ / "blocker" / "data").string());
  LogCapture log;
  EXPECT_FALSE(folder.Write("save.json", "x"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write"));
  EXPECT_EQ(Slurp(dir_ / "blocker"), "a file where the folder should be");
}

TEST_F(DataFolderTest, RefusesNamesThatLeaveTheFolder) {
  DataFolder folder((dir_ / "data").string());
  const std::string outsideName = "escaped-" + dir_.filename().string();
  const std::string refused[] = {
      "",     "..",   "../" + outsideName, "a/../../" + outsideName, "a/..", "/etc/passwd",
      "dir/", "a//b", "a\\..\\b",          std::string("a\0b", 3)};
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
  EXPECT_FALSE(fs::exists(dir_ / outsideName));
  EXPECT_FALSE(fs::exists(fs::path(dir_).parent_path() / outsideName));

  for (const char* allowed : {"save.json", "sub/save.json", "a..b", ".hidden", "./x"}) {
    EXPECT_EQ(folder.PathOf(allowed), (dir_ / "data").string() + "/" + allowed) << allowed;
  }
}

TEST_F(DataFolderTest, DeleteRemovesOnlyExistingFilesQuietly) {
  DataFolder folder(dir_.string());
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
  DataFolder folder(dir_.string());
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
