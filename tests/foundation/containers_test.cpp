/*
 * Tests four small helpers: a pair of queues, an expected sequence of steps, a data swapper and a
 * toggle list. The first two hand items out in order and give the type's zero value when empty.
 * The last two work through interfaces, so the tests supply small classes that expose what was
 * done to them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/double_queue.h"
#include "foundation/sequence.h"
#include "foundation/swapper.h"
#include "foundation/toggle_controller.h"

namespace vantrel {
namespace {

TEST(CDoubleQueue, ItemsMoveBetweenTheTwoQueues) {
  const std::vector<int> items{1, 2, 3};
  CDoubleQueue<int> q(items);
  EXPECT_EQ(q.Count(), 3u);
  EXPECT_EQ(q.DequeueFirst(), 1);
  // The first queue now holds 3 and the second holds 1, 2.
  EXPECT_EQ(q.DequeueFirst(), 2);
  EXPECT_EQ(q.Count(), 3u);  // nothing is lost, only moved
  // A item taken from the second queue goes to the back of the first, which becomes 3, 1 and then
  // 3, 1, 4 after the Enqueue.
  EXPECT_EQ(q.DequeueSecond(), 1);
  q.Enqueue(4);
  EXPECT_EQ(q.DequeueFirst(), 3);
  EXPECT_EQ(q.DequeueFirst(), 1);
  EXPECT_EQ(q.DequeueFirst(), 4);
  EXPECT_EQ(q.DequeueFirst(), 0);  // empty: the zero value
  // All four items now sit in the second queue.
  EXPECT_EQ(q.Count(), 4u);

  CDoubleQueue<std::string*> refs;
  EXPECT_EQ(refs.DequeueSecond(), nullptr);
}

TEST(CSequence, AWrongStepRewindsAndIsNotTakenAsANewStart) {
  const std::vector<int> steps{1, 2, 3};
  CSequence<int> seq(steps);
  EXPECT_EQ(seq.Count(), 3u);
  EXPECT_TRUE(seq.IsMatchPeek(1));
  // A match consumes the step, so 3 is expected next.
  EXPECT_TRUE(seq.IsMatchPeek(2));
  EXPECT_FALSE(seq.IsMatchPeek(1));  // 3 was expected: rewind
  EXPECT_EQ(seq.Count(), 3u);
  EXPECT_TRUE(seq.IsMatchPeek(1));  // the sequence starts over
  EXPECT_TRUE(seq.IsMatchPeek(2));
  EXPECT_TRUE(seq.IsMatchPeek(3));
  EXPECT_EQ(seq.Count(), 0u);
  EXPECT_FALSE(seq.IsMatchPeek(1));  // nothing expected
  EXPECT_EQ(seq.Count(), 0u);        // and no rewind either

  EXPECT_EQ(seq.ResetSequences(), steps);
  // Taking a step shortens the remaining queue but not the initial list, which a reset restores
  // from.
  EXPECT_EQ(seq.DequeueSequence(), 1);
  seq.AddSequence(4);
  EXPECT_EQ(seq.GetInitialSequences(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(seq.Count(), 3u);  // 2, 3 and the new 4
  seq.ClearAll();
  EXPECT_EQ(seq.DequeueSequence(), 0);
  EXPECT_TRUE(seq.GetInitialSequences().empty());
}

TEST(CSequence, AddSequencesReplacesTheSteps) {
  CSequence<std::string> seq;
  seq.AddSequence("old");
  const std::vector<std::string> steps{"tap", "drag"};
  seq.AddSequences(steps);
  EXPECT_EQ(seq.GetInitialSequences(), steps);
  // The earlier step is gone, so "old" is a mismatch and "tap" is still expected afterwards.
  EXPECT_FALSE(seq.IsMatchPeek("old"));
  EXPECT_TRUE(seq.IsMatchPeek("tap"));
  EXPECT_EQ(seq.DequeueSequence(), "drag");
  EXPECT_EQ(seq.DequeueSequence(), "");
}

class Slot : public ISwappable<int> {
 public:
  explicit Slot(int v) : m_value(v) {}
  int SwapData() const override { return m_value; }
  void SetSwapData(int data) override {
    m_value = data;
    ++m_sets;
  }
  int m_value;
  // Counts writes, so a self-swap that stored the same value again would still show.
  int m_sets = 0;
};

TEST(CSwapper, ExchangesDataExceptWithItself) {
  Slot a(1), b(2);
  CSwapper<int>::SetSwap(&a, &b);
  EXPECT_EQ(a.m_value, 2);
  EXPECT_EQ(b.m_value, 1);
  CSwapper<int>::SetSwap(&a, &a);
  EXPECT_EQ(a.m_value, 2);
  EXPECT_EQ(a.m_sets, 1);  // not touched by the self-swap
}

class Toggle : public IToggleableUnit {
 public:
  explicit Toggle(bool on = false) : m_on(on) {}
  // Flips the flag instead of setting it, so a second call undoes the first.
  void SetToggle() override { m_on = !m_on; }
  bool ToggleFlag() const override { return m_on; }
  bool m_on;
};

TEST(ToggleController, ListAndFlagsAgree) {
  ToggleController c;
  Toggle a, b, alreadyOn(true);
  EXPECT_TRUE(c.AddToggleable(&a, false));
  EXPECT_TRUE(a.m_on);
  // With false as the second argument a held unit is left alone. With true, as used further down,
  // it is removed.
  EXPECT_FALSE(c.AddToggleable(&a, false));  // held: stays
  EXPECT_TRUE(c.Contains(&a));
  // Accepting this unit would flip it off while it joined the list, and list and flag would
  // disagree.
  EXPECT_FALSE(c.AddToggleable(&alreadyOn, false));  // not held but on: refused
  EXPECT_FALSE(c.Contains(&alreadyOn));
  EXPECT_TRUE(alreadyOn.m_on);
  EXPECT_TRUE(c.AddToggleable(&b, false));
  EXPECT_EQ(c.GetToggleables(), (std::vector<IToggleableUnit*>{&a, &b}));

  EXPECT_FALSE(c.AddToggleable(&a, true));  // held: removed and flipped off
  EXPECT_FALSE(a.m_on);
  EXPECT_EQ(c.Count(), 1u);

  // Flipping here would turn the unit on although the list no longer holds it.
  c.RemoveToggleable(&a);  // flag off: nothing happens
  EXPECT_FALSE(a.m_on);
  c.Clear();
  // Clear flips the units it still holds, here b, before they are dropped from the list.
  EXPECT_FALSE(b.m_on);
  EXPECT_EQ(c.Count(), 0u);
}

}  // namespace
}  // namespace vantrel
