/*
 * Checks that listeners on a pointer trigger can be added, replaced and called by event kind.
 * Callbacks append a letter to a shared string, so its content shows which ones ran and in what
 * order. Storing a new registration in the connection that held the old one is what replaces a
 * listener.
 */
#include "foundation/pointer_trigger_ext.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/node.h"
#include "engine/world.h"

namespace vantrel {
namespace {

using engine::PointerEventData;
using engine::PointerEventKind;

TEST(PointerTriggerExt, ACallbackIsRegisteredOnceAndMovesToTheEnd) {
  engine::World world;
  auto* trigger = world.CreateRoot("Button")->AddBehaviour<engine::PointerTrigger>();
  std::string calls;

  EXPECT_FALSE(trigger->HandlesPointer(PointerEventKind::Down));
  // Not const, unlike the other connections, because it is assigned again below. The helper is
  // never given the old connection, so the assignment itself has to drop the old callback.
  engine::Connection first = PointerTriggerExt::AddPointerTriggerListener(
      *trigger, PointerEventKind::Down, [&](const PointerEventData&) { calls += "1"; });
  EXPECT_TRUE(trigger->HandlesPointer(PointerEventKind::Down));  // the entry was created
  const engine::Connection second = PointerTriggerExt::AddPointerTriggerListener(
      *trigger, PointerEventKind::Down, [&](const PointerEventData&) { calls += "2"; });
  // The first caller registers again over its connection: its old callback is taken out and the new
  // one goes last.
  first = PointerTriggerExt::AddPointerTriggerListener(*trigger, PointerEventKind::Down,
                                                       [&](const PointerEventData&) { calls += "a"; });
  trigger->OnPointer(PointerEventKind::Down, {});
  EXPECT_EQ(calls, "2a");
  // Three registrations for Down share one entry.
  EXPECT_EQ(trigger->entries().size(), 1u);

  // Cleared so that the Click result cannot mix with the earlier letters.
  calls.clear();
  const engine::Connection click = PointerTriggerExt::AddPointerTriggerListener(
      *trigger, PointerEventKind::Click, [&](const PointerEventData&) { calls += "c"; });
  EXPECT_EQ(trigger->entries().size(), 2u);
  EXPECT_EQ(trigger->entries().back().kind, PointerEventKind::Click);
  trigger->OnPointer(PointerEventKind::Click, {});
  EXPECT_EQ(calls, "c");
}

}  // namespace
}  // namespace vantrel
