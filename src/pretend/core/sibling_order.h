#pragma once
// Puts loaded objects back at their saved places among their siblings (the draw order the child
// saw: a toy left in front of the bear comes back in front of it).
//
// Runs once every saveable object has loaded, because loading moves nodes between holders and each
// move shifts the places of the siblings it leaves. Per holder node, every child whose record names
// a place ("sibling") goes to that place, in order of the places asked for; the other children keep
// their order and fill the rest. When the holder has the same children as when it was saved, this is
// exactly the saved order. A record without the key changes nothing.

#include <span>

namespace vantrel::pretend {

class PtdObject;

void RestoreSiblingOrder(std::span<PtdObject* const> objects);

}  // namespace vantrel::pretend
