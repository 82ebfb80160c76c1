// Which links may leave the game, and that every one goes through the grown-ups' gate: web and store
// links, and the game's own documents only when they resolve to a file directly in content/docs.

#include "engine/link_rules.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "engine/app.h"
#include "engine/log.h"
#include "platform/headless/headless_backend.h"
#include "support/link_gates.h"

namespace {

namespace fs = std::filesystem;

class LinkRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = fs::temp_directory_path() / ("quenfold_link_rules_" + std::to_string(getpid()));
    fs::remove_all(m_root);
    fs::create_directories(m_root / "content" / "docs" / "sub");
    Write(m_root / "content" / "docs" / "privacy_policy.html");
    Write(m_root / "content" / "docs" / "sub" / "deeper.html");
    Write(m_root / "content" / "build.json");
    Write(m_root / "outside.html");
    fs::create_symlink(m_root / "outside.html", m_root / "content" / "docs" / "link_out.html");
    fs::create_directory_symlink(m_root / "content" / "docs", m_root / "docs_alias");
  }
  void TearDown() override { fs::remove_all(m_root); }
  static void Write(const fs::path& p) { std::ofstream(p) << "<p>text</p>"; }
  std::string Content() const { return (m_root / "content").string(); }

  fs::path m_root;
};

TEST_F(LinkRulesTest, OnlyAShippedDocumentDirectlyInTheDocumentFolderResolves) {
  const std::string expected = fs::canonical(m_root / "content" / "docs" / "privacy_policy.html").string();
  EXPECT_EQ(engine::ShippedDocumentPath(Content(), "doc:privacy_policy.html"), expected);
  // Reached through another spelling of the content folder, it is still the same file.
  EXPECT_EQ(engine::ShippedDocumentPath(Content() + "/./", "doc:privacy_policy.html"), expected);
  for (const char* link :
       {"doc:", "doc:missing.html", "doc:../build.json", "doc:../../outside.html", "doc:sub/deeper.html",
        "doc:sub/../privacy_policy.html", "doc:link_out.html", "doc:/etc/passwd", "doc:privacy policy.html",
        "DOC:privacy_policy.html", "file:privacy_policy.html", "privacy_policy.html"}) {
    SCOPED_TRACE(link);
    EXPECT_EQ(engine::ShippedDocumentPath(Content(), link), "");
  }
  EXPECT_EQ(engine::ShippedDocumentPath("", "doc:privacy_policy.html"), "");
}

TEST_F(LinkRulesTest, TheApplicationOpensALinkOnlyOnceTheGateIsPassed) {
  platform::headless::HeadlessBackend backend;
  engine::LogCapture log;
  engine::AppConfig config;
  config.contentDir = Content();
  config.dataDir = (m_root / "data").string();
  engine::App app(config, backend.Backends());
  // Without a gate nothing opens at all.
  EXPECT_FALSE(app.OpenLink("https://example.org"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no grown-ups' gate"));

  testsupport::TestLinkGate gate;
  app.SetLinkGate(&gate);
  // Refused outright, without troubling the gate.
  for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "intent://x", "doc:../build.json"}) {
    SCOPED_TRACE(link);
    EXPECT_FALSE(app.OpenLink(link));
  }
  EXPECT_EQ(gate.Asked(), 0);

  // A document and a web link wait for the gate; a gate closed without passing opens nothing.
  ASSERT_TRUE(app.OpenLink("doc:privacy_policy.html"));
  EXPECT_EQ(backend.links.Count(), 0u);
  gate.Pass();
  ASSERT_TRUE(app.OpenLink("https://example.org/more"));
  EXPECT_TRUE(gate.HasPending());
  const std::vector<std::string> expected{
      "file://" + fs::canonical(m_root / "content" / "docs" / "privacy_policy.html").string()};
  EXPECT_EQ(backend.links.Opened(), expected);

  app.ClearLinkGate(&gate);
  EXPECT_EQ(app.linkGate(), nullptr);
  EXPECT_FALSE(app.OpenLink("https://example.org"));
}

// A link is bounded and holds nothing that could disguise it, whatever its scheme; a refused one is
// written to the log short and with every unprintable byte escaped.
TEST_F(LinkRulesTest, ALongOrDisguisedLinkIsRefusedBeforeItIsLoggedOrOpened) {
  const std::string base = "https://example.org/";
  struct Case {
    std::string url;
    bool clean;
  } cases[] = {
      {base + std::string(engine::kMaxLinkLength - base.size(), 'a'), true},
      {base + std::string(engine::kMaxLinkLength - base.size() + 1, 'a'), false},
      {base + "caf\xc3\xa9", true},                // a non-ASCII letter is fine
      {base + "\xe2\x80\xae" + "gpj.exe", false},  // U+202E right-to-left override
      {base + "a\xe2\x80\xaa"
              "b",
       false},  // U+202A embedding
      {base + "a\xe2\x81\xa6"
              "b\xe2\x81\xa9",
       false},  // U+2066..U+2069 isolates
      {base + "a\xe2\x80\x8f"
              "b",
       false},  // U+200F right-to-left mark
      {base + "a\xd8\x9c"
              "b",
       false},  // U+061C Arabic letter mark
      {base + "a\xc2\x85"
              "b",
       false},                      // U+0085, a C1 control
      {base + "a\x1b[2Jb", false},  // an escape sequence
      {base + "a\xff"
              "b",
       false},  // not UTF-8
      {base + "a\xc0\xaf"
              "b",
       false},  // an overlong "/"
      {std::string("https://exa") + '\0' + "mple.org", false},
      {base + std::string(3000, '\xff'), false},  // long, and every byte escaped in the log
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::LinkForLog(c.url));
    EXPECT_EQ(engine::IsCleanLink(c.url), c.clean);
    EXPECT_EQ(engine::IsWebOrStoreLink(c.url), c.clean);
  }

  platform::headless::HeadlessBackend backend;
  engine::AppConfig config;
  config.contentDir = Content();
  config.dataDir = (m_root / "data").string();
  engine::App app(config, backend.Backends());
  testsupport::TestLinkGate gate;
  app.SetLinkGate(&gate);
  for (const Case& c : cases) {
    if (c.clean) continue;
    for (const std::string& url : {c.url, "doc:" + c.url.substr(base.size())}) {
      SCOPED_TRACE(engine::LinkForLog(url));
      engine::LogCapture log;
      EXPECT_FALSE(app.OpenLink(url));
      ASSERT_EQ(log.Lines().size(), 1u);
      const std::string& line = log.Lines().front().text;
      EXPECT_LT(line.size(), 400u);
      for (const char ch : line) {
        const auto u = static_cast<unsigned char>(ch);
        EXPECT_TRUE(u >= 0x20 && u < 0x7F) << "byte " << static_cast<int>(u) << " in the log line";
      }
    }
  }
  EXPECT_EQ(gate.Asked(), 0);
  EXPECT_EQ(backend.links.Count(), 0u);
  EXPECT_EQ(engine::LinkForLog("a\nb\\c"),
            "a\\x0a"
            "b\\x5c"
            "c");
}

// The one place that hands a link to the system is the application's gated OpenLink: no other code
// outside the backends names the link opener's operations or reaches the backends' opener.
TEST(LinkPaths, NothingButTheApplicationReachesTheLinkOpener) {
  const fs::path src = fs::path(QUENFOLD_CONTENT_DIR).parent_path() / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  const std::regex opener(R"(OpenDocument\s*\(|LinkOpener|links->|\.links\b)");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& p = entry.path();
    if (p.extension() != ".cpp" && p.extension() != ".h") continue;
    const std::string rel = fs::relative(p, src).generic_string();
    ++files;
    // The backends implement the opener, the engine's backend and application files declare and
    // hold it, and the executable's runner hands it over.
    if (rel.starts_with("platform/") || rel == "engine/backend.h" || rel == "engine/app.h" ||
        rel == "engine/app.cpp")
      continue;
    std::ifstream in(p);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(std::regex_search(text, opener)) << rel << " reaches the link opener past the gate";
  }
  EXPECT_GT(files, 100);
}

}  // namespace
