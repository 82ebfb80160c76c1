// The router's index must change nothing but which components are called: the same deliveries, with
// the same scopes, in the same order as asking every component.

#include "pretend/core/event_route_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ptd_test_support.h"

namespace {

using namespace ptdtest;

std::string Reactor(const std::string& fields) {
  return R"({ "type": "PtdTestReactor", )" + fields + " }";
}
std::string Send(const std::string& sender, const std::string& eventId) {
  return R"("m_hasSendEv": true, "m_sendEv": { "m_senderId": ")" + sender + R"(", "m_eventId": ")" + eventId +
         R"(" })";
}

// Objects nested for every scope, with reactors (Match filters, ids in other letter cases, activator
// filters, chains of further events), a reactor whose filter compares with StartsWith, recorders that
// hear everything, a subclass that counts every event (and says so), and a subclass whose own filters
// sit one record down, with no routing code of its own.
std::string MixedScene() {
  const std::string kid =
      ObjectNode("Kid", Reactor(R"("m_record": true)") + ", " +
                            Reactor(R"("m_filters": [)" + Filter("Sibling", "EV_PAINT", "parent") + "], " +
                                    Send("kid", "ev_done")));
  const std::string parent =
      ObjectNode("Parent",
                 Reactor(R"("m_filters": [)" + Filter("Global", "ev_paint", "SENDER") + ", " +
                         Filter("Internal", "ev_self") + "], " + Send("parent", "ev_paint")) +
                     ", " + Reactor(R"("m_record": true)"),
                 kid);
  const std::string lamp = ObjectNode(
      "Lamp",
      Reactor(R"("m_isInactive": true, "m_activateEvs": [)" +
              Filter("Global", "ev_on", "", "Match", "Contain").insert(1, R"("m_flag": true, )") +
              R"(], "m_filters": [)" + Filter("Global", "ev_done", "kid") + "], " + Send("lamp", "ev_lit")));
  const std::string prefix = ObjectNode(
      "Prefix", Reactor(R"("m_filters": [)" + Filter("Global", "ev_", "", "StartsWith", "Contain") + "]") +
                    ", " + R"({ "type": "PtdTestCountingReactor", "m_filters": [)" +
                    Filter("Global", "ev_never") + "] }");
  const std::string tail =
      ObjectNode("Tail", Reactor(R"("m_record": true)") + ", " +
                             Reactor(R"("m_filters": [)" + Filter("Global", "ev_lit", "lamp") + "]") +
                             R"(, { "type": "PtdTestStagedReactor", "m_stage": { "m_filters": [)" +
                             Filter("Global", "ev_stage", "x") + "] } }");
  return parent + ", " + lamp + ", " + prefix + ", " + tail + ", " + ObjectNode("Sender");
}

struct Sent {
  const char* from;
  BaseSenderEv ev;
};

CallLog Play(bool useIndex, int* countingHeard) {
  CallLog log;
  PtdScene s(&log);
  s.Scene("a", MixedScene());
  s.Start("a");
  const Sent sequence[] = {
      {"Sender", {"sender", "ev_paint"}}, {"Sender", {"Sender", "Ev_Paint"}}, {"Parent", {"x", "ev_self"}},
      {"Sender", {"x", "ev_done"}},       {"Sender", {"x", "ev_on"}},         {"Kid", {"kid", "ev_done"}},
      {"Sender", {"sender", "ev_paint"}}, {"Sender", {"sender", ""}},         {"Sender", {"", "nothing"}},
      {"Sender", {"x", "ev_never"}},      {"Tail", {"lamp", "EV_LIT"}},       {"Sender", {"x", "EV_STAGE"}},
  };
  for (const Sent& sent : sequence) {
    log.push_back(std::string("-- ") + sent.from + " sends " + sent.ev.m_eventId);
    PtdObject* from = s.Object(sent.from);
    if (useIndex)
      s.Controller()->BroadcastEvent(from, sent.ev);
    else
      s.Controller()->BroadcastEventToAll(from, sent.ev);
  }
  *countingHeard = s.Comp<PtdTestCountingReactor>("Prefix", 1)->heard;
  return log;
}

TEST(EventRouteIndex, DeliversExactlyWhatAskingEveryComponentDelivers) {
  int heardIndexed = 0;
  int heardAll = 0;
  const CallLog indexed = Play(true, &heardIndexed);
  const CallLog all = Play(false, &heardAll);
  EXPECT_EQ(indexed, all);
  // The run does exercise the interesting paths: case-folded ids, nested chains, an activator.
  auto has = [&](const std::string& line) { return std::find(all.begin(), all.end(), line) != all.end(); };
  EXPECT_TRUE(has("Parent.0 took Ev_Paint"));
  EXPECT_TRUE(has("Kid.1 took ev_paint"));
  EXPECT_TRUE(has("Lamp.0 took ev_done"));
  EXPECT_TRUE(has("Tail.1 took ev_lit"));
  EXPECT_TRUE(has("Prefix.0 took ev_self"));
  EXPECT_TRUE(has("Tail.2 took EV_STAGE"));
  // The subclass that counts every event heard every event both ways.
  EXPECT_EQ(heardIndexed, heardAll);
  EXPECT_GT(heardAll, 11);
}

TEST(EventRouteIndex, ReflectedMatchFiltersAreKeyed) {
  CallLog log;
  PtdScene s(&log);
  s.Scene("a", MixedScene());
  s.Start("a");
  const EventRouteIndex& index = s.Controller()->RouteIndex();
  ASSERT_TRUE(index.IsBuilt());
  // Always asked: three recorders, the StartsWith reactor and the counting subclass.
  EXPECT_EQ(index.AlwaysCount(), 5u);
  // Keyed ids, folded: ev_paint (twice, one entry), ev_self, ev_on, ev_done, ev_lit, and the staged
  // subclass's ev_stage, found one record down.
  EXPECT_EQ(index.KeyCount(), 6u);
  std::vector<std::string> targets;
  index.ForEachTarget("EV_PAINT", [&](const EventRouteIndex::Target& t) {
    targets.push_back(s.Controller()->Objects()[t.objectIndex]->ObjectId() + "#" + std::to_string(t.order));
  });
  // In walk order: Parent's reactor, Parent's recorder, Kid's recorder and reactor, Prefix's two,
  // Tail's recorder.
  const std::vector<std::string> expected = {"Parent#0", "Parent#1", "Kid#2", "Kid#3",
                                             "Prefix#5", "Prefix#6", "Tail#7"};
  EXPECT_EQ(targets, expected);
}

}  // namespace
