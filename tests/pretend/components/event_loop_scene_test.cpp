// Content whose event reactions answer each other in a loop, tapped through the engine's pointer
// dispatch: the router stops the loop after 32 nested deliveries with one warning naming the events
// and objects on it, the events sent before the loop began are delivered as usual, and the next tap
// works again.

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/nesting_cap.h"
#include "pretend/components/ptd_scene_app.h"

namespace ptdtest {
namespace {

// An attach filter: on `id` from `from` (any other object; sender ids compared by `senderCompare`),
// send `answer` as `self`.
std::string AttachOn(const std::string& from, const std::string& id, const std::string& self,
                     const std::string& answer, const std::string& senderCompare = "Match") {
  return R"({ "m_type": "Global", "m_eventId": ")" + id + R"(", "m_senderId": ")" + from +
         R"(", "m_compareSenderType": ")" + senderCompare + R"(", "m_onAttachedEv": )" + Ev(self, answer) +
         " }";
}
std::string Attachable(const std::string& name, engine::Vec2 pos, const std::string& filters) {
  return NodeJson(
      name, pos, {60, 60},
      R"({ "type": "PtdObject" }, { "type": "PtdAttachable", "m_attachEvs": [ )" + filters + " ] }");
}

void TapAt(PtdSceneApp& t, engine::Vec2 canvasPos) {
  t.input().Tap(t.Next(), kCentre + canvasPos);
  t.RunInput();
}

constexpr const char* kLoopWarning =
    "ptd game controller GameController: events nested more than 32 deep, so the chain is stopped: ";

TEST(EventLoopScene, TwoAttachablesAnsweringEachOtherAreStoppedWithOneWarning) {
  PtdSceneApp t;
  // The tap attaches A, whose "attached" event attaches B, whose "attached" event attaches A again.
  // C also answers the tap; it comes after A, so it hears the tap only once the loop is over.
  t.PlayScene(Button("Starter", {0, -300}, "starter", "ev_go") + ", " +
              Attachable("A", {-200, 0},
                         AttachOn("starter", "ev_go", "a", "ev_a_attached") + ", " +
                             AttachOn("b", "ev_b_attached", "a", "ev_a_attached")) +
              ", " + Attachable("B", {0, 0}, AttachOn("a", "ev_a_attached", "b", "ev_b_attached")) + ", " +
              Attachable("C", {200, 0}, AttachOn("starter", "ev_go", "c", "ev_c_attached")));
  t.Start();
  engine::LogCapture capture;
  TapAt(t, {0, -300});

  ASSERT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
  EXPECT_EQ(
      capture.Lines()[0].text,
      std::string(kLoopWarning) + "ev_b_attached (by B) -> ev_a_attached (by A) -> ev_b_attached (by B)");
  // The tap is the outermost level; the loop filled the other 31 before it was stopped.
  EXPECT_EQ(t.Count("ev_go"), 1u);
  EXPECT_EQ(t.Count("ev_a_attached") + t.Count("ev_b_attached"), engine::kMaxNesting - 1);
  EXPECT_EQ(t.Count("ev_c_attached"), 1u);

  // The game goes on: the next tap runs into the loop again, and is stopped again.
  TapAt(t, {0, -300});
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2u);
  EXPECT_EQ(t.Count("ev_go"), 2u);
  EXPECT_EQ(t.Count("ev_c_attached"), 2u);
}

TEST(EventLoopScene, AnEventAnsweredTwiceIsStoppedOnceNotOnEveryBranch) {
  PtdSceneApp t;
  // A, B and C each answer every "ev_ping" from another object with an "ev_ping" of their own: each
  // level fans out in two, so 2^32 deliveries if every branch ran up to the cap.
  t.PlayScene(Button("Starter", {0, -300}, "starter", "ev_ping") + ", " +
              Attachable("A", {-200, 0}, AttachOn("", "ev_ping", "a", "ev_ping", "Contain")) + ", " +
              Attachable("B", {0, 0}, AttachOn("", "ev_ping", "b", "ev_ping", "Contain")) + ", " +
              Attachable("C", {200, 0}, AttachOn("", "ev_ping", "c", "ev_ping", "Contain")));
  t.Start();
  engine::LogCapture capture;
  TapAt(t, {0, -300});
  EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
  // The first branch goes down to the cap; once stopped, nothing of the chain runs again.
  EXPECT_EQ(t.Count("ev_ping"), engine::kMaxNesting);
}

}  // namespace
}  // namespace ptdtest
