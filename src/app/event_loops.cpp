#include "event_loops.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "foundation/string_ext.h"
#include "graph_cycles.h"

namespace quenfold {

namespace {

using vantrel::ComparisonType;
using vantrel::StringExt;
using vantrel::pretend::EventScope;

constexpr std::array<TopLevelReaction, 10> kTopLevelReactions{{
    {"PtdCounter", "m_deltaEvs", "m_onExceedMaxEv"},
    {"PtdSequential", "m_sequenceEvs", "m_onDoneEv"},
    {"PtdTrackNumber", "m_shouldTrackEvs", "m_trackEvs"},  // done and not-found events
    {"PtdTrackString", "m_shouldTrackEvs", "m_trackEvs"},  // the not-found events
    {"PtdFoodCloneable", "m_cloneEvs", "m_clonedEv"},
    {"PtdFoodCloneable", "m_undoEvs", "m_undoneEv"},
    {"PtdPoolable", "m_poolEvs", "m_items"},  // the released item's m_onReleaseEv
    {"PtdPoolable", "m_poolEvs", "m_runOutEv"},
    {"RandomEventList", "m_onRandomEvs", "m_eventList"},
    {"RandomEventList", "m_onRemoveList", "m_onEmptyList"},
}};

// Nested senders whose id gets a number appended when sent: type, and the record's own field name.
struct NumberedSender {
  std::string_view type;
  std::string_view field;
};
constexpr std::array<NumberedSender, 2> kNumberedSenders{
    {{"RandomNumber", "m_onRandomNumberEv"}, {"PtdRandomNumber", "m_onRandomNumberEv"}}};

// Nested senders that their filter's match does not send at once but when what it started has run its
// course in a later frame (a shopper's walk): they cannot nest inside the delivery that started them,
// so they are no step of a loop. Type, and the record's own field name.
constexpr std::array<NumberedSender, 1> kDeferredSenders{{{"ShopMoveToRange", "m_onMoveDoneEv"}}};

// Whether `path` is the field `field` of behaviour `type`, or an element or field inside it.
bool IsInField(std::string_view path, std::string_view type, std::string_view field) {
  if (path.size() < type.size() + 1 + field.size()) return false;
  if (path.substr(0, type.size()) != type || path[type.size()] != '.') return false;
  if (path.substr(type.size() + 1, field.size()) != field) return false;
  const std::string_view rest = path.substr(type.size() + 1 + field.size());
  return rest.empty() || rest[0] == '[' || rest[0] == '.';
}

bool EndsWithField(std::string_view path, std::string_view field) {
  return path.size() > field.size() && path.ends_with(field) && path[path.size() - field.size() - 1] == '.';
}

// "-?[0-9]+"
bool IsNumber(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// Whether the filter text `filter` compared by `type` may accept `prefix` followed by some number.
bool MayMatchNumbered(std::string_view prefix, std::string_view filter, ComparisonType type) {
  switch (type) {
    case ComparisonType::Match:
      return filter.size() > prefix.size() && StringExt::IsEqual(filter.substr(0, prefix.size()), prefix) &&
             IsNumber(filter.substr(prefix.size()));
    case ComparisonType::StartsWith:
      if (prefix.starts_with(filter)) return true;
      return filter.starts_with(prefix) &&
             std::all_of(filter.begin() + static_cast<std::ptrdiff_t>(prefix.size()), filter.end(),
                         [](char c) { return c == '-' || std::isdigit(static_cast<unsigned char>(c)); });
    default:
      // Contain, EndsWith, NotEqual: judged on one number, which is what they see in practice.
      return StringExt::Matches(std::string(prefix) + "1", filter, type);
  }
}

}  // namespace

std::span<const TopLevelReaction> TopLevelReactions() {
  return kTopLevelReactions;
}

void LinkReactions(std::string_view type, std::vector<EventRecordUse>& records) {
  for (EventRecordUse& sent : records) {
    if (!sent.sender) continue;
    for (const NumberedSender& n : kNumberedSenders)
      if (n.type == type && EndsWithField(sent.record, n.field)) sent.numbered = true;
    for (const EventRecordUse& filter : records) {
      if (filter.sender) continue;
      bool deferred = false;
      for (const NumberedSender& d : kDeferredSenders)
        deferred = deferred || (d.type == type && EndsWithField(sent.record, d.field));
      // A sender record nested in a filter is what that filter's component sends on a match.
      bool reacts = !deferred && sent.record.size() > filter.record.size() &&
                    sent.record.starts_with(filter.record) && sent.record[filter.record.size()] == '.';
      for (const TopLevelReaction& r : kTopLevelReactions)
        reacts = reacts || (r.type == type && IsInField(filter.record, type, r.filters) &&
                            IsInField(sent.record, type, r.sent));
      if (reacts) sent.reactionOf.push_back(filter.record);
    }
  }
}

bool SentIdMayMatch(const EventRecordUse& sender, std::string_view filterId, ComparisonType compare) {
  if (sender.numbered) return MayMatchNumbered(sender.eventId, filterId, compare);
  return StringExt::Matches(sender.eventId, filterId, compare);
}

bool MayReceive(const EventRecordUse& receiver, const EventRecordUse& sender) {
  if (receiver.sender || !sender.sender) return false;
  // Only components of pretend objects are sent events, and only they can send.
  if (receiver.owner.empty() || sender.owner.empty()) return false;
  const bool sameObject = receiver.owner == sender.owner;
  if ((receiver.scope == EventScope::Internal) != sameObject) return false;
  if (receiver.scope != EventScope::Internal &&
      !StringExt::Matches(sender.senderId, receiver.senderId, receiver.compareSender))
    return false;
  return SentIdMayMatch(sender, receiver.eventId, receiver.compare);
}

std::vector<EventLoop> FindEventLoops(const std::vector<EventRecordUse>& events) {
  Graph edges(events.size());
  for (size_t r = 0; r < events.size(); ++r) {
    const EventRecordUse& receiver = events[r];
    if (receiver.sender || receiver.owner.empty()) continue;
    for (size_t s = 0; s < events.size(); ++s) {
      const EventRecordUse& sent = events[s];
      if (MayReceive(receiver, sent)) edges[s].push_back(r);
      if (sent.sender && sent.behaviour == receiver.behaviour &&
          std::find(sent.reactionOf.begin(), sent.reactionOf.end(), receiver.record) != sent.reactionOf.end())
        edges[r].push_back(s);
    }
  }
  std::vector<EventLoop> loops;
  for (const GraphCycle& cycle : FindCycles(edges)) {
    EventLoop loop;
    for (size_t v : cycle.path)
      if (events[v].sender) loop.senders.push_back(&events[v]);
    const size_t senders = static_cast<size_t>(std::count_if(cycle.members.begin(), cycle.members.end(),
                                                             [&](size_t v) { return events[v].sender; }));
    loop.moreSenders = senders - loop.senders.size();
    loops.push_back(std::move(loop));
  }
  return loops;
}

std::string DescribeEventLoop(const EventLoop& loop) {
  std::string text;
  auto add = [&](const EventRecordUse& use) {
    if (!text.empty()) text += " -> ";
    text += use.eventId + " (" + use.node + ")";
  };
  for (const EventRecordUse* use : loop.senders) add(*use);
  if (!loop.senders.empty()) add(*loop.senders.front());
  return text;
}

}  // namespace quenfold
