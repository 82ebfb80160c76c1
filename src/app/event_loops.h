#pragma once
// Loops in a scene's events: a component reacts to an event by sending another, that one is received by
// a component that sends another, and so on back to the first. At run time the router stops such a
// chain at its nesting cap; the checker reports it so that it is fixed in the content.
//
// The graph: every sender record leads to the filters that may receive it (same rules as the router:
// scope, sender id and event id; a Sibling or Global filter is assumed to hear every other object,
// since parent links change at run time), and every filter leads to the sender records its component
// sends when that filter matches. The latter is known from the records themselves, for the events
// nested in a filter (an attach filter's m_onAttachedEv, an audio-visual filter's m_onDoneTweenEv,
// ...), and from a short list of components that send a record of their own on a match (the food
// cloneable, the pool, the random event list). Reactions made in code from other fields are not seen.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "event_record_use.h"

namespace quenfold {

// A component whose filters, on a match, send records that are fields of the component itself.
struct TopLevelReaction {
  std::string_view type;     // the behaviour type
  std::string_view filters;  // the field holding the filters
  std::string_view sent;     // the field holding the records sent (a record, or a list of them)
};
std::span<const TopLevelReaction> TopLevelReactions();

// Fills in reactionOf (and numbered) of the senders among `records`, every event record of one
// behaviour of type `type`.
void LinkReactions(std::string_view type, std::vector<EventRecordUse>& records);

// Whether an event id that `sender` sends (with a number appended when it is numbered) may be
// accepted by a filter's event id compared by `compare`; sender ids and scopes are not looked at.
bool SentIdMayMatch(const EventRecordUse& sender, std::string_view filterId, vantrel::ComparisonType compare);

// Whether the filter `receiver` may match the event `sender` sends, as the router would test it.
bool MayReceive(const EventRecordUse& receiver, const EventRecordUse& sender);

struct EventLoop {
  std::vector<const EventRecordUse*> senders;  // in the order they answer each other
  size_t moreSenders = 0;                      // further senders caught in the same tangle of loops
};
// Every loop among `events` (one per tangle: each loop of the scene lies in exactly one).
std::vector<EventLoop> FindEventLoops(const std::vector<EventRecordUse>& events);

// "ev_a (Canvas/Main/A) -> ev_b (Canvas/Main/B) -> ev_a (Canvas/Main/A)"
std::string DescribeEventLoop(const EventLoop& loop);

}  // namespace quenfold
