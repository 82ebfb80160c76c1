// The real bath scene (content/scenes/bath.json), played headless with scripted touches as a child
// would: scrub the bear with the sponge, squeeze the soap bottle, rinse with the shower, squeak the
// duck, put the boat into the water, leave through the home button and come back through the map. The screen
// is the reference canvas (640 x 1136), so a canvas position (x, y) is the screen point (320 + x, 568 + y).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/audio_system.h"
#include "audio/sfx_manager.h"
#include "core/vantrel_engine.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui_elements.h"
#include "game/care/bath_body_soap.h"
#include "game/care/bath_body_soap_controller.h"
#include "game/care/bath_bubble.h"
#include "game/care/bath_bubble_controller.h"
#include "game/care/bath_view.h"
#include "game/care/care_scene_app.h"
#include "game/shell/quenfold_ptd_achievement.h"
#include "game/shell/quenfold_ptd_system.h"
#include "pretend/core/ptd_object.h"
#include "support/screen_box.h"
#include "ui/gesture_handler.h"

namespace caretest {
namespace {

using quenfold::BathBodySoap;
using quenfold::BathBodySoapController;
using quenfold::BathBubble;
using quenfold::BathBubbleController;

constexpr const char* kShowerClip = QUENFOLD_CONTENT_DIR "/audio/shower.ogg";
constexpr const char* kMusicClip = QUENFOLD_CONTENT_DIR "/audio/bg_bath.ogg";

class BathPlay : public BathView {
 public:
  using BathView::BathView;

  size_t ShownChildren(const std::string& path) {
    size_t n = 0;
    for (const auto& c : Obj(path)->children()) n += c->activeSelf();
    return n;
  }

  void Drag(std::initializer_list<engine::Vec2> canvasPoints, int frames) {
    std::vector<engine::Vec2> points;
    for (engine::Vec2 p : canvasPoints) points.push_back(Screen(p));
    m_t.input().Drag(m_t.Next(), points, frames);
  }
  void Tap(engine::Vec2 canvas) { m_t.input().Tap(m_t.Next(), Screen(canvas)); }
  void Hold(engine::Vec2 canvas, int frames) { m_t.input().Hold(m_t.Next(), Screen(canvas), frames); }
};

TEST(BathScene, AChildScrubsSqueezesRinsesPlaysAndFindsTheBoatWhereItWasLeft) {
  BathApp t;
  t.Start("bath");
  BathPlay bath(t);
  t.Frames(5);
  ASSERT_NE(t.Controller(), nullptr);
  EXPECT_EQ(t.Plays("bg_bath"), 1u);
  EXPECT_TRUE(t.audio().IsClipPlaying(kMusicClip));
  EXPECT_TRUE(bath.ShownFoam().empty());
  EXPECT_EQ(bath.ShownBubbles(), 0u);

  // --- scrub: the sponge rubs the bear's face and chest for two seconds, then goes back to its dish.
  const engine::Vec2 spongeHome = bath.At("Sponge");
  bath.Drag(
      {spongeHome, {90, 40}, {0, 120}, {-60, 80}, {40, 20}, {-40, -20}, {60, 100}, {-20, 150}, {30, 60}},
      120);
  t.RunInput(40);
  const std::vector<BathBodySoap*> foam = bath.ShownFoam();
  EXPECT_GE(foam.size(), 4u);
  EXPECT_GE(t.Plays("scrub"), 1u);
  for (const BathBodySoap* patch : foam) {
    // Every patch was left where the middle of the sponge was, on the bear's head or chest.
    const engine::Vec2 s = patch->node()->rect().WorldPosition();
    EXPECT_LT(std::fabs(s.x - 320.0f), 125.0f);
    EXPECT_GT(s.y - 568.0f, -130.0f);
    EXPECT_LT(s.y - 568.0f, 225.0f);
  }
  EXPECT_NEAR(bath.At("Sponge").x, spongeHome.x, 0.5f);
  EXPECT_NEAR(bath.At("Sponge").y, spongeHome.y, 0.5f);

  // --- squeeze: held for 1.5 s the bottle sends up a bubble at once and one every quarter second, and
  // soaps the sponge.
  const size_t popsBefore = t.Plays("bubble_pop");
  bath.Hold(bath.At("SoapBottle"), 90);
  t.RunInput(1);
  EXPECT_GE(bath.ShownBubbles(), 5u);
  EXPECT_GE(t.Plays("squeeze"), 1u);
  EXPECT_GE(t.Plays("bubble_pop"), popsBefore + 4);
  EXPECT_GT(bath.Obj("Sponge/Suds")->GetBehaviour<engine::Image>()->color.a, 0.0f);
  std::vector<float> heights;
  for (const BathBubble* b : bath.Bubbles().Bubbles())
    heights.push_back(b->node()->rect().anchoredPosition.y);
  t.Frames(30);
  for (size_t i = 0; i < heights.size(); ++i) {
    const BathBubble* b = bath.Bubbles().Bubbles()[i];
    if (b->IsActive()) {
      EXPECT_GT(b->node()->rect().anchoredPosition.y, heights[i]) << "bubble " << i << " rises";
    }
  }

  // --- rinse: the shower taken off its hook and held over the bear for two seconds shrinks the foam under
  // its water and sprays water.
  std::vector<float> sizes;
  for (const BathBodySoap* p : bath.Foam().Patches())
    sizes.push_back(p->IsActive() ? p->node()->rect().localScale.x : 0.0f);
  const size_t showersBefore = t.Plays("shower");
  bath.Drag({bath.At("Shower"), {100, 320}, {0, 330}, {-40, 330}, {40, 330}, {0, 330}}, 120);
  t.Frames(60);
  EXPECT_TRUE(bath.Obj("Shower/Water")->activeSelf());
  EXPECT_GT(bath.ShownChildren("Shower/Water/SprayMask/Spray"), 0u);
  EXPECT_TRUE(bath.Foam().IsCleaning());
  EXPECT_TRUE(t.audio().IsClipPlaying(kShowerClip));
  t.RunInput(2);
  EXPECT_FALSE(bath.Obj("Shower/Water")->activeSelf());
  EXPECT_FALSE(bath.Foam().IsCleaning());
  EXPECT_GT(t.Plays("shower"), showersBefore);
  EXPECT_FALSE(t.audio().IsClipPlaying(kShowerClip));
  // Rinsing at 0.2 a second where the water fell (on the head and chest, where the sponge left the foam),
  // for more than a second: the water reaches the bear a moment after the shower leaves its hook, and
  // the stream sways over the patches; none grew.
  int rinsed = 0;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const BathBodySoap* p = bath.Foam().Patches()[i];
    if (sizes[i] == 0.0f) continue;
    const float now = p->IsActive() ? p->node()->rect().localScale.x : 0.0f;
    EXPECT_LE(now, sizes[i]);
    rinsed += now < sizes[i] - 0.2f;
  }
  EXPECT_GE(rinsed, 4);
  t.Frames(40);  // the shower glides back to its hook

  // --- the bubbles that went up vanish at their height and come again with the next squeeze.
  std::vector<bool> up;
  for (const BathBubble* b : bath.Bubbles().Bubbles()) up.push_back(b->IsActive());
  int frames = 0;
  while (bath.ShownBubbles() > 0 && frames < 60 * 32) {
    t.Frames(1);
    ++frames;
  }
  EXPECT_EQ(bath.ShownBubbles(), 0u);
  for (size_t i = 0; i < up.size(); ++i) {
    if (up[i]) {
      EXPECT_EQ(bath.Bubbles().Bubbles()[i]->node()->rect().anchoredPosition.y, 0.0f);
    }
  }
  bath.Tap(bath.At("SoapBottle"));
  t.RunInput(1);
  EXPECT_EQ(bath.ShownBubbles(), 1u);

  // --- the duck squeaks and squishes when tapped.
  bath.Tap(bath.At("Duck"));
  t.RunInput(6);
  EXPECT_EQ(t.Plays("squeak"), 1u);
  EXPECT_GT(bath.Obj("Duck")->rect().localScale.x, 1.05f);

  // --- the third task done (scrubbing, rinsing, the duck) brings the first gift; its pop-up is closed
  // with its tick before playing on.
  auto* achievements =
      vantrel::VantrelEngine::Instance()->GetSystem<quenfold::pretend::QuenfoldPtdAchievement>();
  ASSERT_NE(achievements, nullptr);
  ASSERT_TRUE(achievements->IsRewardShown());
  t.Frames(40);  // the pop-up has grown to its size
  t.input().Tap(t.Next(), Screen({0, -202}));
  t.RunInput(2);
  EXPECT_FALSE(achievements->IsRewardShown());

  // --- the boat goes from its shelf into the water, with a splash; let go above the floor, the whale
  // glides back to its shelf.
  const engine::Vec2 whaleHome = bath.At("Whale");
  bath.Drag({bath.At("Boat"), {-150, 100}, {-120, -150}}, 30);
  t.RunInput(3);
  EXPECT_EQ(t.Plays("splash"), 1u);
  EXPECT_GT(bath.ShownChildren("FxSplash1") + bath.ShownChildren("FxSplash2"), 0u);
  const engine::Vec2 boatInWater = bath.At("Boat");
  // In the water: over the tub, at the water line.
  EXPECT_LT(std::fabs(boatInWater.x), 280.0f);
  EXPECT_LT(std::fabs(boatInWater.y - -150.0f), 75.0f);
  bath.Drag({whaleHome, {100, -480}}, 30);
  t.RunInput(40);
  EXPECT_NEAR(bath.At("Whale").x, whaleHome.x, 0.5f);
  EXPECT_NEAR(bath.At("Whale").y, whaleHome.y, 0.5f);
  EXPECT_EQ(t.Plays("splash"), 1u);

  // --- home, then back into the bath: the boat floats where it was left; the foam has gone.
  const size_t clicks = t.Plays("click");
  bath.Tap(bath.At("ButtonHome"));
  t.RunInput(2);
  EXPECT_EQ(t.Plays("click"), clicks + 1);
  EXPECT_EQ(t.app().scenes().activeScene(), "map");
  EXPECT_TRUE(t.DataExists("ptddata.txt"));
  // The bath's music stops in the map.
  EXPECT_FALSE(t.audio().IsClipPlaying(kMusicClip));
  // The map's bath door leads back into the bath.
  t.EnterThroughTheMapDoor("DoorBath", "bath");
  t.Frames(1);
  EXPECT_NEAR(bath.At("Boat").x, boatInWater.x, 1.0f);
  EXPECT_NEAR(bath.At("Boat").y, boatInWater.y, 1.0f);
  EXPECT_NEAR(bath.At("Whale").x, whaleHome.x, 0.5f);
  EXPECT_TRUE(bath.ShownFoam().empty());

  // The same after the game is closed and started again.
  t.Stop();
  t.Start("bath");
  EXPECT_NEAR(bath.At("Boat").x, boatInWater.x, 1.0f);
  EXPECT_NEAR(bath.At("Boat").y, boatInWater.y, 1.0f);
}

// Closing the window mid-scene (no home button, no scene change) keeps what the child did.
TEST(BathScene, TheBoatIsStillInTheWaterAfterTheWindowIsClosed) {
  BathApp t;
  t.Start("bath");
  BathPlay bath(t);
  t.Frames(3);
  const engine::Vec2 shelf = bath.At("Boat");
  bath.Drag({shelf, {-150, 100}, {-120, -150}}, 30);
  t.RunInput(3);
  const engine::Vec2 inWater = bath.At("Boat");
  ASSERT_GT(std::fabs(inWater.y - shelf.y), 100.0f);

  t.input().Quit(t.Next());
  t.RunInput(0);
  EXPECT_TRUE(t.app().ended());
  t.Stop();
  t.Start("bath");
  EXPECT_NEAR(bath.At("Boat").x, inWater.x, 1.0f);
  EXPECT_NEAR(bath.At("Boat").y, inWater.y, 1.0f);
}

TEST(BathScene, TheBearHugsItsDuckAndRaisesItsArmsWhileTheDuckIsAway) {
  BathApp t;
  t.Start("bath");
  BathPlay bath(t);
  auto arms = [&bath] {
    return std::vector<bool>{bath.Obj("Bear/PawUpL")->activeSelf(), bath.Obj("Bear/PawUpR")->activeSelf(),
                             bath.Obj("PawHoldL")->activeSelf(), bath.Obj("PawHoldR")->activeSelf()};
  };
  EXPECT_EQ(arms(), (std::vector<bool>{false, false, true, true}));
  const engine::Vec2 hug = bath.At("Duck");
  bath.Drag({hug, {-150, 0}, {-220, 100}}, 40);
  // Mid-drag: the duck is away and the arms are up.
  while (t.Next() < t.input().LastScheduledFrame() - 2) t.Frames(1);
  EXPECT_EQ(arms(), (std::vector<bool>{true, true, false, false}));
  EXPECT_GT(std::fabs(bath.At("Duck").x - hug.x), 100.0f);
  t.RunInput(40);
  // Let go, it glides back into the hug, and the bear giggles.
  EXPECT_EQ(arms(), (std::vector<bool>{false, false, true, true}));
  EXPECT_NEAR(bath.At("Duck").x, hug.x, 0.5f);
  EXPECT_NEAR(bath.At("Duck").y, hug.y, 0.5f);
  EXPECT_EQ(t.Plays("giggle"), 1u);
}

TEST(BathScene, TheBackKeyLeavesThroughTheHomeButton) {
  BathApp t;
  t.Start("bath");
  t.Frames(3);
  const size_t clicks = t.Plays("click");
  t.input().Press(t.Next(), engine::Key::Back);
  t.RunInput(2);
  EXPECT_EQ(t.Plays("click"), clicks + 1);
  EXPECT_EQ(t.app().scenes().activeScene(), "map");
}

// The shower's loop belongs to the bath: leaving while a finger still holds the shower stops it and
// frees its player, whether the back key or a second finger on the home button leaves. The home
// button's click, started in the frame that leaves, is still heard, and the map has its music.
TEST(BathScene, LeavingWhileTheShowerIsHeldStopsItsLoop) {
  for (const bool byBackKey : {true, false}) {
    SCOPED_TRACE(byBackKey ? "back key" : "second finger on home");
    BathApp t;
    t.Start("bath");
    BathPlay bath(t);
    t.Frames(3);
    bath.Hold(bath.At("Shower"), 600);  // far beyond the end of the test
    t.Frames(90);
    ASSERT_TRUE(t.audio().IsClipPlaying(kShowerClip));
    const size_t clicks = t.Plays("click");
    if (byBackKey)
      t.input().Press(t.Next(), engine::Key::Back);
    else
      t.input().Tap(t.Next(), Screen(bath.At("ButtonHome")), /*pointerId=*/1);
    for (int i = 0; i < 10 && t.app().scenes().activeScene() != "map"; ++i) t.Frames(1);
    ASSERT_EQ(t.app().scenes().activeScene(), "map");
    t.Frames(30);
    EXPECT_FALSE(t.audio().IsClipPlaying(kShowerClip));
    auto* audio = vantrel::VantrelEngine::Instance()->GetSystem<vantrel::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    for (const auto& player : audio->GetManager<vantrel::SfxManager>()->Sources())
      EXPECT_NE(player->GetAudioName(), "shower") << "no player is held by the bath's loop";
    EXPECT_EQ(t.Plays("click"), clicks + 1);
    EXPECT_TRUE(t.audio().IsClipPlaying(QUENFOLD_CONTENT_DIR "/audio/bg_map.ogg"));
  }
}

TEST(BathScene, EveryTouchTargetIsBigEnoughAndNoneSitsUnderTheHomeButton) {
  BathApp t;
  t.Start("bath");
  BathPlay bath(t);
  using testsupport::Box;
  const Box home = testsupport::BoxOf(*bath.Obj("ButtonHome"));
  int targets = 0;
  for (vantrel::pretend::PtdObject* obj : t.Controller()->Objects()) {
    if (!obj->Gestures()) continue;                   // nothing to touch
    if (!obj->node()->ActiveInHierarchy()) continue;  // a gift object not earned yet
    SCOPED_TRACE(obj->ObjectId());
    ++targets;
    const Box b = testsupport::BoxOf(*obj->node());
    // The canvas is the screen here: one unit is one pixel.
    EXPECT_GE(b.maxX - b.minX, 50.0f);
    EXPECT_GE(b.maxY - b.minY, 50.0f);
    if (obj->ObjectId() == "ButtonHome") continue;
    const bool overlaps =
        b.minX < home.maxX && home.minX < b.maxX && b.minY < home.maxY && home.minY < b.maxY;
    EXPECT_FALSE(overlaps);
  }
  // Bear, duck, boat, whale, sponge, bottle, towel, shower, the home button, and the five surprises
  // (cloud, star bubble, mouse, fish, ladybird).
  EXPECT_EQ(targets, 14);
}

TEST(BathScene, TheBathMusicLoopsAndFollowsTheMusicSwitch) {
  BathApp t;
  t.Start("bath");
  auto* shell = vantrel::VantrelEngine::Instance()->GetSystem<quenfold::pretend::QuenfoldPtdSystem>();
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->GetCurrentBGM(), "bg_bath");
  // The voice playing the bath's music now.
  auto musicVoice = [&t]() -> engine::VoiceHandle {
    engine::VoiceHandle voice = 0;
    for (const auto& p : t.audio().PlayLog())
      if (p.clipPath == kMusicClip && t.audio().IsPlaying(p.voice)) voice = p.voice;
    return voice;
  };
  t.Frames(2);
  ASSERT_NE(musicVoice(), 0);
  EXPECT_GT(t.audio().VolumeOf(musicVoice()), 0.0f);
  // The tune is 16 s long and starts over.
  t.Frames(60 * 17);
  ASSERT_NE(musicVoice(), 0);
  EXPECT_GE(t.Plays("bg_bath"), 2u);
  shell->SetIsBGMOn(false);
  t.Frames(1);
  EXPECT_EQ(t.audio().VolumeOf(musicVoice()), 0.0f);
}

}  // namespace
}  // namespace caretest
