#pragma once
// A scene's event wiring as a Graphviz graph, for scene authors to look at: every pretend object is a
// box (a cluster) holding its components; an arrow per event id leads from each component that sends
// it to each component whose filter may receive it, by the router's rules (MayReceive; a
// collider's trigger also reaches the other side of its collision as that object's own event). An event that
// no filter of the scene receives ends at a red dashed "received by nobody" mark; a filter that
// nothing of the scene sends to starts at a red dashed "sent by nobody" mark. Components also send
// events from code, so a mark is something to look at, not always a fault.

#include <string>
#include <string_view>
#include <vector>

#include "event_record_use.h"

namespace quenfold {

// The DOT text of the graph of `events` (a scene's census, ContentChecker::SceneEvents), titled
// `title`. Records that belong to no pretend object take no part in routing and are left out.
//
// Vertex names are readable so the text can be searched: a component is "NODE:Type" (NODE its node
// path, prefixed "FILE: " when it comes from a prefab; "#2", "#3"... for a second type on one node),
// the marks are "nobody receives" and "nobody sends".
std::string EventGraphDot(std::string_view title, const std::vector<EventRecordUse>& events);

// Draws `dot` as an SVG at `outPath` with Graphviz's `program` (normally "dot", looked up on PATH).
// Empty on success, else why not, in words for the command line (Graphviz missing, dot's failure).
std::string RenderDotToSvg(const std::string& dot, const std::string& outPath,
                           const std::string& program = "dot");

}  // namespace quenfold
