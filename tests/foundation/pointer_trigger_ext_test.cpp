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
  const int first = 0, second = 0;

  EXPECT_FALSE(trigger->HandlesPointer(PointerEventKind::Down));
  PointerTriggerExt::AddPointerTriggerListener(*trigger, PointerEventKind::Down, &first,
                                               [&](const PointerEventData&) { calls += "1"; });
  EXPECT_TRUE(trigger->HandlesPointer(PointerEventKind::Down));  // the entry was created
  PointerTriggerExt::AddPointerTriggerListener(*trigger, PointerEventKind::Down, &second,
                                               [&](const PointerEventData&) { calls += "2"; });
  // The first owner registers again: its old callback is taken out and the new one goes last.
  PointerTriggerExt::AddPointerTriggerListener(*trigger, PointerEventKind::Down, &first,
                                               [&](const PointerEventData&) { calls += "a"; });
  trigger->OnPointer(PointerEventKind::Down, {});
  EXPECT_EQ(calls, "2a");
  EXPECT_EQ(trigger->entries().size(), 1u);

  calls.clear();
  PointerTriggerExt::AddPointerTriggerListener(*trigger, PointerEventKind::Click, &first,
                                               [&](const PointerEventData&) { calls += "c"; });
  EXPECT_EQ(trigger->entries().size(), 2u);
  EXPECT_EQ(trigger->entries().back().kind, PointerEventKind::Click);
  trigger->OnPointer(PointerEventKind::Click, {});
  EXPECT_EQ(calls, "c");
}

}  // namespace
}  // namespace vantrel
