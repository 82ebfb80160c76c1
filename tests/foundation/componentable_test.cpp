/*
 * Tests a component list that either refuses or allows duplicates, and its lookups by type.
 * Components are passed as pointers to locals, so the list borrows them for the length of a test.
 * Adding and removing report through their result whether the list changed.
 */
#include "foundation/componentable.h"

#include <gtest/gtest.h>

#include <vector>

namespace vantrel {
namespace {

struct IComp {
  // The virtual destructor makes IComp polymorphic, which dynamic_cast needs to test a pointer for
  // a derived type.
  virtual ~IComp() = default;
};
struct Drag : IComp {};
struct Tap : IComp {};
struct DoubleTap : Tap {};

TEST(CComponentable, DuplicatesAreRefusedUnlessAllowed) {
  Drag drag;
  CComponentable<IComp*> unique(false);
  EXPECT_TRUE(unique.AddComponent(&drag));
  EXPECT_FALSE(unique.AddComponent(&drag));
  EXPECT_EQ(unique.Components.size(), 1u);

  CComponentable<IComp*> many(true);
  EXPECT_TRUE(many.AddComponent(&drag));
  EXPECT_TRUE(many.AddComponent(&drag));
  EXPECT_EQ(many.Components.size(), 2u);
  EXPECT_TRUE(many.RemoveComponent(&drag));  // the first occurrence only
  EXPECT_EQ(many.Components.size(), 1u);
  EXPECT_TRUE(many.RemoveComponent(&drag));
  EXPECT_FALSE(many.RemoveComponent(&drag));
}

TEST(CComponentable, LookupsByTypeFollowInsertionOrder) {
  Drag drag;
  Tap tap;
  DoubleTap doubleTap;
  CComponentable<IComp*> list(true);
  const std::vector<IComp*> comps{&doubleTap, &drag, &tap, &doubleTap};
  list.AddComponents(comps);
  EXPECT_EQ(list.Components, comps);
  EXPECT_EQ(list.GetComponent<Tap>(), &doubleTap);  // a DoubleTap is a Tap, and it came first
  EXPECT_EQ(list.GetComponent<Drag>(), &drag);
  // doubleTap is in the list twice but is returned once, at its first place.
  EXPECT_EQ(list.GetComponents<Tap>(), (std::vector<Tap*>{&doubleTap, &tap}));  // each component once
  EXPECT_EQ(list.GetComponents<DoubleTap>().size(), 1u);

  // A list built without an argument refuses duplicates, as with false.
  CComponentable<IComp*> noDrag;
  noDrag.AddComponent(&tap);
  EXPECT_EQ(noDrag.GetComponent<Drag>(), nullptr);
  EXPECT_TRUE(noDrag.GetComponents<Drag>().empty());
  const std::vector<IComp*> again{&tap, &drag};
  noDrag.AddComponents(again);  // duplicates refused: only the drag is added
  EXPECT_EQ(noDrag.Components, (std::vector<IComp*>{&tap, &drag}));
}

}  // namespace
}  // namespace vantrel
