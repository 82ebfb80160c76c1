// The checker's loop reports: events whose reactions answer each other, and authored calls that run
// each other, are errors naming what is on the loop; chains that do not come back, and records the
// router would not pair, are not.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_checker.h"
#include "engine/content_folder.h"
#include "engine/resources.h"
#include "engine/type_registry.h"
#include "event_loops.h"
#include "game_types.h"

namespace {

using quenfold::CheckProblem;
using quenfold::CheckReport;
using quenfold::CheckSeverity;

// A scene whose Canvas holds `nodes` (a JSON list body), checked on its own.
class LoopCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quenfold::RegisterGameTypes(engine::TypeRegistry::Global());
    m_folder.Write("build.json", R"({"scenes": ["s"]})");
    m_folder.Write("locale/locale_en.json", "{}");
  }

  // The errors of checking a scene with these nodes under Canvas, as printed.
  std::vector<std::string> Errors(const std::string& nodes) {
    m_folder.Write("scenes/s.json", R"({"nodes": [{"name": "Canvas", "children": [)" + nodes + "]}]}");
    const engine::Resources resources(m_folder.dir(), "");
    quenfold::ContentChecker checker(resources);
    const CheckReport report = checker.Run();
    std::vector<std::string> lines;
    for (const CheckProblem& p : report.problems)
      if (p.severity == CheckSeverity::Error) lines.push_back(p.Line());
    return lines;
  }

  enginetest::ContentFolder m_folder{"loops"};
};

std::string Object(const std::string& name, const std::string& behaviours) {
  return R"({"name": ")" + name + R"(", "behaviours": [{"type": "PtdObject"}, )" + behaviours + "]}";
}
// An attachable whose one filter, on `id` from sender `from` in `scope`, sends `answer` as `self`.
std::string Attaching(const std::string& from, const std::string& id, const std::string& self,
                      const std::string& answer, const std::string& scope = "Global") {
  return R"({"type": "PtdAttachable", "m_attachEvs": [{"m_type": ")" + scope + R"(", "m_eventId": ")" + id +
         R"(", "m_senderId": ")" + from + R"(", "m_onAttachedEv": {"m_senderId": ")" + self +
         R"(", "m_eventId": ")" + answer + R"("}}]})";
}

TEST_F(LoopCheckTest, AttachablesAnsweringEachOtherAreOneError) {
  const std::vector<std::string> errors =
      Errors(Object("A", Attaching("b", "ev_b_attached", "a", "ev_a_attached")) + ", " +
             Object("B", Attaching("a", "ev_a_attached", "b", "ev_b_attached")));
  EXPECT_EQ(
      errors,
      std::vector<std::string>{
          "scenes/s.json: Canvas/A: PtdAttachable.m_attachEvs[0].m_onAttachedEv.m_eventId: events answer "
          "each other in a loop: ev_a_attached (Canvas/A) -> ev_b_attached (Canvas/B) -> ev_a_attached "
          "(Canvas/A)"});
}

TEST_F(LoopCheckTest, EveryTangleOfLoopsIsReported) {
  // A and B answer each other, and so do A and C (C answers as "b" too): one tangle of two loops. D
  // answers itself: a loop of its own.
  const std::vector<std::string> errors =
      Errors(Object("A", Attaching("b", "ev_b", "a", "ev_a")) + ", " +
             Object("B", Attaching("a", "ev_a", "b", "ev_b")) + ", " +
             Object("C", Attaching("a", "ev_a", "b", "ev_b")) + ", " +
             Object("D", Attaching("d", "ev_d", "d", "ev_d", "Internal")));
  EXPECT_EQ(
      errors,
      (std::vector<std::string>{
          "scenes/s.json: Canvas/A: PtdAttachable.m_attachEvs[0].m_onAttachedEv.m_eventId: events answer "
          "each other in a loop: ev_a (Canvas/A) -> ev_b (Canvas/B) -> ev_a (Canvas/A) (and 1 more "
          "events in loops with these)",
          "scenes/s.json: Canvas/D: PtdAttachable.m_attachEvs[0].m_onAttachedEv.m_eventId: events answer "
          "each other in a loop: ev_d (Canvas/D) -> ev_d (Canvas/D)"}));
}

// Chains that look alike but do not come back under the router's rules.
struct NoLoopCase {
  const char* name;
  std::string nodes;
};

class NoFalseLoop : public LoopCheckTest, public ::testing::WithParamInterface<NoLoopCase> {};

TEST_P(NoFalseLoop, IsNotReported) {
  EXPECT_EQ(Errors(GetParam().nodes), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoFalseLoop,
    ::testing::Values(
        // A answers B, B answers something else.
        NoLoopCase{"AChainThatEnds", Object("A", Attaching("b", "ev_b", "a", "ev_a")) + ", " +
                                         Object("B", Attaching("a", "ev_a", "b", "ev_done"))},
        // A Global filter never hears its own object.
        NoLoopCase{"GlobalFilterOfTheSendingObject", Object("A", Attaching("a", "ev_a", "a", "ev_a"))},
        // An Internal filter hears only its own object, so B's answer does not reach A.
        NoLoopCase{"InternalFilterOfAnotherObject",
                   Object("A", Attaching("b", "ev_b", "a", "ev_a", "Internal")) + ", " +
                       Object("B", Attaching("a", "ev_a", "b", "ev_b"))},
        // B waits for sender "x", A sends as "a".
        NoLoopCase{"SenderIdsDiffer", Object("A", Attaching("b", "ev_b", "a", "ev_a")) + ", " +
                                          Object("B", Attaching("x", "ev_a", "b", "ev_b"))},
        // Without a pretend object the components are never initialised, so they neither hear nor send.
        NoLoopCase{"NotUnderAPretendObject", R"({"name": "A", "behaviours": [)" +
                                                 Attaching("a", "ev_a", "a", "ev_a", "Internal") + "]}"},
        // Switching a component on or off sends nothing.
        NoLoopCase{
            "ActivatorFilters",
            Object("A", R"({"type": "PtdTappable", "m_tapData": [{"m_senderId": "a", "m_eventId": "ev_a"}],
                                   "m_activateEvs": [{"m_type": "Internal", "m_eventId": "ev_a", "m_flag": true}]})")},
        // The random number's answer carries a number, which the filter "ev_num" does not.
        NoLoopCase{"NumberedAnswerNotMatched",
                   Object("A", R"({"type": "RandomNumber", "m_randomNumberEvs": [{"m_type": "Internal",
                       "m_eventId": "ev_num", "m_onRandomNumberEv": {"m_senderId": "a", "m_eventId": "ev_num",
                       "m_minNumber": 1, "m_maxNumber": 3}}]})")},
        // A shopper's walk ends frames after it started: its arrival starting the next walk is no loop.
        NoLoopCase{"WanderingShopper",
                   Object("A", R"({"type": "ShopMoveToRange", "m_moveToRangeEvs": [{"m_type": "Internal",
                       "m_eventId": "ev_walk", "m_target": [0, 0], "m_range": [50, 5], "m_duration": 2,
                       "m_onMoveDoneEv": {"m_senderId": "a", "m_eventId": "ev_walk"}}]})")}),
    [](const ::testing::TestParamInfo<NoLoopCase>& info) { return std::string(info.param.name); });

// Reactions that are fields of the component itself, one row per entry of TopLevelReactions, each a
// component answering its own event; and the random numbers, whose answer carries a number.
struct ReactionCase {
  const char* name;
  const char* behaviour;
};

class ComponentReaction : public LoopCheckTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(ComponentReaction, ClosesALoop) {
  const std::vector<std::string> errors = Errors(Object("A", GetParam().behaviour));
  ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors[0]);
  EXPECT_NE(errors[0].find("events answer each other in a loop: "), std::string::npos) << errors[0];
}

const ReactionCase kReactionCases[] = {
    {"FoodCloneableCloned",
     R"({"type": "PtdFoodCloneable", "m_cloneEvs": [{"m_type": "Internal", "m_eventId": "ev_x"}],
                                "m_clonedEv": {"m_senderId": "a", "m_eventId": "ev_x"}})"},
    {"FoodCloneableUndone",
     R"({"type": "PtdFoodCloneable", "m_undoEvs": [{"m_type": "Internal", "m_eventId": "ev_x"}],
                                "m_undoneEv": {"m_senderId": "a", "m_eventId": "ev_x"}})"},
    {"PoolItemReleased",
     R"({"type": "PtdPoolable", "m_poolEvs": [{"m_type": "Internal", "m_eventId": "ev_x"}],
                             "m_items": [{"m_onReleaseEv": {"m_senderId": "a", "m_eventId": "ev_x"}}]})"},
    {"PoolRunOut", R"({"type": "PtdPoolable", "m_poolEvs": [{"m_type": "Internal", "m_eventId": "ev_x"}],
                       "m_runOutEv": {"m_senderId": "a", "m_eventId": "ev_x"}})"},
    {"RandomEventListPick",
     R"({"type": "RandomEventList", "m_onRandomEvs": [{"m_type": "Internal", "m_eventId": "ev_x"}],
                                "m_eventList": [{"m_senderId": "a", "m_eventId": "ev_x"}]})"},
    {"RandomEventListEmptied", R"({"type": "RandomEventList",
                                   "m_onRemoveList": [{"m_type": "Internal", "m_eventId": "ev_x", "m_evToRemove": "ev_y"}],
                                   "m_onEmptyList": {"m_senderId": "a", "m_eventId": "ev_x"}})"},
    {"RandomNumberAnswer", R"({"type": "RandomNumber", "m_randomNumberEvs": [{"m_type": "Internal",
                               "m_eventId": "ev_x", "m_compareEvType": "StartsWith",
                               "m_onRandomNumberEv": {"m_senderId": "a", "m_eventId": "ev_x", "m_maxNumber": 3}}]})"},
    {"PtdRandomNumberAnswer", R"({"type": "PtdRandomNumber", "m_randomNumberEvs": [{"m_type": "Internal",
                                  "m_eventId": "ev_x", "m_compareEvType": "StartsWith",
                                  "m_onRandomNumberEv": {"m_senderId": "a", "m_eventId": "ev_x", "m_maxNumber": 3}}]})"},
    {"CounterAtItsMaximum",
     R"({"type": "PtdCounter", "m_deltaEvs": [{"m_type": "Internal", "m_eventId": "ev_x",
                                "m_delta": 1}], "m_hasMaxEv": true, "m_onExceedMaxEv": {"m_senderId": "a", "m_eventId": "ev_x"}})"},
    {"SequenceDone",
     R"({"type": "PtdSequential", "m_sequenceEvs": [{"m_type": "Internal", "m_eventId": "ev_x"}],
                         "m_hasDoneEv": true, "m_onDoneEv": {"m_senderId": "a", "m_eventId": "ev_x"}})"},
    {"TrackedNumberDone",
     R"({"type": "PtdTrackNumber", "m_shouldTrackEvs": [{"m_type": "Internal", "m_eventId": "ev_x"}],
                              "m_trackEvs": [{"m_recordId": "fed", "m_onDoneEv": {"m_senderId": "a", "m_eventId": "ev_x"}}]})"},
    {"TrackedStringNotFound",
     R"({"type": "PtdTrackString", "m_shouldTrackEvs": [{"m_type": "Internal", "m_eventId": "ev_x"}],
                                  "m_trackEvs": [{"m_recordId": "outfit",
                                                  "m_onNotFoundEv": {"m_senderId": "a", "m_eventId": "ev_x"}}]})"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ComponentReaction, ::testing::ValuesIn(kReactionCases),
                         [](const ::testing::TestParamInfo<ReactionCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(ComponentReactionTable, EveryEntryHasItsRow) {
  // One row above per entry of the table, plus the two random numbers (the care scenes' name and the
  // pretend-play one).
  EXPECT_EQ(quenfold::TopLevelReactions().size() + 2, std::size(kReactionCases));
}

TEST_F(LoopCheckTest, NumberedAnswerMatchedByItsNumber) {
  // A's random number answers "ev_roll..." with "ev_num1" to "ev_num3"; B answers "ev_num2" with "ev_roll".
  const std::vector<std::string> errors = Errors(
      Object("A",
             R"({"type": "RandomNumber", "m_randomNumberEvs": [{"m_type": "Global", "m_eventId": "ev_roll",
                       "m_compareEvType": "StartsWith", "m_senderId": "b", "m_onRandomNumberEv": {"m_senderId": "a",
                       "m_eventId": "ev_num", "m_minNumber": 1, "m_maxNumber": 3}}]})") +
      ", " + Object("B", Attaching("a", "ev_num2", "b", "ev_roll")));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("ev_num (Canvas/A) -> ev_roll (Canvas/B) -> ev_num (Canvas/A)"), std::string::npos)
      << errors[0];
}

// --- authored calls ---

std::string ButtonNode(const std::string& name, const std::string& presses) {
  return R"({"name": ")" + name + R"(", "behaviours": [{"type": "Button", "onClick": [{"target": "@Canvas/)" +
         presses + R"(:Button", "method": "Press"}]}]})";
}

TEST_F(LoopCheckTest, ButtonsPressingEachOtherAreOneErrorPerLoop) {
  const std::vector<std::string> errors =
      Errors(ButtonNode("Self", "Self") + ", " + ButtonNode("A", "B") + ", " + ButtonNode("B", "A") + ", " +
             ButtonNode("C", "Self"));
  EXPECT_EQ(errors,
            (std::vector<std::string>{
                "scenes/s.json: Canvas/Self: Button.onClick[0]: authored calls run each other in a loop: "
                "Button.Press on Canvas/Self -> Button.Press on Canvas/Self",
                "scenes/s.json: Canvas/A: Button.onClick[0]: authored calls run each other in a loop: "
                "Button.Press on Canvas/B -> Button.Press on Canvas/A -> Button.Press on Canvas/B"}));
}

TEST_F(LoopCheckTest, AButtonPressingAnotherIsNoLoop) {
  EXPECT_EQ(Errors(ButtonNode("A", "B") + ", " +
                   R"({"name": "B", "behaviours": [{"type": "AudioPlayer"}, {"type": "Button", "onClick": [
                        {"target": "@Canvas/B:AudioPlayer", "method": "Play"}]}]})"),
            std::vector<std::string>{});
}

}  // namespace
