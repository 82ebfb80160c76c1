/*
 * Checks the rules by which a receiver filter accepts or rejects a sent event, and the JSON form
 * of the event records. No scene is started: filters and events are built as plain values and
 * Matches is called on them directly. One table covers scope, sender and event id together, and a
 * separate test covers matching with the scope ignored. The JSON tests read a record from text,
 * check its fields and compare the text written back, so field names, field order and enum numbers
 * are all fixed here.
 */
#include "pretend/core/event_records.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/json.h"
#include "pretend/core/framework_events.h"

namespace {

using vantrel::ComparisonType;
using vantrel::pretend::ActivatorEv;
using vantrel::pretend::BaseReceiverEv;
using vantrel::pretend::BaseSenderEv;
using vantrel::pretend::EventScope;

// Takes the event id before the sender id, the order in which the filter's fields are written to
// JSON. A BaseSenderEv takes them the other way round, sender first, so rows of the table below
// are easy to get wrong.
BaseReceiverEv MakeFilter(EventScope scope, std::string eventId, ComparisonType evCompare,
                          std::string senderId, ComparisonType senderCompare) {
  BaseReceiverEv f;
  f.m_type = scope;
  f.m_eventId = std::move(eventId);
  f.m_compareEvType = evCompare;
  f.m_senderId = std::move(senderId);
  f.m_compareSenderType = senderCompare;
  return f;
}

// One row of the matching table. The scope here is the one the event is delivered with; the scope
// the filter asks for is in its own m_type, and the two differ in some rows on purpose.
struct MatchCase {
  const char* what;
  BaseReceiverEv filter;
  BaseSenderEv sender;
  EventScope scope;
  bool expected;
};

constexpr auto M = ComparisonType::Match;
constexpr auto C = ComparisonType::Contain;
constexpr auto S = ComparisonType::StartsWith;
constexpr auto E = ComparisonType::EndsWith;
constexpr auto N = ComparisonType::NotEqual;
constexpr auto In = EventScope::Internal;
constexpr auto Gl = EventScope::Global;
constexpr auto Si = EventScope::Sibling;

// Match and NotEqual ignore case, so NotEqual rejects "EV_A" against "ev_a"; Contain, StartsWith
// and EndsWith respect it. Empty text fails a Match even against empty text, yet an empty Contain,
// StartsWith or EndsWith accepts it. The direction matters too: the event's text is tested against
// the filter's, so sender "sponge" does not start with the filter's "sponge_big", though the
// reverse would hold.
TEST(EventRecords, FilterMatchingFollowsScopeSenderAndEventRules) {
  const MatchCase cases[] = {
      {"same ids, same scope", MakeFilter(Gl, "ev_drop", M, "sponge", M), {"sponge", "ev_drop"}, Gl, true},
      {"a Global filter never sees its own object's event",
       MakeFilter(Gl, "ev_drop", M, "sponge", M),
       {"sponge", "ev_drop"},
       In,
       false},
      {"a Global filter does not apply to a sibling event",
       MakeFilter(Gl, "ev_drop", M, "sponge", M),
       {"sponge", "ev_drop"},
       Si,
       false},
      {"Internal ignores the sender id",
       MakeFilter(In, "ev_drop", M, "somebody", M),
       {"sponge", "ev_drop"},
       In,
       true},
      {"Internal ignores even an empty sender",
       MakeFilter(In, "ev_drop", M, "", M),
       {"", "ev_drop"},
       In,
       true},
      {"Sibling sender ids compare ignoring case",
       MakeFilter(Si, "ev_drop", M, "SPONGE", M),
       {"sponge", "ev_drop"},
       Si,
       true},
      {"event ids compare ignoring case",
       MakeFilter(Gl, "EV_Drop", M, "sponge", M),
       {"sponge", "ev_drop"},
       Gl,
       true},
      {"different length never matches",
       MakeFilter(Gl, "ev_drop", M, "sponge", M),
       {"sponge", "ev_drops"},
       Gl,
       false},
      {"two empty event ids do not match", MakeFilter(In, "", M, "", M), {"sponge", ""}, In, false},
      {"an empty sender fails a Match on sender",
       MakeFilter(Gl, "ev_drop", M, "", M),
       {"", "ev_drop"},
       Gl,
       false},
      {"an empty sender passes NotEqual", MakeFilter(Gl, "ev_drop", M, "", N), {"", "ev_drop"}, Gl, true},
      {"an empty sender passes an empty Contain",
       MakeFilter(Gl, "ev_drop", M, "", C),
       {"", "ev_drop"},
       Gl,
       true},
      {"an empty sender passes an empty StartsWith",
       MakeFilter(Gl, "ev_drop", M, "", S),
       {"", "ev_drop"},
       Gl,
       true},
      {"an empty sender passes an empty EndsWith",
       MakeFilter(Gl, "ev_drop", M, "", E),
       {"", "ev_drop"},
       Gl,
       true},
      {"Contain is case-sensitive", MakeFilter(Gl, "Drop", C, "", C), {"x", "ev_drop_done"}, Gl, false},
      {"Contain finds the text inside", MakeFilter(Gl, "drop", C, "", C), {"x", "ev_drop_done"}, Gl, true},
      {"StartsWith", MakeFilter(Gl, "ev_dr", S, "", C), {"x", "ev_drop"}, Gl, true},
      {"StartsWith is case-sensitive", MakeFilter(Gl, "EV_dr", S, "", C), {"x", "ev_drop"}, Gl, false},
      {"EndsWith", MakeFilter(Gl, "_drop", E, "", C), {"x", "ev_drop"}, Gl, true},
      {"EndsWith is case-sensitive", MakeFilter(Gl, "_DROP", E, "", C), {"x", "ev_drop"}, Gl, false},
      {"an empty Contain filter matches an empty event id",
       MakeFilter(Gl, "", C, "", C),
       {"x", ""},
       Gl,
       true},
      {"NotEqual on events", MakeFilter(Gl, "ev_a", N, "", C), {"x", "ev_b"}, Gl, true},
      {"NotEqual on equal events", MakeFilter(Gl, "EV_A", N, "", C), {"x", "ev_a"}, Gl, false},
      {"sender must match outside Internal",
       MakeFilter(Si, "ev_a", M, "duck", M),
       {"sponge", "ev_a"},
       Si,
       false},
      {"the sender's text is the left-hand side",
       MakeFilter(Gl, "ev_a", M, "sponge_big", S),
       {"sponge", "ev_a"},
       Gl,
       false},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the row's text
  // tells which rule broke.
  for (const MatchCase& c : cases)
    EXPECT_EQ(c.filter.Matches(c.sender, c.scope, false), c.expected) << c.what;
}

// With the last argument true the sender id is skipped along with the scope: the filter wants
// "duck" and the event comes from "sponge", but it still matches.
TEST(EventRecords, IgnoringTheScopeComparesOnlyTheEventIds) {
  const BaseReceiverEv filter = MakeFilter(Gl, "ev_drop", M, "duck", M);
  const BaseSenderEv ev("sponge", "ev_drop");
  EXPECT_FALSE(filter.Matches(ev, In, false));
  EXPECT_TRUE(filter.Matches(ev, In, true));
  EXPECT_TRUE(filter.Matches(ev, Si, true));
  // The scope agrees here, so the event id alone causes the refusal.
  EXPECT_FALSE(filter.Matches(BaseSenderEv("sponge", "ev_other"), Gl, true));
}

// Either id on its own makes an event sendable. The one-argument constructor fills the event id
// and leaves the sender empty.
TEST(EventRecords, SendabilityAndText) {
  EXPECT_FALSE(BaseSenderEv().IsSendable());
  EXPECT_FALSE(BaseSenderEv("", "").IsSendable());
  EXPECT_TRUE(BaseSenderEv("ev_only").IsSendable());
  EXPECT_TRUE(BaseSenderEv("sender", "").IsSendable());
  const BaseSenderEv ev("sponge", "ev_drop");
  EXPECT_EQ(ev.ToString(), "Event ID = ev_drop, Sender ID = sponge");
  const BaseSenderEv copy(ev);
  EXPECT_EQ(copy.m_senderId, "sponge");
  EXPECT_EQ(copy.m_eventId, "ev_drop");
  EXPECT_EQ(BaseSenderEv("ev_x").m_senderId, "");
}

// Reading accepts an enum as a name or a number, but writing gives numbers: "Sibling" comes back
// as 2 and "NotEqual" as 4. The derived m_flag follows the inherited fields.
TEST(EventRecords, FiltersReadTheirFieldsInOrderWithEnumsByNameOrNumber) {
  ActivatorEv a;
  std::string error;
  ASSERT_TRUE(engine::FromJson(
      R"({"m_type":"Sibling","m_eventId":"ev_on","m_compareEvType":2,"m_senderId":"lamp","m_compareSenderType":"NotEqual","m_flag":true})",
      a, error))
      << error;
  EXPECT_EQ(a.m_type, Si);
  EXPECT_EQ(a.m_compareEvType, S);
  EXPECT_EQ(a.m_compareSenderType, N);
  EXPECT_EQ(a.m_senderId, "lamp");
  EXPECT_TRUE(a.m_flag);
  EXPECT_EQ(
      engine::ToJson(a),
      R"({"m_type":2,"m_eventId":"ev_on","m_compareEvType":2,"m_senderId":"lamp","m_compareSenderType":4,"m_flag":true})");
}

// In these records m_type is the event's own kind, such as DragType, and not a filter's scope.
TEST(EventRecords, FrameworkEventsReadTheirExtraFieldsAfterTheIds) {
  vantrel::pretend::DragSenderEv drag;
  vantrel::pretend::CounterEv counter;
  std::string error;
  ASSERT_TRUE(engine::FromJson(R"({"m_senderId":"s","m_eventId":"ev_drag","m_type":"Ended"})", drag, error))
      << error;
  EXPECT_EQ(drag.m_type, vantrel::pretend::DragType::Ended);
  EXPECT_TRUE(drag.IsSendable());
  ASSERT_TRUE(
      engine::FromJson(R"({"m_eventId":"ev_count","m_resetFirst":true,"m_delta":-2})", counter, error))
      << error;
  // The input had no m_senderId, so it stays empty but is still written out, ahead of the event
  // id.
  EXPECT_EQ(engine::ToJson(counter),
            R"({"m_senderId":"","m_eventId":"ev_count","m_resetFirst":true,"m_delta":-2})");
  vantrel::pretend::PressSenderEv press("p", "ev_press");
  EXPECT_EQ(engine::ToJson(press), R"({"m_senderId":"p","m_eventId":"ev_press","m_type":0})");
}

}  // namespace
