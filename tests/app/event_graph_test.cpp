// The event graph of a small scene: an arrow per event from its sender's component to each component
// whose filter the router would hand it to, objects as boxes around their components, and red dashed
// marks for events nobody receives and filters nobody sends to; and the drawing through Graphviz.

#include "event_graph.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "content_checker.h"
#include "engine/content_folder.h"
#include "engine/resources.h"
#include "engine/type_registry.h"
#include "game_types.h"

namespace {

// An arrow as the DOT text draws it: from, to, event id, and whether it is a red dashed mark.
using Arrow = std::tuple<std::string, std::string, std::string, bool>;

std::set<Arrow> Arrows(const std::string& dot) {
  static const std::regex kArrow(R"re(^\s*"([^"]*)" -> "([^"]*)" \[label="([^"]*)"(.*)\];$)re");
  std::set<Arrow> out;
  std::istringstream lines(dot);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, kArrow)) continue;
    const std::string style = m[4];
    const bool mark =
        style.find("color=red") != std::string::npos && style.find("dashed") != std::string::npos;
    out.emplace(m[1], m[2], m[3], mark);
  }
  return out;
}

// The components drawn inside each object's box: box label -> component vertex names.
std::map<std::string, std::set<std::string>> Boxes(const std::string& dot) {
  static const std::regex kLabel(R"re(^\s*label="([^"]*)";$)re");
  static const std::regex kVertex(R"re(^\s*"([^"]*)" \[label=.*\];$)re");
  std::map<std::string, std::set<std::string>> out;
  std::istringstream lines(dot);
  std::string box;
  bool inBox = false;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (line.find("subgraph cluster_") != std::string::npos) {
      inBox = true;
      box.clear();
    } else if (inBox && line == "  }") {
      inBox = false;
    } else if (inBox && box.empty() && std::regex_match(line, m, kLabel)) {
      box = m[1];
      out[box];
    } else if (inBox && std::regex_match(line, m, kVertex)) {
      out[box].insert(m[1]);
    }
  }
  return out;
}

std::string Object(const std::string& name, const std::string& behaviours, const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "behaviours": [{"type": "PtdObject"}, )" + behaviours + "]" +
         (children.empty() ? "" : ", \"children\": [" + children + "]") + "}";
}
std::string Tapping(const std::string& self, const std::string& id) {
  return R"({"type": "PtdTappable", "m_tapData": [{"m_senderId": ")" + self + R"(", "m_eventId": ")" + id +
         R"("}]})";
}
// An attachable whose one filter waits for `id` from `from` in `scope`, and answers with `answer`.
std::string Attaching(const std::string& from, const std::string& id, const std::string& answer,
                      const std::string& scope = "Global") {
  return R"({"type": "PtdAttachable", "m_attachEvs": [{"m_type": ")" + scope + R"(", "m_eventId": ")" + id +
         R"(", "m_senderId": ")" + from + R"(", "m_onAttachedEv": {"m_senderId": "x", "m_eventId": ")" +
         answer + R"("}}]})";
}

class EventGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
    m_folder.Write("build.json", R"({"scenes": ["s"]})");
    m_folder.Write("locale/locale_en.json", "{}");
  }

  std::string Dot(const std::string& nodes) {
    m_folder.Write("scenes/s.json", R"({"nodes": [{"name": "Canvas", "children": [)" + nodes + "]}]}");
    const engine::Resources resources(m_folder.dir(), "");
    quenfold::ContentChecker checker(resources);
    quenfold::CheckReport report;
    const auto events = checker.SceneEvents("s", report);
    EXPECT_TRUE(events.has_value());
    return events ? quenfold::EventGraphDot("scenes/s.json", *events) : std::string();
  }

  enginetest::ContentFolder m_folder{"event_graph"};
};

TEST_F(EventGraphTest, ArrowsFollowTheRoutersRulesAndMarkWhatNobodyAnswers) {
  const std::string dot =
      Dot(Object("A", Tapping("a", "ev_tap")) + ", " +
          // Hears A's tap: an arrow, and its answer nobody hears.
          Object("B", Attaching("a", "ev_tap", "ev_b_done")) + ", " +
          // Waits for the same id but only from its own object, or from another sender: nothing arrives.
          Object("C", Attaching("a", "ev_tap", "ev_c_done", "Internal")) + ", " +
          Object("D", Attaching("zz", "ev_tap", "ev_b_done")));
  const std::string tap = "Canvas/A:PtdTappable";
  const std::string b = "Canvas/B:PtdAttachable";
  const std::string c = "Canvas/C:PtdAttachable";
  const std::string d = "Canvas/D:PtdAttachable";
  EXPECT_EQ(Arrows(dot), (std::set<Arrow>{
                             {tap, b, "ev_tap", false},
                             {b, "nobody receives", "ev_b_done", true},
                             {"nobody sends", c, "ev_tap", true},
                             {c, "nobody receives", "ev_c_done", true},
                             {"nobody sends", d, "ev_tap", true},
                             {d, "nobody receives", "ev_b_done", true},
                         }))
      << dot;
}

TEST_F(EventGraphTest, ACollisionReachesTheOtherSideAsItsOwnEvent) {
  // The collider hands its trigger to the object it collides with as that object's own event: the
  // bear's Internal filter hears the apple, which no other object's Internal filter would.
  const std::string dot =
      Dot(Object("Apple",
                 R"({"type": "PtdCollider", "m_colliders": [{"m_id": "apple", "m_area": "@Canvas/Apple"}],
                          "m_collisionTriggers": [{"m_colliderId": "apple", "m_otherColliderId": "mouth",
                            "m_senderEv": {"m_senderId": "apple", "m_eventId": "ev_in_mouth"}}]})") +
          ", " + Object("Bear", Attaching("", "ev_in_mouth", "ev_eaten", "Internal")) + ", " +
          Object("Cat", Attaching("", "ev_tap", "ev_eaten", "Internal")));
  const std::string bear = "Canvas/Bear:PtdAttachable";
  const std::string cat = "Canvas/Cat:PtdAttachable";
  EXPECT_EQ(Arrows(dot), (std::set<Arrow>{
                             {"Canvas/Apple:PtdCollider", bear, "ev_in_mouth", false},
                             {bear, "nobody receives", "ev_eaten", true},
                             {"nobody sends", cat, "ev_tap", true},
                             {cat, "nobody receives", "ev_eaten", true},
                         }))
      << dot;
}

TEST_F(EventGraphTest, OneArrowPerEventAndReceiverAndEveryObjectIsABoxOfItsComponents) {
  // Two tap records of the same id to one filter draw one arrow; a component on a child node of an
  // object (hearing it from its own object) sits in the object's box; ids compare ignoring case.
  const std::string dot =
      Dot(Object("A", R"({"type": "PtdTappable", "m_tapData": [{"m_senderId": "a", "m_eventId": "ev_tap"},
                                                               {"m_senderId": "a", "m_eventId": "EV_TAP"}]})") +
          ", " +
          Object("B", Attaching("a", "ev_tap", "ev_b_done"),
                 R"({"name": "Ear", "behaviours": [)" + Attaching("x", "ev_b_done", "ev_heard", "Internal") +
                     "]}"));
  const std::string tap = "Canvas/A:PtdTappable";
  const std::string b = "Canvas/B:PtdAttachable";
  const std::string ear = "Canvas/B/Ear:PtdAttachable";
  EXPECT_EQ(Arrows(dot), (std::set<Arrow>{
                             {tap, b, "ev_tap", false},
                             {b, ear, "ev_b_done", false},
                             {ear, "nobody receives", "ev_heard", true},
                         }))
      << dot;
  EXPECT_EQ(Boxes(dot),
            (std::map<std::string, std::set<std::string>>{{"Canvas/A", {tap}}, {"Canvas/B", {b, ear}}}))
      << dot;
  EXPECT_EQ(dot.find("nobody sends"), std::string::npos) << "every filter here has a sender";
}

class RenderDotTest : public ::testing::Test {
 protected:
  std::filesystem::path m_dir =
      std::filesystem::temp_directory_path() / ("quenfold_graph_" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(m_dir); }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
};

TEST_F(RenderDotTest, AMissingGraphvizIsSaidPlainly) {
  const std::string out = (m_dir / "g.svg").string();
  const std::string error = quenfold::RenderDotToSvg("digraph g { a -> b; }", out, "no-such-dot-program");
  EXPECT_NE(error.find("not installed"), std::string::npos) << error;
  EXPECT_NE(error.find("graphviz"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_TRUE(std::filesystem::is_empty(m_dir)) << "the graph's text is not left behind";
}

TEST_F(RenderDotTest, DotDrawsTheGraphAndReportsABrokenOne) {
  if (std::system("command -v dot >/dev/null 2>&1") != 0) GTEST_SKIP() << "Graphviz is not installed";
  const std::string out = (m_dir / "g.svg").string();
  ASSERT_EQ(quenfold::RenderDotToSvg("digraph g { \"Canvas/A:PtdTappable\" -> b [label=\"ev_tap\"]; }", out),
            "");
  std::ifstream svg(out);
  const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<svg"), std::string::npos);
  EXPECT_NE(text.find("ev_tap"), std::string::npos);

  const std::string broken = (m_dir / "broken.svg").string();
  EXPECT_NE(quenfold::RenderDotToSvg("digraph g { a -> ", broken).find("failed"), std::string::npos);
}

}  // namespace
