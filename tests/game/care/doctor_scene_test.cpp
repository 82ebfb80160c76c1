// The real doctor's room (content/scenes/doctor.json), played headless with scripted touches through
// the pointer dispatch as a child would: take the bear's temperature, give the medicine, listen to
// its heart (a heartbeat while the stethoscope is held), and the bear jumps up all better under
// sparkles (and greets the child so on every later visit); a plaster sticks where it is dropped on the bear.
// What was done is still shown after a visit to the map and after a restart. The screen is the reference
// canvas (640 x 1136), so a node is touched at its world position.

#include <gtest/gtest.h>

#include <string>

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
  for (const char* tool : {"Thermometer", "Medicine", "Stethoscope"})
    EXPECT_TRUE(doctor.Ticked(tool)) << tool;
  ASSERT_NE(doctor.Obj("Bear/Body/Plaster1"), nullptr);
  EXPECT_NEAR(doctor.At("Bear/Body/Plaster1").x, onTheTummy.x, 2.0f);
  EXPECT_NEAR(doctor.At("Bear/Body/Plaster1").y, onTheTummy.y, 2.0f);

  // And after the game is closed and started again.
  t.input().Quit(t.Next());
  t.RunInput(1);
  t.Stop();
  t.Start("doctor");
  // The bear greets the child with its jump again (the cares are still done); once it has landed:
  t.Frames(90);
  for (const char* tool : {"Thermometer", "Medicine", "Stethoscope"})
    EXPECT_TRUE(doctor.Ticked(tool)) << tool;
  ASSERT_NE(doctor.Obj("Bear/Body/Plaster1"), nullptr);
  EXPECT_NEAR(doctor.At("Bear/Body/Plaster1").x, onTheTummy.x, 2.0f);
  EXPECT_NEAR(doctor.At("Bear/Body/Plaster1").y, onTheTummy.y, 2.0f);
}

}  // namespace
}  // namespace caretest
