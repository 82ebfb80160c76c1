/*
 * Checks how Resources maps names without extensions to files in a content folder, and how it
 * lists, loads and refuses them. Most tests write a sample folder, make a Resources over it and
 * query that. The file list is fixed when the object is made, from a scan or from a manifest
 * written by WriteManifest, so files must exist before that point to be found. LogCapture goes up
 * before the call whose messages are to be checked.
 */
#include "engine/resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content_folder.h"
#include "engine/log.h"

namespace engine {
namespace {

using enginetest::ContentFolder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Opened as binary so that no line ending is translated and the manifest can be compared byte for
// byte.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Covers the cases the tests tell apart: a file at the top, files in nested folders, a folder
// holding only subfolders, and a hidden file that must not become a resource.
void WriteSample(const ContentFolder& c) {
  c.Write("build.json", "{\"scenes\": []}");
  c.Write("locale/locale_en.json", "{\"hello\": \"Hello\"}");
  c.Write("locale/locale_ar.json", "{}");
  c.Write("sprites/bath/sponge.svg", "<svg/>");
  c.Write("sprites/bath/deep/bubble.png", "png");
  c.Write("sprites/bath/.DS_Store", "junk");
  c.Write("audio/sfx/pop.ogg", "ogg");
}

TEST(ResourcesTest, PathsWithoutExtensionFindTheirFiles) {
  ContentFolder c;
  WriteSample(c);
  Resources r(c.dir(), "");
  EXPECT_TRUE(r.Exists("locale/locale_en"));
  EXPECT_FALSE(r.Exists("locale/locale_en.json"));  // resources are named without the extension
  EXPECT_EQ(r.Extension("sprites/bath/sponge"), ".svg");
  EXPECT_EQ(r.FilePath("audio/sfx/pop"), c.dir() + "/audio/sfx/pop.ogg");
  EXPECT_EQ(r.LoadText("locale/locale_en"), "{\"hello\": \"Hello\"}");
  EXPECT_FALSE(r.Exists("sprites/bath/.DS_Store"));
  EXPECT_FALSE(r.Exists("sprites/bath/"));
}

// A scene file larger than any text the game reads is refused by its size: read whole, it would take
// its size in memory (a sparse file, so the test itself costs nothing).
TEST(ResourcesTest, ATextOverTheCapIsRefusedBeforeItIsRead) {
  ContentFolder c;
  c.Write("scenes/huge.json", "{}");
  const std::filesystem::path huge = std::filesystem::path(c.dir()) / "scenes/huge.json";
  std::error_code ec;
  // One byte over the cap is the smallest size to refuse. Where the file cannot be grown, the test
  // is skipped, not failed.
  std::filesystem::resize_file(huge, Resources::kMaxTextBytes + 1, ec);
  if (ec) GTEST_SKIP() << "no sparse file here: " << ec.message();
  Resources r(c.dir(), "");
  LogCapture log;
  EXPECT_EQ(r.LoadText("scenes/huge"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "-byte cap"));
  // The same Resources now reads the file, so its size is checked on each load and not remembered
  // from the scan.
  std::filesystem::resize_file(huge, Resources::kMaxTextBytes, ec);
  EXPECT_EQ(r.LoadText("scenes/huge").value_or("").size(), Resources::kMaxTextBytes);  // at the cap: read
}

TEST(ResourcesTest, MissingResourcesGiveNothing) {
  ContentFolder c;
  WriteSample(c);
  Resources r(c.dir(), "");
  // A name with no file, an empty name, two folders and a path that leaves the content folder.
  // Each query must report absence in its own way: false, no value or an empty extension.
  for (const char* path : {"locale/locale_fr", "", "sprites", "sprites/bath", "../outside"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(r.Exists(path));
    EXPECT_FALSE(r.FilePath(path).has_value());
    EXPECT_FALSE(r.LoadText(path).has_value());
    EXPECT_EQ(r.Extension(path), "");
  }
}

TEST(ResourcesTest, ListGivesDirectEntriesSorted) {
  ContentFolder c;
  WriteSample(c);
  c.Write("sprites/bath/apple.svg", "<svg/>");
  Resources r(c.dir(), "");
  // The file in the "deep" subfolder is left out because only direct entries count, and a trailing
  // slash on the folder name makes no difference.
  EXPECT_THAT(r.List("sprites/bath"), ElementsAre("sprites/bath/apple", "sprites/bath/sponge"));
  EXPECT_THAT(r.List("sprites/bath/"), ElementsAre("sprites/bath/apple", "sprites/bath/sponge"));
  EXPECT_THAT(r.List("locale"), ElementsAre("locale/locale_ar", "locale/locale_en"));
  EXPECT_THAT(r.List(""), ElementsAre("build"));
  EXPECT_THAT(r.List("sprites"), IsEmpty());  // only subfolders there
  EXPECT_THAT(r.List("nowhere"), IsEmpty());
  EXPECT_THAT(r.List("sprites/ba"), IsEmpty());  // a name prefix is not a folder
}

TEST(ResourcesTest, ManifestRoundTripReplacesTheFolderListing) {
  ContentFolder c;
  WriteSample(c);
  ContentFolder out("out");
  // The "sub" folder is not created here, so WriteManifest has to make it. The manifest lies
  // outside the content folder and so cannot list itself.
  const std::string manifest = (out.path() / "sub" / "content_manifest.json").string();
  ASSERT_TRUE(Resources::WriteManifest(c.dir(), manifest));
  EXPECT_EQ(
      ReadAll(manifest),
      "{\"files\":[\"audio/sfx/pop.ogg\",\"build.json\",\"locale/locale_ar.json\",\"locale/locale_en.json\","
      "\"sprites/bath/deep/bubble.png\",\"sprites/bath/sponge.svg\"]}\n");

  // A file added after the manifest was written is unknown to a manifest-backed Resources (the
  // listing comes from the manifest), and known to a scanning one.
  c.Write("sprites/bath/late.svg", "<svg/>");
  Resources listed(c.dir(), manifest);
  Resources scanned(c.dir(), "");
  EXPECT_FALSE(listed.Exists("sprites/bath/late"));
  EXPECT_TRUE(scanned.Exists("sprites/bath/late"));
  EXPECT_EQ(listed.Extension("sprites/bath/deep/bubble"), ".png");
  EXPECT_THAT(listed.List("sprites/bath"), ElementsAre("sprites/bath/sponge"));
  EXPECT_EQ(listed.LoadText("locale/locale_en"), "{\"hello\": \"Hello\"}");
}

TEST(ResourcesTest, UnchangedManifestIsNotRewritten) {
  ContentFolder c;
  WriteSample(c);
  ContentFolder out("out");
  const std::filesystem::path manifest = out.path() / "m.json";
  ASSERT_TRUE(Resources::WriteManifest(c.dir(), manifest.string()));
  // Dating the file an hour back makes any rewrite visible, even on a file system with coarse
  // timestamps.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(manifest, old);
  ASSERT_TRUE(Resources::WriteManifest(c.dir(), manifest.string()));
  EXPECT_EQ(std::filesystem::last_write_time(manifest), old);

  // A new content file changes the list, so this time the manifest must be written again.
  c.Write("audio/sfx/splash.wav", "wav");
  ASSERT_TRUE(Resources::WriteManifest(c.dir(), manifest.string()));
  EXPECT_NE(std::filesystem::last_write_time(manifest), old);
  EXPECT_NE(ReadAll(manifest).find("audio/sfx/splash.wav"), std::string::npos);
}

TEST(ResourcesTest, BrokenManifestFallsBackToScanning) {
  ContentFolder c;
  WriteSample(c);
  ContentFolder out("out");
  // A cut-off document, an array in place of the object, and a list entry that is not a string.
  // Each is logged as an error, and the folder is scanned instead, so the content stays reachable.
  for (const char* text : {"{\"files\": [\"a.svg\"", "[1, 2]", "{\"files\": [3]}"}) {
    SCOPED_TRACE(text);
    out.Write("m.json", text);
    LogCapture log;
    Resources r(c.dir(), (out.path() / "m.json").string());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "content manifest"));
    EXPECT_TRUE(r.Exists("sprites/bath/sponge"));
  }
}

TEST(ResourcesTest, MissingManifestScansAndMissingFolderIsLogged) {
  ContentFolder c;
  WriteSample(c);
  {
    LogCapture log;
    Resources r(c.dir(), (c.path() / "no_such_manifest.json").string());
    // A manifest that does not exist is a normal state and logs no error, unlike a broken one. A
    // missing content folder is an error, but the object can still be queried and is simply empty.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(r.Exists("audio/sfx/pop"));
  }
  LogCapture log;
  Resources r((c.path() / "nope").string(), "");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be listed"));
  EXPECT_THAT(r.List(""), IsEmpty());
  EXPECT_FALSE(Resources::WriteManifest((c.path() / "nope").string(), (c.path() / "m.json").string()));
}

// Names drop the extension, so star.svg and star.png collide. The warning names the shared path,
// ".png" wins because it sorts before ".svg", and the listing shows the path once.
TEST(ResourcesTest, TwoFilesWithOneResourcePathAreReportedAndOneWinsPredictably) {
  ContentFolder c;
  c.Write("sprites/star.svg", "svg");
  c.Write("sprites/star.png", "png");
  LogCapture log;
  Resources r(c.dir(), "");
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "share the resource path sprites/star"));
  EXPECT_EQ(r.Extension("sprites/star"), ".png");  // the first in sorted order
  EXPECT_THAT(r.List("sprites"), ElementsAre("sprites/star"));
}

}  // namespace
}  // namespace engine
