// Only web and store links are opened, checked exactly on the scheme.

#include "platform/sdl/sdl_link_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"

namespace {

// Checks which links may leave the game and what happens to them. The first test runs a table of
// URLs through the scheme check alone; the other two call OpenLink on an opener built with a
// lambda in place of the real open call, so no browser starts and the result can be chosen.
TEST(SdlLinkOpener, SchemeTable) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"http://example.org", true},
      {"https://example.org/a?b=c#d", true},
      {"HTTPS://Example.org", true},  // the scheme is case-insensitive
      {"Http://example.org", true},
      {"market://details?id=org.example.game", true},
      {"market:details?id=x", true},
      {"MARKET://details?id=x", true},
      {"https://", false},  // nothing after the scheme
      {"market:", false},
      {"http:/example.org", false},
      {"http:example.org", false},
      {"https:://example.org", false},
      {"httpx://example.org", false},
      {"http", false},
      {"", false},
      {" https://example.org", false},  // no leading space tricks
      {"https://exa mple.org", false},
      {"https://example.org\n", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"mailto:someone@example.org", false},
      {"ftp://example.org", false},
      {"marketplace://x", false},
      {"xhttps://example.org", false},
  };
  // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it; the URL is
  // printed to tell which row failed.
  for (const Case& c : cases) EXPECT_EQ(platform::sdl::IsAllowedLink(c.url), c.allowed) << c.url;
}

TEST(SdlLinkOpener, OpensAllowedLinksAndRefusesOthersWithALogLine) {
  std::vector<std::string> opened;
  platform::sdl::SdlLinkOpener links([&](const char* url) {
    opened.push_back(url);
    // Zero counts as opened: OpenLink then returns true.
    return 0;
  });
  engine::LogCapture log;
  EXPECT_TRUE(links.OpenLink("https://example.org"));
  EXPECT_FALSE(links.OpenLink("file:///etc/passwd"));
  // Exactly one entry: the refused link never reached the callback.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "file:///etc/passwd"));
}

TEST(SdlLinkOpener, AFailedOpenIsReported) {
  // The URL used below passes the scheme check, so the false result comes from this -1.
  platform::sdl::SdlLinkOpener links([](const char*) { return -1; });
  engine::LogCapture log;
  EXPECT_FALSE(links.OpenLink("https://example.org"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "could not be opened"));
}

}  // namespace
