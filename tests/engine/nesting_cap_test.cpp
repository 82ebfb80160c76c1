// The nesting cap on its own, with numbers for frames: what a chain that never repeats is told as,
// and how far a refusal stops the chain (the scene tests show it on events and authored calls).

#include "engine/nesting_cap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

bool Same(int a, int b) {
  return a == b;
}
std::string Label(int frame) {
  return std::to_string(frame);
}

using Cap = NestingCap<int>;

// Enters `frames` one inside the other; returns what the innermost entry answered.
Cap::Entry EnterChain(Cap& cap, const std::vector<int>& frames) {
  Cap::Entry last = Cap::Entry::Entered;
  for (int f : frames) last = cap.Enter(f, Same);
  return last;
}

std::vector<int> Range(int from, int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(from + i);
  return out;
}

TEST(NestingCap, AChainThatNeverRepeatsIsToldWholeAndStoppedToItsOutermostLevel) {
  Cap cap;
  ASSERT_EQ(EnterChain(cap, Range(0, static_cast<int>(kMaxNesting))), Cap::Entry::Entered);
  EXPECT_EQ(cap.Enter(99, Same), Cap::Entry::Refused);
  std::string whole;
  for (int i = 0; i < static_cast<int>(kMaxNesting); ++i) whole += std::to_string(i) + " -> ";
  EXPECT_EQ(cap.DescribeLoop(99, Same, Label), whole + "99");

  // Nothing repeats, so the whole chain is stopped: even one level from the top nothing enters.
  while (cap.Depth() > 1) cap.Leave();
  EXPECT_EQ(cap.Enter(7, Same), Cap::Entry::Dropped);
  cap.Leave();
  EXPECT_EQ(cap.Depth(), 0u);
  EXPECT_EQ(cap.Enter(7, Same), Cap::Entry::Entered);
}

TEST(NestingCap, OnlyTheLevelsFromWhereTheChainBeganToRepeatAreStopped) {
  // 100, 101, then 1 2 1 2 ...: the loop begins at level 2.
  std::vector<int> chain = {100, 101};
  while (chain.size() < kMaxNesting) chain.push_back(chain.size() % 2 ? 2 : 1);
  Cap cap;
  ASSERT_EQ(EnterChain(cap, chain), Cap::Entry::Entered);
  EXPECT_EQ(cap.Enter(1, Same), Cap::Entry::Refused);
  EXPECT_EQ(cap.DescribeLoop(1, Same, Label), "1 -> 2 -> 1");

  while (cap.Depth() > 3) cap.Leave();
  EXPECT_EQ(cap.Enter(5, Same), Cap::Entry::Dropped);
  cap.Leave();  // out of the loop's first level: level 101 goes on
  EXPECT_EQ(cap.Depth(), 2u);
  EXPECT_EQ(cap.Enter(5, Same), Cap::Entry::Entered);
  cap.Leave();

  // The same chain runs into the cap again before the outermost level is done: stopped, not reported.
  ASSERT_EQ(EnterChain(cap, std::vector<int>(chain.begin() + 2, chain.end())), Cap::Entry::Entered);
  EXPECT_EQ(cap.Enter(1, Same), Cap::Entry::Dropped);
  while (cap.Depth() > 0) cap.Leave();
  ASSERT_EQ(EnterChain(cap, chain), Cap::Entry::Entered);
  EXPECT_EQ(cap.Enter(1, Same), Cap::Entry::Refused);  // a new outermost chain reports again
}

}  // namespace
}  // namespace engine
