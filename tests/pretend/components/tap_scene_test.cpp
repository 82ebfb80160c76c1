// PtdTappable in small pretend-play scenes, tapped through the engine's pointer dispatch: the order
// of its reactions from each start index, the tap delay, the puzzle condition, and the index it
// keeps across scene visits and restarts.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "pretend/components/ptd_scene_app.h"
#include "pretend/components/tap.h"

namespace ptdtest {
namespace {

using vantrel::pretend::PtdTappable;

// Three reactions "m_ev<who>_a", "_b", "_c", each with the bell sound.
std::string Entries(const std::string& who) {
  std::string out;
  for (const char* e : {"a", "b", "c"})
    out += std::string(out.empty() ? "" : ", ") + R"({ "m_senderId": ")" + who + R"(", "m_eventId": "ev_)" +
           who + "_" + e + R"(", "m_sfxs": [ { "m_sfxName": "bell" } ] })";
  return out;
}

std::string Bell(const std::string& name, engine::Vec2 pos, const std::string& fields) {
  return NodeJson(name, pos, {80, 80},
                  R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true },
                     { "type": "PtdTappable", "m_tapData": [ )" +
                      Entries(name) + " ], " + fields + " }");
}

// Taps the screen point of a canvas position and runs until the tap has been delivered.
void TapAt(PtdSceneApp& t, engine::Vec2 canvasPos) {
  t.input().Tap(t.Next(), kCentre + canvasPos);
  t.RunInput();
}

TEST(PtdTappableScene, TheFirstTapShowsTheEntryAfterTheStartIndex) {
  struct Row {
    const char* name;
    int start;
    const char* first;
    const char* second;
  };
  // A start beyond the list counts as its last entry; -1 makes the first tap show entry 0.
  const std::vector<Row> rows = {
      {"Two", 2, "a", "b"}, {"Five", 5, "a", "b"}, {"Zero", 0, "b", "c"}, {"Minus", -1, "a", "b"}};
  std::string objects;
  for (size_t i = 0; i < rows.size(); ++i)
    objects += (i ? ", " : "") + Bell(rows[i].name, {-240.0f + 160.0f * static_cast<float>(i), 0},
                                      R"("m_startIdx": )" + std::to_string(rows[i].start));
  PtdSceneApp t;
  t.PlayScene(objects);
  t.Start();
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const engine::Vec2 at{-240.0f + 160.0f * static_cast<float>(i), 0};
    const std::string prefix = std::string("ev_") + rows[i].name + "_";
    TapAt(t, at);
    EXPECT_EQ(t.Ids().back(), prefix + rows[i].first);
    TapAt(t, at);
    EXPECT_EQ(t.Ids().back(), prefix + rows[i].second);
  }
  EXPECT_EQ(t.Ids().size(), 2 * rows.size());
  EXPECT_EQ(t.Plays("bell"), 2 * rows.size());
}

TEST(PtdTappableScene, ItWrapsRoundAndContinuesFromItsSavedIndexAfterLeavingTheScene) {
  PtdSceneApp t;
  t.PlayScene(Bell("Bell", {0, 0}, R"("m_startIdx": 2)"));
  t.Start();
  TapAt(t, {0, 0});
  TapAt(t, {0, 0});
  EXPECT_EQ(t.Ids(), (std::vector<std::string>{"ev_Bell_a", "ev_Bell_b"}));

  // Out to another scene and back: the next tap shows the third entry.
  t.Controller()->ToScene("other");
  t.Frames(2);
  ASSERT_EQ(t.Obj("Bell"), nullptr);
  t.Controller()->ToScene("play");
  t.Frames(2);
  ASSERT_NE(t.Obj("Bell"), nullptr);
  EXPECT_EQ(t.Obj("Bell")->GetBehaviour<PtdTappable>()->Index(), 1);
  TapAt(t, {0, 0});
  EXPECT_EQ(t.Ids(), (std::vector<std::string>{"ev_Bell_c"}));
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Stop();

  // A fresh start reads the file: the record holds exactly the object's place and the tap index,
  // and the next tap wraps round to the first entry.
  t.Start();
  std::vector<std::string> keys = t.SavedKeys("Bell");
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"in_root", "parent", "sibling", "tap_idx0", "x", "y"}));
  TapAt(t, {0, 0});
  EXPECT_EQ(t.Ids(), (std::vector<std::string>{"ev_Bell_a"}));
}

TEST(PtdTappableScene, ATapDuringTheTapDelayIsIgnoredAndDoesNotAdvance) {
  PtdSceneApp t;
  t.PlayScene(Bell("Bell", {0, 0}, R"("m_startIdx": -1, "m_hasNextTapDelay": true, "m_delayTapTime": 0.5)"));
  t.Start();
  auto* tappable = t.Obj("Bell")->GetBehaviour<PtdTappable>();
  TapAt(t, {0, 0});
  EXPECT_FALSE(tappable->IsTappable());
  t.Frames(8);
  TapAt(t, {0, 0});  // about 0.2 s after the first
  EXPECT_EQ(t.Ids(), (std::vector<std::string>{"ev_Bell_a"}));
  EXPECT_EQ(tappable->Index(), 0);
  t.Frames(32);  // the 0.5 s delay is over
  EXPECT_TRUE(tappable->IsTappable());
  TapAt(t, {0, 0});
  EXPECT_EQ(t.Ids(), (std::vector<std::string>{"ev_Bell_a", "ev_Bell_b"}));
}

TEST(PtdTappableScene, SolvedWhileItsIndexIsThePuzzleIndex) {
  PtdSceneApp t;
  t.PlayScene(Bell("Bell", {0, 0}, R"("m_startIdx": -1, "m_isPuzzleable": true, "m_puzzleableIdx": 1)") +
              ", " + Bell("Plain", {200, 0}, R"("m_startIdx": 0, "m_puzzleableIdx": 1)"));
  t.Start();
  auto* bell = t.Obj("Bell")->GetBehaviour<PtdTappable>();
  auto* plain = t.Obj("Plain")->GetBehaviour<PtdTappable>();
  std::vector<bool> solved;
  for (int i = 0; i < 4; ++i) {
    TapAt(t, {0, 0});
    TapAt(t, {200, 0});
    solved.push_back(bell->HasSolved());
    EXPECT_FALSE(plain->HasSolved());  // not a puzzle piece, whatever its index
  }
  EXPECT_EQ(solved, (std::vector<bool>{false, true, false, false}));
}

TEST(PtdTappableScene, ASavedIndexOutsideTheListIsLoggedAndIgnored) {
  struct Row {
    const char* saved;
    bool warned;
    const char* first;
  };
  for (const Row& row :
       {Row{"9", true, "ev_Bell_b"}, Row{"-4", true, "ev_Bell_b"}, Row{"2", false, "ev_Bell_a"}}) {
    SCOPED_TRACE(row.saved);
    PtdSceneApp t;
    t.PlayScene(Bell("Bell", {0, 0}, R"("m_startIdx": 0)"));
    t.Data("ptddata.txt", std::string(R"({ "m_sceneData": [ { "m_sceneId": "play", "m_saveables": [
      { "id": "Bell", "kv": [ { "k": "tap_idx0", "v": ")") +
                              row.saved + R"(" } ] } ] } ] })");
    engine::LogCapture log;
    t.Start();
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "saved index"), row.warned);
    TapAt(t, {0, 0});
    EXPECT_EQ(t.Ids(), (std::vector<std::string>{row.first}));
  }
}

}  // namespace
}  // namespace ptdtest
