// Tweens and chainers while nodes are destroyed under them: a chainer forgets a tween behaviour that
// has been destroyed, and a tween whose target element has gone stops without touching it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "tween/tween_behaviours.h"
#include "tween/tween_chainer.h"
#include "tween/tween_move.h"
#include "tween/tween_sprite_anim.h"

namespace vantrel {
namespace {

using engine::Vec2;

// A quarter second is exact in binary floating point, so four steps add up to exactly the 1 s that
// the moves built by AddMove last.
constexpr float kDt = 0.25f;

// Linear easing and a zero last argument keep positions easy to work out: a quarter of the way
// through a move to (100, 0), x is 25.
MoveData MoveTo(Vec2 pos, float duration) {
  return MoveData(pos, duration, TweenType::To, Easing::Linear, 0.0f);
}

class TweenLifetimeTest : public ::testing::Test {
 protected:
  // A move "id" on its own node under Root, to (100, 0) over 1 s.
  TweenMove* AddMove(const std::string& name, const std::string& id) {
    // Each tween gets its own node, so a test can destroy one tween by destroying its node and
    // leave the others alone.
    engine::Node* node = m_root->AddChild(name);
    auto* move = node->AddBehaviour<TweenMove>();
    move->m_tweenData.m_id = id;
    move->m_type = TargetType::UiRect;
    move->m_moveData = {MoveTo({100, 0}, 1.0f)};
    return move;
  }
  // Destroys the node and flushes the world at once, so a test goes on with the destruction
  // finished rather than pending. Pointers to the node and its behaviours must not be dereferenced
  // after this.
  void Destroy(engine::Node* node) {
    node->Destroy();
    m_world.FlushDestroyed();
  }

  engine::World m_world;
  // Must stay declared after m_world: members are initialised in declaration order, and this
  // initialiser calls into the world.
  engine::Node* m_root = m_world.CreateRoot("Root");
};

// --- chainers ---------------------------------------------------------------------------------------

TEST_F(TweenLifetimeTest, AChainerForgetsADestroyedTweenAndItsGroupGoesOn) {
  TweenMove* gone = AddMove("Gone", "tw_gone");
  TweenMove* kept = AddMove("Kept", "tw_kept");
  engine::Node* keptNode = kept->node();
  CTweenChainer chainer;
  chainer.Add(m_root, true);
  int completed = 0;
  chainer.PlayExistingAll([&] { ++completed; });
  // The first update only takes the tweens out of their delay and the second moves them, so the
  // destruction below hits a group that is a quarter of the way through.
  chainer.Update(kDt);
  chainer.Update(kDt);

  Destroy(gone->node());
  // The chainer has not been updated since the destruction, so these checks need it to have
  // dropped the tween already, not at its next Update.
  EXPECT_EQ(chainer.Tweens(), (std::vector<ITween*>{kept}));
  EXPECT_FALSE(chainer.IsTweenPlaying("tw_gone"));
  EXPECT_EQ(chainer.GetExistingTween("tw_gone"), nullptr);
  EXPECT_FALSE(chainer.PlayExistingTween("tw_gone"));
  // Runs until Update reports nothing left to play. A group still waiting for the destroyed tween
  // would never complete, and this loop would not end.
  while (chainer.Update(kDt)) {
  }
  EXPECT_EQ(completed, 1) << "the group completes with the tweens it has left";
  EXPECT_EQ(keptNode->rect().anchoredPosition, Vec2(100, 0));
}

// Every way of using a chainer after its only running tween was destroyed, before it updates again.
struct ChainerUseCase {
  const char* name;
  // Called once, right after the destruction and before the test's own Update loop.
  std::function<void(CTweenChainer&)> use;
};

class ChainerUseAfterDestroyTest : public TweenLifetimeTest,
                                   public ::testing::WithParamInterface<ChainerUseCase> {};

TEST_P(ChainerUseAfterDestroyTest, NothingTouchesTheDestroyedTween) {
  TweenMove* gone = AddMove("Gone", "tw");
  CTweenChainer chainer;
  // The tween sits on the very node passed in, so false is enough; the test above passes true with
  // Root to reach tweens on its children.
  chainer.Add(gone->node(), false);
  int completed = 0;
  ASSERT_TRUE(chainer.PlayExistingTween("tw", [&] { ++completed; }));
  chainer.Update(kDt);
  Destroy(gone->node());
  GetParam().use(chainer);
  while (chainer.Update(kDt)) {
  }
  EXPECT_FALSE(chainer.IsPlaying());
  EXPECT_TRUE(chainer.Tweens().empty());
  // The uses differ in whether they finish the group or cut it short, so zero or one call is
  // accepted; a second call would mean the group completed twice.
  EXPECT_LE(completed, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Uses, ChainerUseAfterDestroyTest,
    ::testing::Values(ChainerUseCase{"Update", [](CTweenChainer& c) { c.Update(kDt); }},
                      ChainerUseCase{"Stop", [](CTweenChainer& c) { c.Stop(); }},
                      ChainerUseCase{"FastForward", [](CTweenChainer& c) { c.FastForward(); }},
                      ChainerUseCase{"StopTween", [](CTweenChainer& c) { c.StopTween("tw"); }},
                      ChainerUseCase{"PlayAll", [](CTweenChainer& c) { c.PlayExistingAll(); }},
                      ChainerUseCase{"Queries",
                                     [](CTweenChainer& c) {
                                       EXPECT_FALSE(c.IsTweenPlaying("tw"));
                                       EXPECT_TRUE(c.GetExistingTweens("tw").empty());
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenLifetimeTest, ATweenPlayedWithoutBeingHeldIsForgottenToo) {
  TweenMove* gone = AddMove("Gone", "tw");
  // The chainer is never given this tween through Add, so the test sets it up itself before
  // playing it.
  gone->Setup();
  CTweenChainer chainer;  // holds nothing, so it learns the tween's world from the play
  ITween* only[] = {gone};
  int completed = 0;
  chainer.PlayOnly(only, [&] { ++completed; });
  chainer.Update(kDt);
  Destroy(gone->node());
  while (chainer.Update(kDt)) {
  }
  // A group whose only tween was destroyed still counts as finished, so its callback runs exactly
  // once.
  EXPECT_EQ(completed, 1);
}

// --- tweens whose target goes -----------------------------------------------------------------------

// Each case builds a playing tween on Root/Target (a node with an Image) and says what to destroy.
struct TargetCase {
  const char* name;
  // The tween must be added to owner and only point at target. Otherwise destroying the target
  // would destroy the tween too, and the test would go on to use a dead pointer.
  std::function<ITween*(engine::Node& owner, engine::Node& target)> build;
  bool onlyTheImage;  // destroy the Image behaviour instead of the node
};

class TargetGoneTest : public TweenLifetimeTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(TargetGoneTest, TheTweenStopsWithoutTouchingIt) {
  const TargetCase& c = GetParam();
  engine::Node* owner = m_root->AddChild("Owner");
  engine::Node* target = m_root->AddChild("Target");
  auto* image = target->AddBehaviour<engine::Image>();
  // The case sets the target and data here, before Setup and Play.
  ITween* tween = c.build(*owner, *target);
  tween->Setup();
  tween->Play();
  ASSERT_TRUE(tween->UpdateTween(kDt));
  ASSERT_TRUE(tween->UpdateTween(kDt));
  ASSERT_TRUE(tween->IsPlaying());

  if (c.onlyTheImage) {
    // Only the Image goes; the target node stays alive, so the tween has to notice the loss of the
    // element itself and not just of its node.
    image->Destroy();
    m_world.FlushDestroyed();
  } else {
    Destroy(target);
  }
  EXPECT_FALSE(tween->UpdateTween(kDt));
  EXPECT_FALSE(tween->IsPlaying());
  // No value is checked here: the call passes if a stopped tween without a target gets through it
  // without a crash.
  tween->FastForward();
  // Capturing starts only now, so anything logged when the tween first stopped is not counted
  // below.
  engine::LogCapture log;
  tween->Play();
  tween->Play();
  EXPECT_FALSE(tween->UpdateTween(kDt));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "played again: it says once that it has no target";
  EXPECT_TRUE(log.Contains("destroyed"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TargetGoneTest,
    ::testing::Values(TargetCase{"AMoveOnItsOtherTarget",
                                 [](engine::Node& owner, engine::Node& target) -> ITween* {
                                   auto* move = owner.AddBehaviour<TweenMove>();
                                   move->m_tweenData.m_otherTarget = engine::NodeRef(&target);
                                   move->m_type = TargetType::UiRect;
                                   move->m_moveData = {MoveTo({40, 0}, 1.0f)};
                                   return move;
                                 },
                                 false},
                      TargetCase{"AColourOnAnImageThatGoesAlone",
                                 [](engine::Node& owner, engine::Node& target) -> ITween* {
                                   auto* colour = owner.AddBehaviour<TweenColor>();
                                   colour->m_tweenData.m_otherTarget = engine::NodeRef(&target);
                                   colour->m_type = TargetType::Image;
                                   colour->m_colorData = {
                                       ColorData(engine::Color(0, 1, 0, 1), TweenData(TimeData(1.0f)))};
                                   return colour;
                                 },
                                 true},
                      TargetCase{"ASpriteAnimationOnItsOtherTarget",
                                 [](engine::Node& owner, engine::Node& target) -> ITween* {
                                   auto* anim = owner.AddBehaviour<TweenSpriteAnim>();
                                   anim->m_tweenData.m_otherTarget = engine::NodeRef(&target);
                                   // Two clips of 0.5 s make 1 s in all, so the animation is still
                                   // running after the test's two updates of 0.25 s.
                                   anim->m_clips = {{"sprites/a", 0.5f, 0.0f}, {"sprites/b", 0.5f, 0.0f}};
                                   return anim;
                                 },
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenLifetimeTest, ATweenOwnedByCodeStopsWhenItsNodeGoes) {
  engine::Node* node = m_root->AddChild("Box");
  // This tween lives on the stack and not on the node, so it outlives its target and can still be
  // updated after the node is gone.
  CTweenMove move("tw", TargetType::UiRect, node, {MoveTo({100, 0}, 1.0f)});
  move.Play();
  // Ten steps of 0.025 s cover at most 0.25 s of the 1 s move, so every update must report that it
  // is still running.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(move.UpdateTween(kDt / 10)) << "the inline path is running";
  Destroy(node);
  EXPECT_FALSE(move.UpdateTween(kDt));
  EXPECT_FALSE(move.IsPlaying());
}

TEST_F(TweenLifetimeTest, AnOtherTargetDestroyedBeforeSetupGivesNoNodeRatherThanTheOwnNode) {
  engine::Node* owner = m_root->AddChild("Owner");
  engine::Node* target = m_root->AddChild("Target");
  auto* move = owner->AddBehaviour<TweenMove>();
  move->m_tweenData.m_otherTarget = engine::NodeRef(target);
  move->m_type = TargetType::UiRect;
  move->m_moveData = {MoveTo({40, 0}, 0.5f)};
  // The reference was set but is dead by the time of Setup. That must not be treated like one
  // never set, where the tween moves its own node as in AddMove.
  Destroy(target);
  move->Setup();
  engine::LogCapture log;
  move->Play();
  while (move->UpdateTween(kDt)) {
  }
  // Had the move fallen back to its own node, the owner would have ended at (40, 0).
  EXPECT_EQ(owner->rect().anchoredPosition, Vec2(0, 0));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace vantrel
