// The bath scene's play beyond the basics, on the real content with real pointer dispatch: bubbles a
// child pops and that always come again and stay on screen, rinsing only where the shower's water
// falls, the clean-bear ending, and the hint that comes after a quiet while. The screen is the
// reference canvas (640 x 1136), so a canvas position (x, y) is the screen point (320 + x, 568 + y).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/random_seed_scope.h"
#include "game/care/bath_body_soap.h"
#include "game/care/bath_body_soap_controller.h"
#include "game/care/bath_bubble.h"
#include "game/care/bath_bubble_controller.h"
#include "game/care/bath_idle_hint.h"
#include "game/care/bath_view.h"
#include "game/care/care_scene_app.h"
#include "game/care/screen_box.h"

namespace caretest {
namespace {

using engine::PointerPhase;
using quenfold::BathBodySoap;
using quenfold::BathBodySoapController;
using quenfold::BathBubble;
using quenfold::BathBubbleController;
using quenfold::BathIdleHint;
using quenfold::ScreenBox;

constexpr float kScreenW = 640.0f;
constexpr float kScreenH = 1136.0f;

class Bath : public BathView {
 public:
  explicit Bath(BathApp& t) : BathView(t) {
    m_t.Start("bath");
    m_t.Frames(3);
  }

  // Two seconds of scrubbing over the bear's head and chest.
  void Scrub() {
    const engine::Vec2 home = At("Sponge");
    std::vector<engine::Vec2> points{Screen(home)};
    for (engine::Vec2 p : std::initializer_list<engine::Vec2>{
             {90, 40}, {0, 120}, {-60, 80}, {40, 20}, {-40, -20}, {60, 100}, {-20, 150}, {30, 60}})
      points.push_back(Screen(p));
    m_t.input().Drag(m_t.Next(), points, 120);
    m_t.RunInput(40);
  }
  void Hold(engine::Vec2 canvas, int frames) {
    m_t.input().Hold(m_t.Next(), Screen(canvas), frames);
    m_t.RunInput(1);
  }

  // Takes the shower off its hook to `canvas` in 20 frames and keeps it there (still pressed, so the
  // water runs) until Release().
  void TakeShowerTo(engine::Vec2 canvas) {
    const engine::Vec2 from = At("Shower");
    long f = m_t.input().Pointer(m_t.Next(), 0, PointerPhase::Down, Screen(from));
    for (int i = 1; i <= 20; ++i) {
      const float k = static_cast<float>(i) / 20.0f;
      f = m_t.input().Pointer(f + 1, 0, PointerPhase::Move,
                              Screen({from.x + (canvas.x - from.x) * k, from.y + (canvas.y - from.y) * k}));
    }
    m_t.RunInput(1);
  }
  void MoveShowerTo(engine::Vec2 canvas) {
    m_t.input().Pointer(m_t.Next(), 0, PointerPhase::Move, Screen(canvas));
    m_t.Frames(1);
  }
  void Release() {
    m_t.input().Pointer(m_t.Next(), 0, PointerPhase::Up, Screen(At("Shower")));
    m_t.RunInput(40);  // back to its hook
  }
};

// --- bubbles ------------------------------------------------------------------------------------

TEST(BathAlive, ATouchedBubblePopsWithASoundAndABurstAndIsFreeAgain) {
  // Seeded: the bubbles' paths are random, and the test needs one that nothing covers.
  vantrel::ScopedRandomSeed seed(5);
  BathApp t;
  Bath bath(t);
  bath.Hold(bath.At("SoapBottle"), 60);
  t.Frames(120);  // up in the open, above the tub
  // A bubble the finger can reach: nothing in front of it where it is.
  BathBubble* target = nullptr;
  for (BathBubble* b : bath.Bubbles().Bubbles()) {
    if (!b->IsActive()) continue;
    if (engine::Input::HitTest(t.app().world(), b->rect().WorldPosition()) == b->node()) target = b;
  }
  ASSERT_NE(target, nullptr);
  const size_t shown = bath.ShownBubbles();
  const size_t sounds = t.Plays("bubble_burst");
  t.input().Tap(t.Next(), target->rect().WorldPosition());
  t.Frames(2);
  EXPECT_TRUE(target->IsPopping());
  EXPECT_EQ(t.Plays("bubble_burst"), sounds + 1);
  EXPECT_TRUE(target->node()->FindChild("Burst")->activeSelf());
  EXPECT_GT(target->rect().localScale.x, 1.0f);  // swelling as it bursts
  // A tap on the same spot meanwhile pops nothing more.
  t.input().Tap(t.Next(), target->rect().WorldPosition());
  t.RunInput(1);
  EXPECT_EQ(t.Plays("bubble_burst"), sounds + 1);
  t.Frames(12);  // the burst is over
  EXPECT_FALSE(target->IsActive());
  EXPECT_FALSE(target->node()->FindChild("Burst")->activeSelf());
  EXPECT_EQ(target->rect().localScale.x, 1.0f);
  EXPECT_EQ(bath.ShownBubbles(), shown - 1);
}

TEST(BathAlive, BubblesStayOnScreenAndASecondSqueezeAlwaysBringsNewOnes) {
  BathApp t;
  Bath bath(t);
  // Five seconds of squeezing asks for more bubbles than there are.
  t.input().Hold(t.Next(), Screen(bath.At("SoapBottle")), 300);
  float lowestTop = kScreenH;
  for (int frame = 0; frame < 60 * 14; ++frame) {
    t.Frames(1);
    for (const BathBubble* b : bath.Bubbles().Bubbles()) {
      if (!b->IsActive() || b->IsPopping()) continue;
      const ScreenBox box = ScreenBox::Of(b->rect());
      ASSERT_GE(box.lo.x, -0.5f) << "frame " << frame;
      ASSERT_LE(box.hi.x, kScreenW + 0.5f) << "frame " << frame;
      ASSERT_LE(box.hi.y, kScreenH + 0.5f) << "frame " << frame;
      lowestTop = std::min(lowestTop, kScreenH - box.hi.y);
    }
    if (frame == 60 * 5) {
      ASSERT_EQ(bath.ShownBubbles(), bath.Bubbles().Bubbles().size()) << "every bubble is up";
      // The second squeeze, while all of them are still up.
      t.input().Hold(t.Next(), Screen(bath.At("SoapBottle")), 60);
    }
    if (frame == 60 * 5 + 2) {
      // A new bubble has started from the bottom of the soap area.
      int fresh = 0;
      for (const BathBubble* b : bath.Bubbles().Bubbles())
        fresh += b->IsActive() && b->rect().anchoredPosition.y < 10.0f;
      EXPECT_GE(fresh, 1);
    }
  }
  EXPECT_LT(lowestTop, 200.0f) << "the bubbles do rise high";
}

// --- rinsing --------------------------------------------------------------------------------------

TEST(BathAlive, TheShowerRinsesOnlyTheFoamUnderItsWater) {
  BathApp t;
  Bath bath(t);
  bath.Scrub();
  std::vector<BathBodySoap*> foam = bath.ShownFoam();
  ASSERT_GE(foam.size(), 4u);
  std::vector<float> sizes;
  for (BathBodySoap* p : foam) sizes.push_back(p->rect().localScale.x);
  auto unchanged = [&] {
    for (size_t i = 0; i < foam.size(); ++i)
      if (!foam[i]->IsActive() || foam[i]->rect().localScale.x != sizes[i]) return false;
    return true;
  };
  engine::Node* stream = bath.Obj("Shower/Water/SprayMask");

  // Held on its hook the water runs into the tub beside the bear, down to the water and no further.
  bath.Hold(bath.At("Shower"), 120);
  EXPECT_TRUE(unchanged());
  EXPECT_FALSE(bath.Foam().IsCleaning());
  ASSERT_NE(bath.Obj("WaterSurface"), nullptr);
  const ScreenBox water = ScreenBox::Of(bath.Obj("WaterSurface")->rect());
  bath.TakeShowerTo(bath.At("Shower"));
  t.Frames(30);
  EXPECT_NEAR(ScreenBox::Of(stream->rect()).lo.y, water.hi.y, 1.0f);

  // Over the soap dish: still nothing rinsed.
  bath.MoveShowerTo({230, 60});
  t.Frames(90);
  EXPECT_TRUE(unchanged());
  EXPECT_NEAR(ScreenBox::Of(stream->rect()).lo.y, water.hi.y, 1.0f);

  // Off the water, at the edge of the screen: the water lands on the floor, not below it.
  bath.MoveShowerTo({300, 60});
  t.Frames(2);
  const ScreenBox floor = ScreenBox::Of(t.N("Canvas/Main/Backdrop/Floor")->rect());
  const ScreenBox offTub = ScreenBox::Of(stream->rect());
  ASSERT_FALSE(water.ContainsX((offTub.lo.x + offTub.hi.x) / 2));
  EXPECT_NEAR(offTub.lo.y, floor.hi.y, 1.0f);

  // Over the bear's left side: the foam under the stream shrinks, the rest stays as it was.
  const float column = bath.Obj("Shower/Water")->rect().WorldPosition().x - bath.At("Shower").x - 320.0f;
  bath.MoveShowerTo({-95.0f - column, 330});
  t.Frames(60);
  EXPECT_TRUE(bath.Foam().IsCleaning());
  const ScreenBox spray = ScreenBox::Of(stream->rect());
  int rinsed = 0, spared = 0;
  for (size_t i = 0; i < foam.size(); ++i) {
    const float now = foam[i]->IsActive() ? foam[i]->rect().localScale.x : 0.0f;
    if (ScreenBox::Of(foam[i]->rect()).Overlaps(spray)) {
      EXPECT_LT(now, sizes[i] - 0.15f) << "patch " << i << " under the water";
      ++rinsed;
    } else if (ScreenBox::Of(foam[i]->rect()).lo.x > spray.hi.x + 1.0f) {
      EXPECT_EQ(now, sizes[i]) << "patch " << i << " beside the water";
      ++spared;
    }
  }
  EXPECT_GE(rinsed, 1);
  EXPECT_GE(spared, 1);
  bath.Release();
  EXPECT_FALSE(bath.Foam().IsCleaning());
}

// --- the ending -----------------------------------------------------------------------------------

TEST(BathAlive, ASoapedBearRinsedCleanBeamsJumpsAndSparklesThenPlayGoesOn) {
  BathApp t;
  Bath bath(t);
  engine::Node* happy = bath.Obj("Bear/EyesHappy");
  ASSERT_NE(happy, nullptr);
  bath.Scrub();
  ASSERT_FALSE(bath.ShownFoam().empty());
  EXPECT_FALSE(happy->activeSelf());
  const float restY = bath.At("Bear").y;

  // The shower swept slowly to and fro over the bear until the last patch has gone.
  bath.TakeShowerTo({0, 330});
  int frames = 0;
  float highest = restY;
  bool cleanSeen = false;
  while (frames < 60 * 20) {
    const float x = 110.0f * std::sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(frames) / 150.0f);
    bath.MoveShowerTo({x, 330});
    ++frames;
    if (!cleanSeen && bath.ShownFoam().empty()) {
      cleanSeen = true;
      EXPECT_TRUE(happy->activeSelf());
      EXPECT_TRUE(bath.Obj("CleanSparkles")->activeSelf());
      frames = 60 * 20 - 40;  // watch the jump, then stop
    }
    if (cleanSeen) highest = std::max(highest, bath.At("Bear").y);
  }
  ASSERT_TRUE(cleanSeen);
  EXPECT_EQ(t.Plays("cheer"), 1u);
  bath.Release();
  EXPECT_GT(highest, restY + 30.0f) << "the bear jumps for joy";
  t.Frames(60);
  EXPECT_NEAR(bath.At("Bear").y, restY, 0.5f) << "and comes back to sit in the tub";
  EXPECT_EQ(t.Plays("cheer"), 1u) << "once per soaping";

  // Play goes on: new foam, and the beaming face gives way.
  bath.Scrub();
  EXPECT_FALSE(bath.ShownFoam().empty());
  EXPECT_FALSE(happy->activeSelf());
  EXPECT_TRUE(bath.Foam().IsSoaped());
}

// After a rinse the bear drips; rubbed with the towel it is dry again and giggles. The towel goes
// back to its hook.
TEST(BathAlive, TheTowelDriesTheRinsedBear) {
  BathApp t;
  Bath bath(t);
  engine::Node* wet = bath.Obj("Bear/Wet");
  ASSERT_NE(wet, nullptr);
  EXPECT_FALSE(wet->activeSelf());
  bath.TakeShowerTo({0, 330});
  t.Frames(30);
  bath.Release();
  EXPECT_TRUE(wet->activeSelf()) << "dripping after the rinse";

  const engine::Vec2 hook = bath.At("Towel");
  const size_t giggles = t.Plays("giggle");
  std::vector<engine::Vec2> rub{Screen(hook)};
  for (int i = 0; i < 8; ++i) {
    rub.push_back(Screen({-80, 60}));
    rub.push_back(Screen({80, 140}));
  }
  t.input().Drag(t.Next(), rub, 240);
  t.RunInput(40);
  EXPECT_FALSE(wet->activeSelf()) << "dry";
  EXPECT_GT(t.Plays("giggle"), giggles);
  EXPECT_NEAR(bath.At("Towel").x, hook.x, 0.5f);
  EXPECT_NEAR(bath.At("Towel").y, hook.y, 0.5f);
}

// --- the hint -------------------------------------------------------------------------------------

TEST(BathAlive, AfterEightQuietSecondsAHintPointsAtSomethingNotTriedYet) {
  BathApp t;
  Bath bath(t);
  ASSERT_NE(bath.Obj("Coach"), nullptr);
  BathIdleHint* coach = bath.Obj("Coach")->GetBehaviour<BathIdleHint>();
  ASSERT_NE(coach, nullptr);
  engine::Node* hand = bath.Obj("HintHand");
  // The soap bottle first: squeezed, it counts as tried.
  bath.Hold(bath.At("SoapBottle"), 20);
  t.Frames(60 * 7);
  EXPECT_FALSE(hand->activeSelf()) << "seven seconds is not yet a quiet while";
  t.Frames(60 * 2);
  ASSERT_TRUE(hand->activeSelf());
  ASSERT_TRUE(coach->IsShowing());
  const auto& target = coach->m_targets[static_cast<size_t>(coach->Showing())];
  EXPECT_NE(target.m_target.get(), bath.Obj("SoapBottle")) << "not the bottle: it was tried";
  EXPECT_FALSE(coach->WasTried(static_cast<size_t>(coach->Showing())));
  // The glow is round the target, the hand beside it.
  const engine::Vec2 glow = hand->FindChild("Glow")->rect().WorldPosition();
  const engine::Vec2 aim = target.m_target->rect().WorldPosition();
  EXPECT_LT(std::hypot(glow.x - aim.x, glow.y - aim.y), 25.0f);

  // A touch anywhere, even on the empty wall, sends the hint away and starts the wait again.
  t.input().Tap(t.Next(), {600, 700});
  t.RunInput(1);
  EXPECT_FALSE(hand->activeSelf());
  t.Frames(60 * 7);
  EXPECT_FALSE(hand->activeSelf());
  t.Frames(60 * 2);
  EXPECT_TRUE(hand->activeSelf());
  // The hand never takes a touch meant for the scene.
  EXPECT_NE(engine::Input::HitTest(t.app().world(), hand->rect().WorldPosition()), hand);

  // Nothing of it is kept: a fresh visit starts with nothing tried.
  t.Stop();
  t.Start("bath");
  coach = bath.Obj("Coach")->GetBehaviour<BathIdleHint>();
  for (size_t i = 0; i < coach->m_targets.size(); ++i) EXPECT_FALSE(coach->WasTried(i));
  EXPECT_FALSE(bath.Obj("HintHand")->activeSelf());
}

}  // namespace
}  // namespace caretest
