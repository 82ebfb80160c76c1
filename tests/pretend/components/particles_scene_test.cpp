// The particle controllers in small pretend-play scenes: what set-up makes, the show delay and life
// of each kind frame by frame (frames are 1/64 s, so times add up exactly), starting and stopping,
// picture limits, broken set-ups, the turning ring and the shared celebration emitters. Random draws
// are seeded, so each run sees the same particles.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/scene_starter.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui_elements.h"
#include "foundation/random_seed_scope.h"
#include "pretend/components/circular_particles.h"
#include "pretend/components/particles.h"
#include "pretend/components/ptd_scene_app.h"
#include "pretend/components/show_game_particle.h"

namespace ptdtest {
namespace {

using vantrel::pretend::BaseSenderEv;
using vantrel::pretend::PtdCircularParticle;
using vantrel::pretend::PtdCircularParticleController;
using vantrel::pretend::PtdParticle;
using vantrel::pretend::PtdParticleController;
using vantrel::pretend::PtdShowGameParticle;

constexpr float kPi = 3.1415927f;

// Three pictures of known natural sizes.
void Pictures(PtdSceneApp& t) {
  // The sizes differ in both width and height, so a test can tell from a particle's size which
  // picture it was given. With "m_nativeSizeRatio" 2, for example, picture a (40 x 20) must make
  // an 80 x 40 particle and picture b (30 x 30) a 60 x 60 one.
  t.Content("sprites/fx/a.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"></svg>)");
  t.Content("sprites/fx/b.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="30"></svg>)");
  t.Content("sprites/fx/c.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="50"></svg>)");
}

// A particle controller object "name" of `size` at the canvas centre with a child "Template";
// started by ("game", "ev_go") and stopped by ("game", "ev_stop").
const std::string kStartStop = R"("m_onStartParticleEv": )" + GlobalFilter("game", "ev_go") +
                               R"(, "m_onStopParticleEv": )" + GlobalFilter("game", "ev_stop");

// Builds the node text with the controller first and the template as its only child. The template
// path is spelled out from `name`, so the object has to stand directly under Canvas/Main/Objects.
// Both `events` and `fields` are joined with commas, so neither may be empty: an empty one would
// leave a stray comma in the JSON.
std::string Fx(const std::string& name, const std::string& fields, engine::Vec2 size = {400, 600},
               const std::string& type = "PtdParticleController", const std::string& events = kStartStop) {
  return NodeJson(
      name, {0, 0}, size,
      R"({ "type": "PtdObject" }, { "type": ")" + type + R"(", "m_template": "@Canvas/Main/Objects/)" + name +
          R"(/Template", )" + events + ", " + fields + " }",
      R"("children": [ )" + NodeJson("Template", {0, 0}, {10, 10}, R"({ "type": "Image" })") + " ]");
}

// Counts the lines whose whole text matches, adding each comparison as 0 or 1. The tests use it to
// tell how many times a controller ran to its end, where Contains could only say that it happened
// at least once.
size_t DoneLines(const engine::LogCapture& log) {
  size_t n = 0;
  for (const engine::LogLine& line : log.Lines()) n += line.text == "PARTICLE DONE";
  return n;
}

// Sends an event as if from an unrelated object (the spy).
void Send(PtdSceneApp& t, const std::string& id) {
  // The broadcast comes from the Spy's object while the event itself names "game" as sender, which
  // is the id the Global filters built here compare with. Reactions run inside this call: several
  // tests check their results right after it, without running a frame.
  t.Controller()->BroadcastEvent(t.Ptd(t.N("Canvas/Main/Spy")), BaseSenderEv("game", id));
}

// Neither lookup is checked, so `name` has to be an object of the running scene. The result is
// null for an object that carries another controller type, which is why the ring tests fetch
// theirs themselves.
PtdParticleController* Ctl(PtdSceneApp& t, const std::string& name = "Fx") {
  return t.Obj(name)->GetBehaviour<PtdParticleController>();
}

TEST(ParticlesScene, SetUpMakesEveryParticleOfTheKindFromTheTemplateHidden) {
  struct Row {
    const char* type;
    // A dynamic_cast per row proves the concrete class that the "m_type" text led to; the base
    // pointer alone would accept every kind.
    bool (*isKind)(const PtdParticle*);
  };
  const std::vector<Row> rows = {
      {"Confetti",
       [](const PtdParticle* p) { return dynamic_cast<const vantrel::pretend::PtdConfetti*>(p) != nullptr; }},
      {"Dust",
       [](const PtdParticle* p) { return dynamic_cast<const vantrel::pretend::PtdDust*>(p) != nullptr; }},
      {"Splash",
       [](const PtdParticle* p) { return dynamic_cast<const vantrel::pretend::PtdSplash*>(p) != nullptr; }},
      {"Spread",
       [](const PtdParticle* p) { return dynamic_cast<const vantrel::pretend::PtdSpread*>(p) != nullptr; }},
      {"Twinkle",
       [](const PtdParticle* p) { return dynamic_cast<const vantrel::pretend::PtdTwinkle*>(p) != nullptr; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    // Set before the app exists, so that the draws made during set-up, such as each particle's
    // picture, already come from the seeded sequence.
    vantrel::ScopedRandomSeed seed(11);
    PtdSceneApp t;
    Pictures(t);
    t.PlayScene(
        Fx("Fx",
           std::string(R"("m_type": ")") + row.type +
               R"(", "m_total": 5, "m_nativeSizeRatio": 2, "m_sprites": ["sprites/fx/a", "sprites/fx/b"])"));
    t.Start();
    engine::Node* fx = t.Obj("Fx");
    // The controller's own node is switched off as well as its particles, and stays so until a
    // start event arrives.
    EXPECT_FALSE(fx->activeSelf());
    EXPECT_EQ(t.Obj("Fx/Template"), nullptr);  // the template itself became particle 0
    ASSERT_EQ(Ctl(t)->GetParticles().size(), 5u);
    ASSERT_EQ(fx->ChildCount(), 5u);
    for (size_t i = 0; i < 5; ++i) {
      engine::Node* n = fx->Child(i);
      EXPECT_EQ(n->name(), "particle" + std::to_string(i));
      EXPECT_FALSE(n->activeSelf());
      auto* image = n->GetBehaviour<engine::Image>();
      EXPECT_FALSE(image->catchesTouches);
      const engine::Vec2 size = n->rect().RectSize();
      // Which of the two pictures a particle got is a random draw, so the expected size follows
      // from the picture found: 40 x 20 doubled, or 30 x 30 doubled.
      if (image->sprite == "sprites/fx/a") {
        EXPECT_EQ(size, (engine::Vec2{80, 40}));
      } else {
        EXPECT_EQ(image->sprite, "sprites/fx/b");
        EXPECT_EQ(size, (engine::Vec2{60, 60}));
      }
      EXPECT_EQ(Ctl(t)->GetParticles()[i], n->GetBehaviour<PtdParticle>());
      EXPECT_TRUE(row.isKind(n->GetBehaviour<PtdParticle>()));
    }
    // A controller set up again in the same scene keeps its particles instead of copying more.
    auto* starter = t.Get<vantrel::SceneStarter>("SceneStarter");
    // Runs both steps of the scene controller's set-up a second time on the same nodes. Particle 0
    // is the former template, so a set-up that did not notice its earlier work would copy from it
    // again and the child count would pass 5.
    t.Controller()->InitSceneController(*starter);
    t.Controller()->StartSceneController(*starter);
    EXPECT_EQ(fx->ChildCount(), 5u);
    EXPECT_EQ(Ctl(t)->GetParticles().size(), 5u);
    // Particle 0 is asked for every behaviour of the particle base type: a repeated set-up must
    // not put a second kind next to the one it already carries, which the two counts above would
    // not show.
    std::vector<PtdParticle*> kinds;
    fx->Child(0)->GetBehaviours<PtdParticle>(kinds);
    EXPECT_EQ(kinds.size(), 1u);
  }
}

TEST(ParticlesScene, AZeroShowDelayPairKeepsTheConfettiDefaultAndAnotherPairReplacesIt) {
  struct Row {
    const char* fields;
    int lo, hi;      // the range the particles use
    float delay;     // seconds
    int firstShown;  // the frame after the start in which every piece shows
  };
  // The range is in hundredths of a second: 1 gives 0.01 s and 5 gives 0.05 s. A piece shows in
  // the first frame whose summed time is past the delay. One frame is 0.0156 s, already past 0.01;
  // for 0.05 the sum is 0.0469 after three frames and 0.0625 after four.
  const std::vector<Row> rows = {
      {R"("m_showDelay": { "min": 0, "max": 0 })", 1, 1, 0.01f, 1},
      {R"("m_showDelay": { "min": 5, "max": 5 })", 5, 5, 0.05f, 4},  // 3/64 s is not yet past 0.05 s
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fields);
    vantrel::ScopedRandomSeed seed(12);
    PtdSceneApp t;
    t.PlayScene(Fx("Fx", std::string(R"("m_type": "Confetti", "m_total": 4, )") + row.fields));
    t.Start();
    Send(t, "ev_go");
    EXPECT_TRUE(t.Obj("Fx")->activeSelf());
    for (PtdParticle* p : Ctl(t)->GetParticles()) {
      EXPECT_EQ(p->ShowDelayRange().min, row.lo);
      EXPECT_EQ(p->ShowDelayRange().max, row.hi);
      // Until a piece shows, its current timer is the one counting the show delay, so its Max is
      // the delay that was drawn. With equal limits the draw has just one possible result.
      ASSERT_TRUE(p->CurrentTimer().has_value());
      EXPECT_FLOAT_EQ(p->CurrentTimer()->Data().Max, row.delay);
      EXPECT_EQ(p->Alpha(), 0.0f);
    }
    // For the first row this runs no frame at all, so the check below then looks at the state
    // straight after the start event.
    t.Frames(row.firstShown - 1);
    for (PtdParticle* p : Ctl(t)->GetParticles()) EXPECT_FALSE(p->IsPlaying());
    t.Frames(1);
    for (PtdParticle* p : Ctl(t)->GetParticles()) {
      EXPECT_TRUE(p->IsPlaying());
      EXPECT_TRUE(p->node()->activeSelf());
    }
  }
}

// Follows one controller through start, repeated start, looping, stop and a second start. The
// frame numbers depend on the fixed one-frame delay: a round is 81 frames long, and the waits
// below are chosen around that number.
TEST(ParticlesScene, StartingWhileAnimatingDoesNothingAndAStopLetsLoopingParticlesEndTheirRound) {
  vantrel::ScopedRandomSeed seed(13);
  engine::LogCapture log;
  PtdSceneApp t;
  // Splashes with a one-frame delay: shown in frame 1, faded in by frame 16, fading from frame 66,
  // gone in frame 81.
  t.PlayScene(Fx(
      "Fx", R"("m_type": "Splash", "m_total": 3, "m_isLoop": true, "m_showDelay": { "min": 1, "max": 1 })"));
  t.Start();
  PtdParticleController* ctl = Ctl(t);
  Send(t, "ev_go");
  t.Frames(10);
  // The timers' elapsed times are noted just before the second start event. No frame runs between
  // the two readings, so they can be compared exactly; a restart would replace or reset the
  // timers.
  std::vector<float> lifeSoFar;
  for (PtdParticle* p : ctl->GetParticles()) lifeSoFar.push_back(p->CurrentTimer()->GetCurrentTime());
  Send(t, "ev_go");  // already animating: nothing starts over
  for (size_t i = 0; i < lifeSoFar.size(); ++i)
    EXPECT_EQ(ctl->GetParticles()[i]->CurrentTimer()->GetCurrentTime(), lifeSoFar[i]);

  // Looping: rounds follow each other.
  t.Frames(300);
  // After 310 frames more than three rounds of 81 have gone by, so a controller that did not loop
  // would have been idle long before. The absent done line shows that the end of a round inside a
  // loop is not reported as the end of the effect.
  EXPECT_TRUE(ctl->IsAnimated());
  EXPECT_FALSE(log.Contains("PARTICLE DONE"));

  // Stopped: the round in progress ends, then the controller is idle.
  Send(t, "ev_stop");
  // The stop only clears the loop flag at this point; the particles on screen are left to finish.
  EXPECT_FALSE(ctl->IsLoop());
  // A full round is the longest that can be left when the stop arrives, so 81 frames are enough
  // wherever in its round each particle was.
  t.Frames(81);
  EXPECT_FALSE(ctl->IsAnimated());
  EXPECT_FALSE(t.Obj("Fx")->activeSelf());
  for (PtdParticle* p : ctl->GetParticles()) EXPECT_FALSE(p->node()->activeSelf());
  EXPECT_EQ(DoneLines(log), 1u);

  // Started again: one round only.
  Send(t, "ev_go");
  // The stop event has cleared the loop flag and a start does not set it again, so this run ends
  // by itself. It is still going after 80 frames and over after the 81st.
  t.Frames(80);
  EXPECT_TRUE(ctl->IsAnimated());
  t.Frames(1);
  EXPECT_FALSE(ctl->IsAnimated());
  EXPECT_FALSE(t.Obj("Fx")->activeSelf());
  t.Frames(100);
  EXPECT_FALSE(t.Obj("Fx")->activeSelf());
  for (PtdParticle* p : ctl->GetParticles()) EXPECT_FALSE(p->IsPlaying());
  EXPECT_EQ(DoneLines(log), 2u);
}

// Runs `frames` frames and notes, per particle, the frame (counted from the start event) in which it
// was first seen showing, started fading out and was done.
struct Phases {
  // -1 means the phase has not been seen. Frames are counted from 1, so a recorded phase is always
  // above 0.
  long shown = -1, hiding = -1, done = -1;
};
// Steps the app itself and looks at each particle after every frame. Frame 1 is the first frame
// run by this call, so a caller that has already run frames since the start event must allow for
// them. Only the first time a phase is seen is kept, so later rounds of a loop would not overwrite
// it.
std::map<const PtdParticle*, Phases> Track(PtdSceneApp& t, PtdParticleController* ctl, int frames) {
  std::map<const PtdParticle*, Phases> out;
  for (int f = 1; f <= frames; ++f) {
    t.Frames(1);
    for (const PtdParticle* p : ctl->GetParticles()) {
      Phases& ph = out[p];
      if (ph.shown < 0 && p->IsPlaying()) ph.shown = f;
      if (ph.hiding < 0 && p->IsHiding()) ph.hiding = f;
      // A particle still waiting for its show delay is not playing either, so being done only
      // counts once it has been seen showing. Without that condition a waiting particle whose node
      // is off would be noted as done in frame 1.
      if (ph.shown >= 0 && ph.done < 0 && !p->IsPlaying() && !p->node()->activeSelf()) ph.done = f;
    }
  }
  return out;
}

TEST(ParticlesScene, ADustPuffLivesOneTwoOrThreeWholeSeconds) {
  vantrel::ScopedRandomSeed seed(14);
  PtdSceneApp t;
  t.PlayScene(Fx("Fx", R"("m_type": "Dust", "m_total": 40, "m_showDelay": { "min": 1, "max": 1 })"));
  t.Start();
  PtdParticleController* ctl = Ctl(t);
  Send(t, "ev_go");
  // One frame is longer than the 0.01 s delay, so every puff shows now and its current timer has
  // changed from the delay to its life. Its Max can therefore be read as the life that was drawn.
  t.Frames(1);
  std::map<const PtdParticle*, float> life;
  std::set<float> lives;
  for (const PtdParticle* p : ctl->GetParticles()) {
    ASSERT_TRUE(p->IsPlaying());
    ASSERT_TRUE(p->CurrentTimer().has_value());
    const float max = p->CurrentTimer()->Data().Max;
    EXPECT_TRUE(max == 1.0f || max == 2.0f || max == 3.0f) << max;
    life[p] = max;
    lives.insert(max);
  }
  // With 40 draws from three values, a single value throughout would mean that the life is not
  // drawn per puff.
  EXPECT_GE(lives.size(), 2u);
  // Long enough for the longest life: a puff of three seconds starts to fade in frame 3 x 64 + 1 =
  // 193 of the tracking, which leaves 39 more frames of the 232 for its fade.
  const auto phases = Track(t, ctl, 3 * 64 + 40);
  for (const auto& [p, ph] : phases) {
    // Shown in the frame before tracking began; the life timer is advanced from the next frame on
    // and passes its time on its (64 x life + 1)th advance, when the fade starts.
    EXPECT_EQ(ph.hiding, static_cast<long>(64 * life.at(p)) + 1);
    EXPECT_GT(ph.done, ph.hiding);
  }
  EXPECT_FALSE(ctl->IsAnimated());
}

TEST(ParticlesScene, ASplashLivesExactlyOneSecondAndFadesForAQuarterOfASecond) {
  vantrel::ScopedRandomSeed seed(15);
  PtdSceneApp t;
  t.PlayScene(Fx("Fx", R"("m_type": "Splash", "m_total": 12)"));  // the default delays, up to 3 s
  t.Start();
  PtdParticleController* ctl = Ctl(t);
  Send(t, "ev_go");
  std::set<long> shownFrames;
  // Covers the worst case of the default delays: a splash shown after 3 s appears in frame 193,
  // starts fading 65 frames later in frame 258 and is gone in frame 273, well within the 320
  // frames tracked.
  const auto phases = Track(t, ctl, 3 * 64 + 2 * 64);
  for (const auto& [p, ph] : phases) {
    ASSERT_GT(ph.shown, 0);
    shownFrames.insert(ph.shown);
    // With a splash shown in frame 1 the fade starts in frame 66, and 66 - 1 - 1 = 64. The extra
    // frame is there because the timer has to go past its time, not just reach it.
    EXPECT_EQ(ph.hiding - ph.shown - 1, 64);  // one second of life, past its end by one frame
    // The frame in which the fade starts already takes a step, so both ends are counted: frames 66
    // to 81 are 81 - 66 + 1 = 16 steps of 1/16 each.
    EXPECT_EQ(ph.done - ph.hiding + 1, 16);   // fading at 4 per second: 16 frames, a quarter second
  }
  EXPECT_GE(shownFrames.size(), 2u);  // the show delays differ
  EXPECT_FALSE(ctl->IsAnimated());
}

// A twinkle is not timed by a life timer here: its alpha runs up and down by a fixed step per
// frame. The one-frame delay makes frame 1 the first to add a step, so the alpha after frame f is
// 0.11 x f until it is full.
TEST(ParticlesScene, ATwinkleBrightensByElevenHundredthsPerFrameAndDimsInAsManyFrames) {
  vantrel::ScopedRandomSeed seed(16);
  PtdSceneApp t;
  t.PlayScene(Fx("Fx", R"("m_type": "Twinkle", "m_total": 1, "m_showDelay": { "min": 1, "max": 1 })"));
  t.Start();
  PtdParticleController* ctl = Ctl(t);
  auto* twinkle = dynamic_cast<vantrel::pretend::PtdTwinkle*>(ctl->GetParticles()[0]);
  ASSERT_NE(twinkle, nullptr);
  Send(t, "ev_go");
  EXPECT_FLOAT_EQ(twinkle->Speed(), 0.11f);
  for (int f = 1; f <= 9; ++f) {
    t.Frames(1);
    EXPECT_NEAR(twinkle->Alpha(), 0.11f * static_cast<float>(f), 1e-5f) << f;
  }
  // Nine steps reach 0.99 and the tenth would give 1.10, so the value is cut to exactly 1 and the
  // step changes sign in the same frame.
  t.Frames(1);
  EXPECT_EQ(twinkle->Alpha(), 1.0f);  // full after 10 frames
  EXPECT_FLOAT_EQ(twinkle->Speed(), -0.11f);
  for (int f = 1; f <= 9; ++f) {
    t.Frames(1);
    EXPECT_NEAR(twinkle->Alpha(), 1.0f - 0.11f * static_cast<float>(f), 1e-5f) << f;
    // Dimming is still part of the twinkle's life. It counts as hiding only once it is dark, and
    // the frame after that ends it, so the whole run takes 21 frames.
    EXPECT_FALSE(twinkle->IsHiding());
  }
  t.Frames(1);
  EXPECT_EQ(twinkle->Alpha(), 0.0f);  // dark again after 10 more
  EXPECT_TRUE(twinkle->IsHiding());
  t.Frames(1);
  EXPECT_FALSE(twinkle->IsPlaying());
  EXPECT_FALSE(ctl->IsAnimated());
}

TEST(ParticlesScene, ASpreadParticleFliesPastTheAreaToItsTargetAndThenFades) {
  vantrel::ScopedRandomSeed seed(17);
  PtdSceneApp t;
  t.PlayScene(Fx("Fx", R"("m_type": "Spread", "m_total": 8, "m_showDelay": { "min": 1, "max": 1 })"), "");
  t.Start();
  PtdParticleController* ctl = Ctl(t);
  Send(t, "ev_go");
  // The start event draws each target before any frame has run, while the particle still stands at
  // the centre. The targets are kept here to compare with the places reached later.
  std::map<const PtdParticle*, engine::Vec2> targets;
  for (const PtdParticle* p : ctl->GetParticles()) {
    const auto* s = dynamic_cast<const vantrel::pretend::PtdSpread*>(p);
    ASSERT_NE(s, nullptr);
    const engine::Vec2 target = s->Target();
    targets[p] = target;
    // Area 400 x 600: h = 300 bounds x and w = 200 bounds y.
    const float ax = std::fabs(target.x), ay = std::fabs(target.y);
    // The limits are the bounds from the size plus 50 up to plus 100: 300 gives 350 to 400 for x,
    // and 200 gives 250 to 300 for y. A target needs only one coordinate in its outer band; the
    // other may be anywhere below its own limit.
    const bool sideways = ax >= 350 && ax < 400 && ay < 300;
    const bool upDown = ay >= 250 && ay < 300 && ax < 400;
    EXPECT_TRUE(sideways || upDown) << target.x << ", " << target.y;
    EXPECT_GE(s->FlightTime(), 1.0f);
    EXPECT_LT(s->FlightTime(), 2.5f);
    EXPECT_EQ(p->node()->rect().anchoredPosition, (engine::Vec2{0, 0}));
  }
  // Step until each starts fading: by then it stands on its target.
  std::set<const PtdParticle*> arrived;
  // The longest flight is under 2.5 s, or 160 frames, plus the frame of the show delay, so 192
  // frames suffice. The bound keeps a particle that never arrives from hanging the test; the count
  // after the loop reports it instead.
  for (int f = 0; f < 3 * 64 && arrived.size() < targets.size(); ++f) {
    t.Frames(1);
    for (const PtdParticle* p : ctl->GetParticles()) {
      // Each particle is compared once, in the first frame in which it is hiding. Particles arrive
      // in different frames because their flight times differ.
      if (arrived.count(p) || !p->IsHiding()) continue;
      arrived.insert(p);
      EXPECT_EQ(p->node()->rect().anchoredPosition, targets[p]);
    }
  }
  EXPECT_EQ(arrived.size(), targets.size());
  // 0.05 s is 3.2 frames, so a fade needs about four; eight leave room for the particle that
  // arrived last.
  t.Frames(8);  // fading at 20 per second takes 0.05 s
  EXPECT_FALSE(ctl->IsAnimated());
  for (const PtdParticle* p : ctl->GetParticles()) EXPECT_FALSE(p->node()->activeSelf());
}

TEST(ParticlesScene, ConfettiFallsFromAboveTheAreaAndEndsBelowIt) {
  vantrel::ScopedRandomSeed seed(18);
  PtdSceneApp t;
  t.PlayScene(Fx("Fx", R"("m_type": "Confetti", "m_total": 6, "m_speedYRange": { "min": 600, "max": 900 })",
                 {400, 200}));
  t.Start();
  PtdParticleController* ctl = Ctl(t);
  Send(t, "ev_go");
  for (const PtdParticle* p : ctl->GetParticles()) {
    const engine::Vec2 pos = p->node()->rect().anchoredPosition;
    // The area is 200 high and centred, so its top is at y = 100; pieces must start at least 30
    // units above that, out of the area.
    EXPECT_GE(pos.y, 100.0f + 30.0f);  // above the top
    EXPECT_LE(std::fabs(pos.x), 200.0f);
    EXPECT_GE(p->SpeedY(), 600.0f);
    // The turning speed may have either sign, so only its size is checked.
    EXPECT_GE(std::fabs(p->SpeedR()), 100.0f);
  }
  // At the slowest speed of 600 units per second a drop of 260 units, from 130 above the centre to
  // 130 below, takes 28 frames. The 192 tracked frames leave ample time for higher starts and for
  // the fade.
  const auto phases = Track(t, ctl, 64 * 3);
  for (const auto& [p, ph] : phases) {
    EXPECT_GT(ph.hiding, ph.shown);
    EXPECT_GT(ph.done, ph.hiding);
  }
  // It keeps falling while it fades, so every piece ends below the bottom.
  for (const PtdParticle* p : ctl->GetParticles()) EXPECT_LT(p->node()->rect().anchoredPosition.y, -130.0f);
  EXPECT_FALSE(ctl->IsAnimated());
}

TEST(ParticlesScene, ALimitEventGivesEveryParticleAPictureFromTheLimitsBothIncluded) {
  struct Row {
    int start, end;
    std::set<std::string> allowed;
  };
  const std::vector<Row> rows = {
      {1, 2, {"sprites/fx/b", "sprites/fx/c"}},
      {2, 2, {"sprites/fx/c"}},
      {0, 9, {"sprites/fx/a", "sprites/fx/b", "sprites/fx/c"}},  // beyond the list: clamped into it
  };
  vantrel::ScopedRandomSeed seed(19);
  PtdSceneApp t;
  Pictures(t);
  std::string limits;
  // Gives row i its own event id, "ev_limit0", "ev_limit1" and so on, all in one controller's
  // list. One scene can then apply the rows one after another, each replacing the limits before
  // it.
  for (size_t i = 0; i < rows.size(); ++i)
    limits += std::string(i ? ", " : "") +
              R"({ "m_type": "Global", "m_senderId": "game", "m_eventId": "ev_limit)" + std::to_string(i) +
              R"(", "m_limitStart": )" + std::to_string(rows[i].start) + R"(, "m_limitEnd": )" +
              std::to_string(rows[i].end) + " }";
  t.PlayScene(Fx(
      "Fx", R"("m_type": "Dust", "m_total": 12, "m_sprites": ["sprites/fx/a", "sprites/fx/b", "sprites/fx/c"],
                  "m_limitSpriteSelectionEvs": [ )" +
                limits + " ]"));
  t.Start();
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    // The effect was never started and no frame runs, so the pictures are drawn again inside the
    // event itself, on particles that are still hidden.
    Send(t, "ev_limit" + std::to_string(i));
    std::set<std::string> seen;
    for (const PtdParticle* p : Ctl(t)->GetParticles()) {
      const std::string& sprite = p->ParticleImage()->sprite;
      EXPECT_TRUE(rows[i].allowed.count(sprite)) << sprite;
      seen.insert(sprite);
    }
    // Twelve draws: both pictures of a two-picture range show up; of the clamped range, at least
    // the last picture (which takes every index past the list).
    if (rows[i].allowed.size() <= 2) {
      EXPECT_EQ(seen, rows[i].allowed);
    }
    EXPECT_TRUE(seen.count("sprites/fx/c") || rows[i].start < 2);
  }
}

TEST(ParticlesScene, ABrokenSetUpIsLoggedAndTheControllerStaysIdle) {
  struct Row {
    const char* what;
    std::string objects;
    engine::LogLevel level;
    const char* line;
  };
  // Its template exists but has no behaviours, so the lookup of the template succeeds and the
  // search for its picture fails. This needs its own scene text because Fx always gives the
  // template an Image.
  const std::string noImage =
      NodeJson("Fx", {0, 0}, {200, 200},
               R"({ "type": "PtdObject" }, { "type": "PtdParticleController", "m_total": 3,
                    "m_template": "@Canvas/Main/Objects/Fx/Bare", "m_onStartParticleEv": )" +
                   GlobalFilter("game", "ev_go") + " }",
               R"("children": [ )" + NodeJson("Bare", {0, 0}, {10, 10}, "") + " ]");
  const std::vector<Row> rows = {
      {"no template",
       NodeJson(
           "Fx", {0, 0}, {200, 200},
           R"({ "type": "PtdObject" }, { "type": "PtdParticleController", "m_total": 3, "m_onStartParticleEv": )" +
               GlobalFilter("game", "ev_go") + " }"),
       engine::LogLevel::Error, "has no particle template"},
      {"template without a picture", noImage, engine::LogLevel::Error, "has no Image"},
      {"no particles", Fx("Fx", R"("m_total": 0)"), engine::LogLevel::Warning, "makes no particles"},
      {"a reversed range", Fx("Fx", R"("m_total": 2, "m_speedXRange": { "min": 9, "max": 3 })"),
       engine::LogLevel::Warning, "above its maximum"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Opened before the scene is built, because the expected line is logged during set-up and not
    // when the start event arrives.
    engine::LogCapture log;
    PtdSceneApp t;
    t.PlayScene(row.objects);
    t.Start();
    EXPECT_TRUE(log.Contains(row.level, row.line));
    Send(t, "ev_go");
    t.Frames(5);
    // What the start event may do depends on whether set-up got as far as making particles. A
    // controller without any has to ignore the event and leave its node off, while one that has
    // them must be running, whatever warning it logged.
    const bool made = !Ctl(t)->GetParticles().empty();
    EXPECT_EQ(t.Obj("Fx")->activeSelf(), made);
    EXPECT_EQ(Ctl(t)->IsAnimated(), made);
  }
}

// --- the ring ---------------------------------------------------------------------------------------

TEST(CircularParticlesScene, EightParticlesStartFortyFiveDegreesApartAndTurnAtThreeRadiansPerSecond) {
  vantrel::ScopedRandomSeed seed(21);
  PtdSceneApp t;
  Pictures(t);
  // The ring takes lists of filters for starting and stopping, where the other controller takes a
  // single filter for each. Its box is 200 x 120, so that the radius of 100 checked below can only
  // be half the width and not half the height.
  t.PlayScene(Fx("Ring", R"("m_total": 8, "m_sprites": ["sprites/fx/a"])", {200, 120},
                 "PtdCircularParticleController",
                 R"("m_onStartParticleEv": [ )" + GlobalFilter("game", "ev_ring") +
                     R"( ], "m_onStopParticleEv": [ )" + GlobalFilter("game", "ev_ring_off") + " ]"));
  t.Start();
  auto* ring = t.Obj("Ring")->GetBehaviour<PtdCircularParticleController>();
  ASSERT_EQ(ring->GetParticles().size(), 8u);
  EXPECT_EQ(ring->Speed(), 3.0f);
  EXPECT_FALSE(t.Obj("Ring")->activeSelf());
  // Set-up already puts the hidden particles on the circle: particle i stands at i x 45 degrees,
  // so particle 2 is at (0, 100).
  for (size_t i = 0; i < 8; ++i) {
    const PtdCircularParticle* p = ring->GetParticles()[i];
    const float angle = static_cast<float>(i) * kPi / 4.0f;
    EXPECT_NEAR(p->Angle(), angle, 1e-5f);
    EXPECT_EQ(p->Radius(), 100.0f);
    const engine::Vec2 pos = p->node()->rect().anchoredPosition;
    EXPECT_NEAR(pos.x, 100.0f * std::cos(angle), 1e-3f);
    EXPECT_NEAR(pos.y, 100.0f * std::sin(angle), 1e-3f);
    EXPECT_FALSE(p->node()->activeSelf());
  }

  Send(t, "ev_ring");
  EXPECT_TRUE(t.Obj("Ring")->activeSelf());
  // 16 frames at 3 radians per second turn every particle by 16 / 64 x 3 = 0.75, so they keep
  // their distances from each other.
  t.Frames(16);  // a quarter of a second: 0.75 radians
  for (size_t i = 0; i < 8; ++i) {
    const PtdCircularParticle* p = ring->GetParticles()[i];
    const float angle = static_cast<float>(i) * kPi / 4.0f + 0.75f;
    EXPECT_NEAR(p->Angle(), angle, 1e-4f);
    const engine::Vec2 pos = p->node()->rect().anchoredPosition;
    EXPECT_NEAR(pos.x, 100.0f * std::cos(angle), 1e-2f);
    EXPECT_NEAR(pos.y, 100.0f * std::sin(angle), 1e-2f);
    EXPECT_TRUE(p->node()->activeSelf());
    EXPECT_EQ(p->ParticleImage()->color.a, 1.0f);
  }
  Send(t, "ev_ring");  // already shown: nothing starts over
  EXPECT_NEAR(ring->GetParticles()[0]->Angle(), 0.75f, 1e-4f);

  // Opened only now, so the done line found below must come from the stop event.
  engine::LogCapture log;
  // A ring stops at once: node, particles and alpha are all off before the next frame. There is no
  // round to finish first, as there is with the looping splashes.
  Send(t, "ev_ring_off");
  EXPECT_FALSE(t.Obj("Ring")->activeSelf());
  EXPECT_TRUE(log.Contains("PARTICLE DONE"));
  for (const PtdCircularParticle* p : ring->GetParticles()) {
    EXPECT_FALSE(p->node()->activeSelf());
    EXPECT_EQ(p->ParticleImage()->color.a, 0.0f);
  }
  t.Frames(4);
  EXPECT_NEAR(ring->GetParticles()[0]->Angle(), 0.75f, 1e-4f);  // stopped rings do not turn

  Send(t, "ev_ring");  // a new start begins at home
  // Particle 2 is back at 2 x 45 = 90 degrees. Had the ring gone on from where it stopped, it
  // would stand at 90 degrees plus 0.75 radians.
  EXPECT_NEAR(ring->GetParticles()[2]->Angle(), kPi / 2.0f, 1e-5f);
  EXPECT_NEAR(ring->GetParticles()[2]->node()->rect().anchoredPosition.y, 100.0f, 1e-3f);
}

TEST(CircularParticlesScene, ColoursTintThePictureOfTheSameIndexUnlessTheyAreWhite) {
  vantrel::ScopedRandomSeed seed(22);
  PtdSceneApp t;
  Pictures(t);
  const std::string ring =
      Fx("Ring",
         R"("m_total": 12, "m_speed": 1, "m_sprites": ["sprites/fx/a", "sprites/fx/b", "sprites/fx/c"],
                                 "m_colors": [ [1, 1, 1, 1], [1, 0, 0, 1] ])",
         {300, 300}, "PtdCircularParticleController", R"("m_onStartParticleEv": [])");
  // The template is green: a white colour leaves it so, and the third picture has no colour.
  std::string scene = ring;
  const std::string plain = R"({ "type": "Image" })";
  // Fx writes the template after the controller, so the last plain Image in the text is the
  // template's. The search text has to match what Fx writes to the letter: if it is not found,
  // replace throws.
  scene.replace(scene.rfind(plain), plain.size(), R"({ "type": "Image", "color": [0, 1, 0, 1] })");
  t.PlayScene(scene);
  t.Start();
  auto* ctl = t.Obj("Ring")->GetBehaviour<PtdCircularParticleController>();
  EXPECT_EQ(ctl->TotalColor(), 2);
  EXPECT_EQ(ctl->Speed(), 1.0f);
  std::set<std::string> seen;
  // The ring is never started, its start list being empty, so the colours have to be in place from
  // set-up. Picture a has the white entry and picture c has none, so both stay green; only picture
  // b turns red.
  for (const PtdCircularParticle* p : ctl->GetParticles()) {
    const engine::Image* image = p->ParticleImage();
    seen.insert(image->sprite);
    const engine::Color expected =
        image->sprite == "sprites/fx/b" ? engine::Color{1, 0, 0, 1} : engine::Color{0, 1, 0, 1};
    EXPECT_EQ(image->color, expected) << image->sprite;
  }
  EXPECT_EQ(seen.size(), 3u);
}

// --- the shared emitters ----------------------------------------------------------------------------

TEST(ShowGameParticleScene, EachRequestFiresTheFirstIdleEmitterAtItsAreaAndABusyPoolSkipsIt) {
  vantrel::ScopedRandomSeed seed(23);
  PtdSceneApp t;
  const std::string emitters =
      Fx("Burst1", R"("m_type": "Splash", "m_total": 4, "m_showDelay": { "min": 1, "max": 1 })", {100, 100}) +
      ", " +
      Fx("Burst2", R"("m_type": "Splash", "m_total": 4, "m_showDelay": { "min": 1, "max": 1 })", {100, 100});
  const std::string shower =
      NodeJson("Duck", {-150, 200}, {80, 80},
               R"({ "type": "PtdObject" }, { "type": "PtdShowGameParticle", "m_particleSfx": "ding",
                    "m_particleArea": "@Canvas/Main/Objects/Duck/Beak",
                    "m_onShowGameParticleEvs": [ )" +
                   GlobalFilter("game", "ev_yay") + " ] }",
               R"("children": [ )" + NodeJson("Beak", {30, 10}, {10, 10}, "") + " ]");
  std::string scene = PretendScene("play", emitters + ", " + shower);
  const std::string anchor = R"("m_layerGroup": "@Canvas/Main/Objects")";
  // The emitters belong to the scene's controller and not to the duck, so their list is put in
  // next to a field that PretendScene writes. The order of the list decides which emitter is tried
  // first. If the field's text changed, find would fail and replace would throw.
  scene.replace(scene.find(anchor), anchor.size(),
                anchor + R"(, "m_gameParticles": [ "@Canvas/Main/Objects/Burst1:PtdParticleController",
                                                    "@Canvas/Main/Objects/Burst2:PtdParticleController" ])");
  t.Content("scenes/play.json", scene);
  t.Start();
  auto* show = t.Obj("Duck")->GetBehaviour<PtdShowGameParticle>();
  ASSERT_EQ(show->GameParticles().size(), 2u);
  // GetAvailable gives the index of the first idle emitter in that list, or -1 when none is idle.
  EXPECT_EQ(show->GetAvailable(), 0);
  const engine::Vec2 beak = t.Obj("Duck/Beak")->rect().WorldPosition();

  Send(t, "ev_yay");
  EXPECT_TRUE(t.Obj("Burst1")->activeSelf());
  // The burst is moved to the area named by the duck before it plays, so emitters shared by
  // several objects can stand anywhere in the scene.
  EXPECT_EQ(t.Obj("Burst1")->rect().WorldPosition(), beak);
  EXPECT_TRUE(Ctl(t, "Burst1")->IsAnimated());
  EXPECT_EQ(show->GetAvailable(), 1);
  Send(t, "ev_yay");
  EXPECT_TRUE(Ctl(t, "Burst2")->IsAnimated());
  EXPECT_EQ(t.Obj("Burst2")->rect().WorldPosition(), beak);
  EXPECT_EQ(show->GetAvailable(), -1);
  // Both busy: the request is taken and nothing happens.
  EXPECT_TRUE(show->OnReceiveEvent(BaseSenderEv("game", "ev_yay"), vantrel::pretend::EventScope::Global));
  // Three requests have been made but two sounds are expected: a request that finds no idle
  // emitter is silent too. The two frames let the sounds of the first two reach the count.
  t.Frames(2);
  EXPECT_EQ(t.Plays("ding"), 2u);

  // Once a burst is over its emitter is free again.
  t.Frames(90);
  // A splash round with this delay takes 81 frames and 92 have run, so both bursts are over and
  // the choice falls on index 0 again.
  EXPECT_EQ(show->GetAvailable(), 0);
  Send(t, "ev_yay");
  EXPECT_TRUE(Ctl(t, "Burst1")->IsAnimated());
  t.Frames(2);
  EXPECT_EQ(t.Plays("ding"), 3u);
}

}  // namespace
}  // namespace ptdtest
