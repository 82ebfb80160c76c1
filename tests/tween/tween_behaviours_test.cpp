// The tween behaviours on nodes built in code: other targets, shared ids, the standalone chainer's
// play-on-start group and Replay, and the sprite animation's frames.

#include "tween/tween_behaviours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "tween/tween_chainer.h"
#include "tween/tween_chainer_behaviour.h"
#include "tween/tween_sprite_anim.h"

namespace vantrel {
namespace {

using engine::Vec2;

MoveData MoveTo(Vec2 pos, float duration) {
  return MoveData(pos, duration, TweenType::To, Easing::Linear, 0.0f);
}

class TweenBehavioursTest : public ::testing::Test {
 protected:
  engine::World m_world;
};

// Setup turns the authored fields into a playable tween. Before it runs, playing, updating,
// fast-forwarding and stopping must leave the node alone, while TweenId still answers from the
// authored data.
TEST_F(TweenBehavioursTest, InertUntilSetup) {
  engine::Node* node = m_world.CreateRoot("Box");
  auto* move = node->AddBehaviour<TweenMove>();
  move->m_tweenData.m_id = "tw_move";
  move->m_type = TargetType::UiRect;
  move->m_moveData = {MoveTo({10, 0}, 0.0f)};
  move->Play();
  EXPECT_FALSE(move->IsPlaying());
  EXPECT_FALSE(move->UpdateTween(0.1f));
  move->FastForward();
  move->Stop();
  EXPECT_EQ(move->TweenId(), "tw_move");
  EXPECT_EQ(node->rect().anchoredPosition, Vec2(0, 0));
  // The fields assigned earlier are read here, so the same Play call that did nothing above now
  // starts the move and FastForward lands on (10, 0).
  move->Setup();
  move->Play();
  EXPECT_TRUE(move->IsPlaying());
  move->FastForward();
  EXPECT_EQ(node->rect().anchoredPosition, Vec2(10, 0));
}

// Both nodes start at (0, 0), so checking the owner as well as the target proves that the move was
// redirected and not applied twice.
TEST_F(TweenBehavioursTest, OtherTargetIsAnimatedInsteadOfTheOwnNode) {
  engine::Node* owner = m_world.CreateRoot("Owner");
  engine::Node* other = m_world.CreateRoot("Other");
  auto* move = owner->AddBehaviour<TweenMove>();
  move->m_tweenData.m_otherTarget = engine::NodeRef(other);
  move->m_type = TargetType::UiRect;
  move->m_moveData = {MoveTo({40, 30}, 0.5f)};
  move->Setup();
  move->Play();
  // The loop ends on the fourth call: one leaves the delay, two cover 0.25 s and 0.5 s, and the
  // next goes past the end and returns false.
  while (move->UpdateTween(0.25f)) {
  }
  EXPECT_EQ(other->rect().anchoredPosition, Vec2(40, 30));
  EXPECT_EQ(owner->rect().anchoredPosition, Vec2(0, 0));
}

// Four kinds of tween share one node and run in one chunk, so besides each field mapping this
// checks that they don't disturb one another, apart from the alpha that colour and fade both
// write.
TEST_F(TweenBehavioursTest, EveryKindIsBuiltFromItsAuthoredFields) {
  engine::Node* node = m_world.CreateRoot("Box");
  auto* image = node->AddBehaviour<engine::Image>();
  auto* scale = node->AddBehaviour<TweenScale>();
  scale->m_type = TargetType::Image;
  scale->m_scaleData = {ScaleData(Vec2(2, 2), 0.5f, Easing::Linear, 0.0f)};
  // One extra loop in yoyo mode is the way back: the scale goes from 1 to 2 and then from 2 to 1,
  // so the test ends at the starting scale.
  scale->m_loopData = LoopData(1, Loop::Yoyo);
  auto* rotation = node->AddBehaviour<TweenRotation>();
  rotation->m_type = TargetType::UiRect;
  rotation->m_rotationData = {RotationData(45.0f, 0.5f, Easing::Linear, 0.0f)};
  auto* colour = node->AddBehaviour<TweenColor>();
  colour->m_type = TargetType::Image;
  colour->m_colorData = {ColorData(engine::Color(0, 1, 0, 1), TweenData(TimeData(0.5f)))};
  // The fade has to be added after the colour. The colour's end value (0, 1, 0, 1) carries an
  // alpha of 1, which would overwrite the fade's 0.5 if the fade were updated first.
  auto* fade = node->AddBehaviour<TweenFade>();
  fade->m_type = TargetType::Image;
  fade->m_fadeData = {FadeData(0.5f, 0.5f, Easing::Linear, 0.0f)};
  fade->m_shouldFlipOnStart = true;

  CTweenChainer chainer;
  // Registering the node also sets up its tweens, which is why no behaviour here gets a Setup call
  // of its own.
  chainer.Add(node, false);
  ASSERT_EQ(chainer.Tweens().size(), 4u);
  chainer.PlayExistingAll();
  EXPECT_EQ(image->color.a, 1.0f) << "flipped to opaque before fading to half";
  while (chainer.Update(0.25f)) {
  }
  EXPECT_EQ(node->rect().localScale, engine::Vec3(1, 1, 0)) << "yoyo: there and back";
  EXPECT_EQ(node->rect().localEulerAngles.z, 45.0f);
  EXPECT_EQ(image->color, engine::Color(0, 1, 0, 0.5f))
      << "the fade, updated after the colour, sets the alpha";
}

// Registration order runs from the root down to the grandchild. An inactive child must hide
// neither its own tween nor those below it.
TEST_F(TweenBehavioursTest, AddingANodeWithChildrenFindsInactiveOnesToo) {
  engine::Node* root = m_world.CreateRoot("Root");
  engine::Node* child = root->AddChild("Child");
  engine::Node* grandchild = child->AddChild("Grandchild");
  child->SetActive(false);
  auto* a = root->AddBehaviour<TweenMove>();
  auto* b = child->AddBehaviour<TweenScale>();
  auto* c = grandchild->AddBehaviour<TweenFade>();
  CTweenChainer withChildren;
  withChildren.Add(root, true);
  EXPECT_EQ(withChildren.Tweens(), (std::vector<ITween*>{a, b, c}));
  EXPECT_NE(b->GetTween(), nullptr) << "registered tweens are set up";
  CTweenChainer onlyNodes;
  // The list form takes just the nodes named in it: the child's tween is missing from the result
  // although its parent is listed.
  engine::Node* nodes[] = {root, grandchild};
  onlyNodes.Add(nodes);
  EXPECT_EQ(onlyNodes.Tweens(), (std::vector<ITween*>{a, c}));
}

// Ids are compared without regard to case, so both tweens land in one chunk. That chunk calls back
// once, when its last tween has ended, and not once per tween.
TEST_F(TweenBehavioursTest, TwoBehavioursWithOneIdPlayTogether) {
  engine::Node* node = m_world.CreateRoot("Box");
  auto* move = node->AddBehaviour<TweenMove>();
  move->m_tweenData.m_id = "tw_pop";
  move->m_type = TargetType::UiRect;
  move->m_moveData = {MoveTo({0, 50}, 0.5f)};
  auto* scale = node->AddBehaviour<TweenScale>();
  scale->m_tweenData.m_id = "TW_POP";
  scale->m_type = TargetType::UiRect;
  scale->m_scaleData = {ScaleData(Vec2(3, 3), 0.5f, Easing::Linear, 0.0f)};
  CTweenChainer chainer;
  chainer.Add(node, false);
  int calls = 0;
  ASSERT_TRUE(chainer.PlayExistingTween("tw_pop", [&] { ++calls; }));
  EXPECT_TRUE(move->IsPlaying());
  EXPECT_TRUE(scale->IsPlaying());
  while (chainer.Update(0.25f)) {
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(node->rect().anchoredPosition, Vec2(0, 50));
  EXPECT_EQ(node->rect().localScale, engine::Vec3(3, 3, 0));
}

class TweenChainerBehaviourTest : public TweenBehavioursTest {
 protected:
  // A root with a TweenChainer and a child with a move "tw_a" to (100, 0) over 1 s.
  TweenChainer* Build(std::vector<std::string> playOnStart) {
    engine::Node* root = m_world.CreateRoot("Root");
    auto* chainer = root->AddBehaviour<TweenChainer>();
    // The list is assigned before the world's first update, because the chainer is made and the
    // start group is played during that update.
    chainer->m_playOnStart = std::move(playOnStart);
    m_child = root->AddChild("Child");
    auto* move = m_child->AddBehaviour<TweenMove>();
    move->m_tweenData.m_id = "tw_a";
    move->m_type = TargetType::UiRect;
    move->m_moveData = {MoveTo({100, 0}, 1.0f)};
    return chainer;
  }
  float X() const { return m_child->rect().anchoredPosition.x; }
  engine::Node* m_child = nullptr;
};

TEST_F(TweenChainerBehaviourTest, PlaysItsStartGroupWhenItStarts) {
  TweenChainer* chainer = Build({"tw_a"});
  EXPECT_EQ(chainer->Chainer(), nullptr) << "made when the behaviour starts";
  m_world.Update(0.25f);  // start, then the first update (leaves the delay)
  ASSERT_NE(chainer->Chainer(), nullptr);
  EXPECT_TRUE(chainer->Chainer()->IsTweenPlaying("tw_a"));
  // A quarter of the 1 s move has now passed: 100 * 0.25 = 25.
  m_world.Update(0.25f);
  EXPECT_EQ(X(), 25.0f);
}

TEST_F(TweenChainerBehaviourTest, EmptyStartGroupAndUnknownIdsDoNothing) {
  TweenChainer* chainer = Build({});
  m_world.Update(0.25f);
  EXPECT_FALSE(chainer->Chainer()->IsPlaying());
  chainer->Play("tw_missing");
  m_world.Update(0.25f);
  EXPECT_FALSE(chainer->Chainer()->IsPlaying());
  EXPECT_EQ(X(), 0.0f);
  // The child's tween was registered although no start group named it, so it can be played later
  // by id. Of the two updates that follow, one leaves the delay and one moves it to 25.
  chainer->Play("TW_A");
  m_world.Update(0.25f);
  m_world.Update(0.25f);
  EXPECT_EQ(X(), 25.0f);
}

// A relative move makes the snap visible: a restart from the old start would aim at 50 again,
// while a restart from the snapped position aims at 100.
TEST_F(TweenChainerBehaviourTest, ReplaySnapsToTheEndThenRestartsFromThere) {
  TweenChainer* chainer = Build({"tw_a"});
  m_child->GetBehaviour<TweenMove>()->m_moveData = {
      MoveData(Vec2(50, 0), 1.0f, TweenType::By, Easing::Linear, 0.0f)};  // set before the chainer starts
  m_world.Update(0.25f);
  m_world.Update(0.25f);
  ASSERT_EQ(X(), 12.5f);
  chainer->Replay();
  EXPECT_EQ(X(), 50.0f) << "the running move snapped to its end";
  m_world.Update(0.25f);  // the restarted group leaves its delay
  // Half of the second move by 50 is added to the snapped position: 50 + 25 = 75.
  m_world.Update(0.5f);
  EXPECT_EQ(X(), 75.0f) << "By 50 again, from the snapped position";
  chainer->Stop();
  EXPECT_FALSE(chainer->Chainer()->IsPlaying());
  m_world.Update(0.25f);
  EXPECT_EQ(X(), 75.0f);
}

// --- sprite animation ----------------------------------------------------------------------------
class TweenSpriteAnimTest : public TweenBehavioursTest {
 protected:
  TweenSpriteAnim* Build(LoopData loop) {
    m_node = m_world.CreateRoot("Flag");
    m_image = m_node->AddBehaviour<engine::Image>();
    auto* anim = m_node->AddBehaviour<TweenSpriteAnim>();
    anim->m_tweenData.m_id = "tw_wave";
    anim->m_clips = {{"sprites/a", 0.5f, 0.0f}, {"sprites/b", 0.5f, 0.0f}, {"sprites/c", 0.5f, 0.0f}};
    // One position for three clips: the first frame gets (5, 6) and the later two have none, so
    // they must leave the node where it is.
    anim->m_clipPositions = {Vec2(5, 6)};
    anim->m_loopData = loop;
    anim->Setup();
    return anim;
  }
  engine::Node* m_node = nullptr;
  engine::Image* m_image = nullptr;
};

TEST_F(TweenSpriteAnimTest, FramesFollowTheNodesAndOnlyTheFirstMoves) {
  TweenSpriteAnim* anim = Build(LoopData(0));
  anim->Play();
  struct Frame {
    std::string sprite;
    Vec2 pos;
  };
  // Each frame: leave its delay, 0.25, 0.5 (= its duration), then the update past it shows the next.
  std::vector<Frame> expected;
  // The first sprite shows for three updates and the others for four, since the update that ends
  // one frame already shows the next, which then still has its own three to go. That makes 3 + 4 +
  // 4 = 11 updates, and the twelfth returns false.
  for (int i = 0; i < 3; ++i) expected.push_back({"sprites/a", {5, 6}});
  for (const char* s : {"sprites/b", "sprites/b", "sprites/b", "sprites/b", "sprites/c", "sprites/c",
                        "sprites/c", "sprites/c"})
    expected.push_back({s, {5, 6}});
  for (size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(anim->UpdateTween(0.25f)) << "update " << i + 1;
    EXPECT_EQ(m_image->sprite, expected[i].sprite) << "update " << i + 1;
    if (i < 3) {
      // The first frame is set on every update of its node, position included.
      EXPECT_EQ(m_image->rect().anchoredPosition, Vec2(5, 6));
      // Moving the node away after each check proves that the next update of the first frame
      // writes the position again. After the third update nothing writes it back, so (70, 80)
      // stays.
      m_node->rect().anchoredPosition = {70, 80};
    }
    if (i == 3) {
      EXPECT_EQ(m_node->rect().anchoredPosition, Vec2(70, 80)) << "later frames keep the position";
    }
  }
  EXPECT_FALSE(anim->UpdateTween(0.25f));
  EXPECT_EQ(m_image->sprite, "sprites/c") << "the last frame stays";
  EXPECT_EQ(m_node->rect().anchoredPosition, Vec2(70, 80)) << "only the first frame has a position";
}

TEST_F(TweenSpriteAnimTest, LoopsRestartOrPlayBackwards) {
  struct Case {
    std::string name;
    LoopData loop;
    std::vector<std::string> shown;  // the sprite after each frame change, in order
  };
  const std::vector<Case> cases = {
      {"restart", LoopData(1, Loop::Restart), {"a", "b", "c", "a", "b", "c"}},
      {"yoyo", LoopData(1, Loop::Yoyo), {"a", "b", "c", "b", "a"}},
  };
  for (const Case& c : cases) {
    // Build points m_node and m_image at a newly created node, so the sprite read below belongs to
    // the current case.
    TweenSpriteAnim* anim = Build(c.loop);
    anim->Play();
    std::vector<std::string> shown;
    while (anim->UpdateTween(0.25f)) {
      const std::string s = m_image->sprite.substr(std::string("sprites/").size());
      // Repeats of the same sprite are folded into one entry. In the yoyo case the turning point
      // therefore lists "c" once, however many updates it is shown for.
      if (shown.empty() || shown.back() != s) shown.push_back(s);
    }
    EXPECT_EQ(shown, c.shown) << c.name;
  }
}

TEST_F(TweenSpriteAnimTest, MaxSizeResizesTheFrameAndReplayRestarts) {
  TweenSpriteAnim* anim = Build(LoopData(0));
  // The clip is changed after Build has already called Setup, so the size limit has to be picked
  // up later than that.
  anim->m_clips[0].m_maxSize = 40.0f;  // an unreadable sprite is 100 x 100: scaled down to 40 x 40
  m_node->rect().sizeDelta = {10, 10};
  anim->Play();
  anim->UpdateTween(0.25f);
  EXPECT_EQ(m_node->rect().sizeDelta, Vec2(40, 40));
  // Six updates in all: the first three show "a", and the fourth to seventh show "b".
  for (int i = 0; i < 5; ++i) anim->UpdateTween(0.25f);
  EXPECT_EQ(m_image->sprite, "sprites/b");
  anim->Replay();
  anim->UpdateTween(0.25f);
  EXPECT_EQ(m_image->sprite, "sprites/a");
  anim->FastForward();
  EXPECT_EQ(m_image->sprite, "sprites/c");
  EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(TweenSpriteAnimTest, WithoutAnImageItWarnsOnceAndDoesNothing) {
  engine::Node* node = m_world.CreateRoot("Bare");
  auto* anim = node->AddBehaviour<TweenSpriteAnim>();
  anim->m_clips = {{"sprites/a", 0.5f, 0.0f}};
  anim->Setup();
  // Capturing starts after Setup, so the count covers just what the two Play calls log: the first
  // warns and the second stays silent.
  engine::LogCapture log;
  anim->Play();
  anim->Play();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains("no Image"));
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_FALSE(anim->UpdateTween(0.25f));
}

}  // namespace
}  // namespace vantrel
