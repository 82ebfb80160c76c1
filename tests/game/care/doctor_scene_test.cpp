// The real doctor's room (content/scenes/doctor.json), played headless with scripted touches through
// the pointer dispatch as a child would: take the bear's temperature, give the medicine, listen to
// its heart (a heartbeat while the stethoscope is held), and the bear jumps up all better under
// sparkles, once per getting better: on later visits it is still well, under its sparkles, without
// cheering again; a plaster sticks where it is dropped on the bear.
// What was done is still shown after a visit to the map and after a restart. The screen is the reference
// canvas (640 x 1136), so a node is touched at its world position.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/image.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "game/care/care_scene_app.h"

namespace caretest {
namespace {

constexpr const char* kObjects = "Canvas/Main/Objects/";
constexpr const char* kMusicClip = QUENFOLD_CONTENT_DIR "/audio/bg_doctor.ogg";

class DoctorPlay {
 public:
  explicit DoctorPlay(BathApp& t) : m_t(t) {}
  engine::Node* Obj(const std::string& path) { return m_t.N(std::string(kObjects) + path); }
  engine::Vec2 At(const std::string& path) { return Obj(path)->rect().WorldPosition(); }
  void Tap(const std::string& path) {
    m_t.input().Tap(m_t.Next(), At(path));
    m_t.RunInput(30);
  }
  // A task's green tick is shown once it is done.
  bool Ticked(const std::string& tool) { return Obj(tool + "/Check")->rect().localScale.x > 0.9f; }
  const std::string& KneeShows() { return Obj("Bear/Knee")->GetBehaviour<engine::Image>()->sprite; }
  float ColumnHeight() { return Obj("Thermometer/Column")->rect().localScale.y; }
  engine::Color ColumnColor() { return Obj("Thermometer/Column")->GetBehaviour<engine::Image>()->color; }

 private:
  BathApp& m_t;
};

TEST(DoctorScene, ThreeCaresMakeTheBearJumpUpAllBetterAndAPlasterSticksWhereItIsDropped) {
  BathApp t;
  t.Start("doctor");
  t.Frames(3);
  DoctorPlay doctor(t);
  EXPECT_TRUE(t.audio().IsClipPlaying(kMusicClip));
  const float bearY = doctor.At("Bear").y;
  for (const char* tool : {"Thermometer", "Medicine", "Stethoscope"})
    EXPECT_FALSE(doctor.Ticked(tool)) << tool;
  EXPECT_LT(doctor.Obj("Sparkles")->rect().localScale.x, 0.01f);

  doctor.Tap("Thermometer");
  EXPECT_EQ(t.Plays("doctor_beep"), 1u);
  EXPECT_TRUE(doctor.Ticked("Thermometer"));
  doctor.Tap("Medicine");
  EXPECT_TRUE(doctor.Ticked("Medicine"));
  // Two of three: not better yet.
  EXPECT_FALSE(doctor.Ticked("Stethoscope"));
  EXPECT_EQ(t.Plays("doctor_cheer"), 0u);
  EXPECT_NEAR(doctor.At("Bear").y, bearY, 0.5f);

  // The third care: held on for a second and a half, the stethoscope hears the heart again and
  // again, and when it is let go the bear jumps up with a cheer under sparkles.
  t.input().Hold(t.Next(), doctor.At("Stethoscope"), 96);
  t.RunInput(8);
  EXPECT_GE(t.Plays("doctor_heartbeat"), 2u);
  EXPECT_EQ(t.Plays("doctor_cheer"), 1u);
  EXPECT_GT(doctor.At("Bear").y, bearY + 30.0f) << "in the air";
  t.Frames(60);
  EXPECT_NEAR(doctor.At("Bear").y, bearY, 0.5f) << "and back on the bed";
  EXPECT_GT(doctor.Obj("Sparkles")->rect().localScale.x, 0.9f);
  EXPECT_TRUE(doctor.Ticked("Stethoscope"));

  // A plaster on the bear's tummy stays where it was let go and belongs to the bear.
  const engine::Vec2 onTheTummy = doctor.At("Bear/Body") + engine::Vec2{30.0f, -20.0f};
  t.input().Drag(t.Next(), {doctor.At("Plaster1"), onTheTummy}, 30);
  t.RunInput(30);
  ASSERT_NE(doctor.Obj("Bear/Body/Plaster1"), nullptr);
  EXPECT_NEAR(doctor.At("Bear/Body/Plaster1").x, onTheTummy.x, 2.0f);
  EXPECT_NEAR(doctor.At("Bear/Body/Plaster1").y, onTheTummy.y, 2.0f);

  // Home to the map and back in through the doctor's door: the ticks and the plaster are there.
  doctor.Tap("ButtonHome");
  ASSERT_EQ(t.app().scenes().activeScene(), "map");
  t.input().Tap(t.Next(), t.N("Canvas/Main/Objects/DoorDoctor")->rect().WorldPosition());
  t.RunInput(90);
  ASSERT_EQ(t.app().scenes().activeScene(), "doctor");
  t.Frames(60);
  for (const char* tool : {"Thermometer", "Medicine", "Stethoscope"})
    EXPECT_TRUE(doctor.Ticked(tool)) << tool;
  EXPECT_EQ(t.Plays("doctor_cheer"), 1u) << "the same getting better is not cheered again";
  EXPECT_GT(doctor.Obj("Sparkles")->rect().localScale.x, 0.9f) << "still all better";
  EXPECT_NEAR(doctor.At("Bear").y, bearY, 0.5f);
  ASSERT_NE(doctor.Obj("Bear/Body/Plaster1"), nullptr);
  EXPECT_NEAR(doctor.At("Bear/Body/Plaster1").x, onTheTummy.x, 2.0f);
  EXPECT_NEAR(doctor.At("Bear/Body/Plaster1").y, onTheTummy.y, 2.0f);

  // And after the game is closed and started again.
  t.input().Quit(t.Next());
  t.RunInput(1);
  t.Stop();
  t.Start("doctor");
  t.Frames(90);
  for (const char* tool : {"Thermometer", "Medicine", "Stethoscope"})
    EXPECT_TRUE(doctor.Ticked(tool)) << tool;
  EXPECT_EQ(t.Plays("doctor_cheer"), 1u) << "nor after a restart";
  EXPECT_GT(doctor.Obj("Sparkles")->rect().localScale.x, 0.9f);
  ASSERT_NE(doctor.Obj("Bear/Body/Plaster1"), nullptr);
  EXPECT_NEAR(doctor.At("Bear/Body/Plaster1").x, onTheTummy.x, 2.0f);
  EXPECT_NEAR(doctor.At("Bear/Body/Plaster1").y, onTheTummy.y, 2.0f);
}

// The thermometer's column rises red when the temperature is taken and sinks back green once the
// bear is all better; the knee is cleaned, wrapped and taped in that order only, each step shown on
// the knee, and it is still taped after the map and after a restart.
TEST(DoctorScene, TheThermometerShowsTheFeverAndTheKneeIsBandagedStepByStep) {
  BathApp t;
  t.Start("doctor");
  t.Frames(3);
  DoctorPlay doctor(t);
  const float low = doctor.ColumnHeight();
  EXPECT_LT(low, 0.3f);
  doctor.Tap("Thermometer");
  t.Frames(60);
  EXPECT_GT(doctor.ColumnHeight(), 0.95f) << "a high temperature";
  EXPECT_GT(doctor.ColumnColor().r, 0.9f);
  EXPECT_LT(doctor.ColumnColor().g, 0.5f);

  // Tape and bandage before the knee is clean do nothing: the tools wait their turn.
  const std::string scraped = doctor.KneeShows();
  EXPECT_EQ(scraped, "sprites/doctor/knee_scraped");
  doctor.Tap("Tape");
  doctor.Tap("Bandage");
  EXPECT_EQ(doctor.KneeShows(), scraped);
  EXPECT_EQ(t.Plays("doctor_tape"), 0u);
  // A tool that waits still answers a touch at once, with a wiggle.
  t.input().Tap(t.Next(), doctor.At("Tape"));
  float turned = 0.0f;
  for (int f = 0; f < 6; ++f) {
    t.Frames(1);
    turned = std::max(turned, std::abs(doctor.Obj("Tape")->rect().localEulerAngles.z));
  }
  t.RunInput(30);
  EXPECT_GT(turned, 1.0f);
  struct Step {
    const char* tool;
    const char* sound;
    const char* knee;
  };
  for (const Step& step : {Step{"Swab", "doctor_swab", "sprites/doctor/knee_clean"},
                           Step{"Bandage", "dressup_swish", "sprites/doctor/knee_bandaged"},
                           Step{"Tape", "doctor_tape", "sprites/doctor/knee_taped"}}) {
    doctor.Tap(step.tool);
    EXPECT_EQ(doctor.KneeShows(), step.knee) << step.tool;
    EXPECT_EQ(t.Plays(step.sound), 1u) << step.tool;
  }
  // A used tool is done: swabbing again does not undo the bandage.
  doctor.Tap("Swab");
  EXPECT_EQ(doctor.KneeShows(), "sprites/doctor/knee_taped");
  EXPECT_EQ(t.Plays("doctor_swab"), 1u);
  // Every touch's wiggle ends where it began: the tools stand upright again, each touched at least once.
  for (const char* tool : {"Swab", "Bandage", "Tape"})
    EXPECT_NEAR(doctor.Obj(tool)->rect().localEulerAngles.z, 0.0f, 0.5f) << tool << " wiggles back upright";

  doctor.Tap("Medicine");
  t.input().Hold(t.Next(), doctor.At("Stethoscope"), 60);
  t.RunInput(90);
  ASSERT_EQ(t.Plays("doctor_cheer"), 1u);
  EXPECT_NEAR(doctor.ColumnHeight(), 0.4f, 0.02f) << "back to normal";
  EXPECT_GT(doctor.ColumnColor().g, 0.7f) << "and green";
  EXPECT_LT(doctor.ColumnColor().r, 0.4f);

  doctor.Tap("ButtonHome");
  ASSERT_EQ(t.app().scenes().activeScene(), "map");
  t.input().Tap(t.Next(), t.N("Canvas/Main/Objects/DoorDoctor")->rect().WorldPosition());
  t.RunInput(90);
  ASSERT_EQ(t.app().scenes().activeScene(), "doctor");
  EXPECT_EQ(doctor.KneeShows(), "sprites/doctor/knee_taped");
  EXPECT_NEAR(doctor.ColumnHeight(), 0.4f, 0.02f);
  t.input().Quit(t.Next());
  t.RunInput(1);
  t.Stop();
  t.Start("doctor");
  t.Frames(30);
  EXPECT_EQ(doctor.KneeShows(), "sprites/doctor/knee_taped");
  EXPECT_GT(doctor.ColumnColor().g, 0.7f);
  doctor.Tap("Swab");
  EXPECT_EQ(doctor.KneeShows(), "sprites/doctor/knee_taped") << "the swab stays used after a restart";
}

// Little surprises around the room: each answers one tap with a sound and a motion, is big enough
// for a small finger, and sits clear of the bottom strip where a resting wrist touches.
TEST(DoctorScene, SurprisesAnswerATapWithASoundAndAMotion) {
  BathApp t;
  t.Start("doctor");
  t.Frames(3);
  DoctorPlay doctor(t);
  struct Surprise {
    const char* object;
    const char* moving;  // the node that moves
    const char* sound;
  };
  for (const Surprise& s :
       {Surprise{"Skeleton", "Skeleton", "doctor_rattle"}, Surprise{"FishTank", "FishTank/Fish", "blub"},
        Surprise{"Bird", "Bird", "doctor_tweet"}, Surprise{"Clock", "Clock", "doctor_ding"},
        Surprise{"Plant", "Plant", "giggle"}}) {
    const engine::RectTransform& rect = doctor.Obj(s.object)->rect();
    EXPECT_GE(std::min(rect.Width(), rect.Height()), 90.0f) << s.object;
    EXPECT_GT(rect.WorldPosition().y - rect.Height() / 2, 150.0f) << s.object;
    const size_t before = t.Plays(s.sound);
    const engine::RectTransform& moving = doctor.Obj(s.moving)->rect();
    const engine::Vec2 pos = moving.anchoredPosition;
    t.input().Tap(t.Next(), rect.WorldPosition());
    float moved = 0.0f;
    for (int f = 0; f < 20; ++f) {
      t.Frames(1);
      moved = std::max(
          {moved, std::abs(moving.anchoredPosition.x - pos.x), std::abs(moving.anchoredPosition.y - pos.y),
           std::abs(moving.localEulerAngles.z) * 4.0f, std::abs(moving.localScale.x - 1.0f) * 100.0f});
    }
    EXPECT_EQ(t.Plays(s.sound), before + 1) << s.object;
    EXPECT_GT(moved, 5.0f) << s.object;
    t.Frames(90);
    EXPECT_NEAR(moving.anchoredPosition.x, pos.x, 0.5f) << s.object << " comes to rest where it was";
    EXPECT_NEAR(moving.anchoredPosition.y, pos.y, 0.5f) << s.object;
    // Upright and its own size again: a poster left askew would also reach nearer its neighbours.
    EXPECT_NEAR(moving.localEulerAngles.z, 0.0f, 0.5f) << s.object << " comes to rest upright";
    EXPECT_NEAR(moving.localScale.x, 1.0f, 0.01f) << s.object;
    EXPECT_NEAR(moving.localScale.y, 1.0f, 0.01f) << s.object;
  }
  EXPECT_EQ(t.Plays("doctor_cheer"), 0u) << "no surprise counts as a care";
}

}  // namespace
}  // namespace caretest
