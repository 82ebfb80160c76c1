// Routing an event through the controller's index must deliver exactly what asking every object in
// turn delivers, also when a reaction changes the receiver's parent in the middle of the delivery:
// the receiving object's scope is decided once, before its first component is asked.

#include <gtest/gtest.h>

#include <string>

#include "engine/node.h"
#include "placement_test_support.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_object.h"

namespace ptdtest {
namespace {

// A boat that a dock's call attaches to the dock (its first component), and whose flag is raised by
// the same call heard as an event from an unrelated object (its second component, a Global filter).
std::string DockScene() {
  const std::string call = R"("m_type": "Global", "m_senderId": "dock", "m_eventId": "ev_dock")";
  return NodeJson("Dock", {0, 300}, {200, 60}, R"({ "type": "Image" }, { "type": "PtdObject" })") + ", " +
         NodeJson("Boat", {0, -200}, {100, 60},
                  R"({ "type": "Image" }, { "type": "PtdObject" },
                     { "type": "PtdAttachable", "m_attachEvs": [ { )" +
                      call + R"(, "m_parent": )" + At("Dock:PtdObject") + R"( } ] },
                     { "type": "PtdActivator", "m_visibilityEv": [ { )" +
                      call + R"(, "m_flag": true, "m_otherObject": )" + At("Boat/Flag") + " } ] }",
                  R"("children": [ )" +
                      NodeJson("Flag", {0, 50}, {20, 40}, R"({ "type": "Image" })", R"("active": false)") +
                      " ]");
}

TEST(EventRouting, AComponentThatAttachesItsObjectToTheSenderDoesNotChangeTheScopeOfTheNext) {
  for (bool useIndex : {true, false}) {
    SCOPED_TRACE(useIndex ? "routing index" : "asking every object");
    PlacementApp t;
    t.PlayScene(DockScene());
    t.Start();
    vantrel::pretend::PtdObject* dock = t.Ptd(t.Obj("Dock"));
    const vantrel::pretend::BaseSenderEv call("dock", "ev_dock");
    if (useIndex)
      t.Controller()->BroadcastEvent(dock, call);
    else
      t.Controller()->BroadcastEventToAll(dock, call);
    EXPECT_EQ(t.Ptd(t.Obj("Boat"))->Parent(), dock) << "attached by the first component";
    EXPECT_TRUE(t.Obj("Boat/Flag")->activeSelf()) << "the second component heard the call as Global";
  }
}

}  // namespace
}  // namespace ptdtest
