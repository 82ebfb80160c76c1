#pragma once
// One authored event record that the scene checker found in a built tree: an event a component sends,
// or a filter a component receives with, with what the checker needs to pair them and to follow the
// reactions from one to the next.

#include <string>
#include <vector>

#include "foundation/comparison_type.h"
#include "pretend/core/event_scope.h"

namespace quenfold {

struct EventRecordUse {
  bool sender = false;
  std::string eventId;
  std::string senderId;
  vantrel::ComparisonType compare = vantrel::ComparisonType::Match;             // receivers only
  vantrel::ComparisonType compareSender = vantrel::ComparisonType::Match;       // receivers only
  vantrel::pretend::EventScope scope = vantrel::pretend::EventScope::Internal;  // receivers only
  // Senders whose event id gets a number appended when they are sent (a random number).
  bool numbered = false;
  std::string file;
  std::string node;
  std::string field;   // the path of the record's m_eventId: "PtdAttachable.m_attachEvs[0].m_eventId"
  std::string record;  // the path of the record itself: "PtdAttachable.m_attachEvs[0]"
  // The pretend object whose component holds the record (file and node path); empty when there is none,
  // and then the record is neither sent nor received.
  std::string owner;
  // The behaviour that holds the record, unique within one check.
  size_t behaviour = 0;
  // Senders: the records (paths) of the filters of the same behaviour whose match sends this event.
  std::vector<std::string> reactionOf;
};

}  // namespace quenfold
