// Sticking and attaching in small pretend-play scenes: a plaster is dragged with a scripted finger
// onto one of a plate's two areas and sticks there (centred or by an offset, gliding for its time),
// keeps its place under that very area across a revisit and a restart, and a hat that was stuck is
// attached to a peg by a tapped button, and comes back under the peg's hook.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/node.h"
#include "placement_test_support.h"
#include "pretend/components/attach.h"
#include "pretend/components/stick.h"
#include "pretend/core/save_keys.h"
#include "pretend/core/save_object_data.h"

namespace ptdtest {
namespace {

using vantrel::pretend::PtdStickable;
using vantrel::pretend::SaveKeys;

// A plate above the middle of the screen with two areas side by side.
std::string Plate() {
  return NodeJson("Plate", {0, 200}, {300, 200},
                  R"({ "type": "Image" }, { "type": "PtdObject" }, )" +
                      Collider({{"left", "Plate/Left"}, {"right", "Plate/Right"}}),
                  R"("children": [ )" + NodeJson("Left", {-80, 0}, {120, 160}, "") + ", " +
                      NodeJson("Right", {80, 0}, {120, 160}, "") + " ]");
}

// A stick filter for the object's own collision event `id`.
std::string StickFilter(const std::string& id, bool centre, engine::Vec2 offset, float duration,
                        const std::string& stuckId) {
  return R"({ "m_type": "Internal", "m_eventId": ")" + id + R"(", "m_centerToParent": )" +
         (centre ? "true" : "false") + R"(, "m_offset": [)" + Num(offset.x) + ", " + Num(offset.y) +
         R"(], "m_duration": )" + Num(duration) + R"(, "m_onStickedEv": )" + Ev("plaster", stuckId) + " }";
}

// A saveable draggable with a collider over `area` (its own node or a child "Pad" 20 units below its
// centre) that fires on either plate area, and a stickable that sticks on both.
std::string Sticker(const std::string& name, engine::Vec2 pos, const std::string& area, bool centre,
                    engine::Vec2 offset, float duration, const std::string& extra = "") {
  const std::string areaPath = area == "self" ? name : name + "/Pad";
  return NodeJson(
      name, pos, {60, 60},
      R"({ "type": "Image" }, { "type": "PtdObject", "m_isSaveable": true }, { "type": "PtdDraggable" }, )" +
          Collider({{"sticker", areaPath}}, Trigger("sticker", "left", "plaster", "ev_on_left") + ", " +
                                                Trigger("sticker", "right", "plaster", "ev_on_right")) +
          R"(, { "type": "PtdStickable", "m_stickEvs": [ )" +
          StickFilter("ev_on_left", centre, offset, duration, "ev_stuck") + ", " +
          StickFilter("ev_on_right", centre, offset, duration, "ev_stuck") + " ] }" + extra,
      R"("children": [ )" + NodeJson("Pad", {0, -20}, {40, 20}, "") + " ]");
}

struct GlideCase {
  const char* name;
  bool centre;
  float duration;
  const char* area;  // "self" or "pad"
  engine::Vec2 offset;
  float glide;            // seconds from the collision to the stuck event
  engine::Vec2 finalPos;  // anchored position under the plate's right area (centred sticks)
};

void PrintTo(const GlideCase& c, std::ostream* os) {
  *os << c.name;
}

class StickGlide : public ::testing::TestWithParam<GlideCase> {};

TEST_P(StickGlide, TheStickerGlidesOntoTheAreaItWasDroppedOn) {
  const GlideCase& c = GetParam();
  PlacementApp t;
  t.PlayScene(Plate() + ", " + Sticker("Plaster", {80, -250}, c.area, c.centre, c.offset, c.duration));
  t.Start();
  engine::Node* plaster = t.Obj("Plaster");
  auto* obj = t.Ptd(plaster);
  engine::Node* right = t.N("Canvas/Main/Objects/Plate/Right");

  // Straight up onto the right-hand area.
  DragNodeTo(t, plaster, {80, 200}, 30, 0);
  const engine::Vec2 dropScreen = PtdSceneApp::ScreenOf(plaster);
  ASSERT_TRUE(RunUntilSeen(t, "ev_on_right", 3)) << "the drop hits the right area";
  const long hit = t.FramesOf("ev_on_right").front();
  EXPECT_EQ(t.Count("ev_on_left"), 0u);
  // The logical link changes at once; the node moves at once only when centring.
  EXPECT_EQ(obj->Parent(), t.Ptd(t.Obj("Plate")));
  if (c.glide > 0.0f) {
    EXPECT_TRUE(obj->IsInAction());
    EXPECT_EQ(plaster->parent(), c.centre ? right : t.N("Canvas/Main/Objects"));
    EXPECT_TRUE(plaster->GetBehaviour<PtdStickable>()->IsGliding());
  }

  ASSERT_TRUE(RunUntilSeen(t, "ev_stuck", 100));
  const long stuck = t.FramesOf("ev_stuck").front();
  EXPECT_NEAR(static_cast<float>(stuck - hit) * kDt, c.glide, kDt);
  t.Frames(2);
  EXPECT_EQ(t.Count("ev_stuck"), 1u);
  EXPECT_FALSE(obj->IsInAction());
  EXPECT_EQ(plaster->parent(), right);
  if (c.centre) {
    EXPECT_FLOAT_EQ(PtdSceneApp::Pos(plaster).x, c.finalPos.x);
    EXPECT_FLOAT_EQ(PtdSceneApp::Pos(plaster).y, c.finalPos.y);
  } else {
    // Glided by the offset where it was dropped, then put under the area keeping its place.
    const engine::Vec2 screen = PtdSceneApp::ScreenOf(plaster);
    EXPECT_NEAR(screen.x, dropScreen.x + c.offset.x, 1e-3f);
    EXPECT_NEAR(screen.y, dropScreen.y + c.offset.y, 1e-3f);
  }
  // The record names the area stuck to and no attachment.
  std::string area;
  EXPECT_TRUE(obj->ObjectData().TryGetString(SaveKeys::ColliderArea, area));
  EXPECT_EQ(area, "right");
  EXPECT_EQ(obj->ObjectData().TryGetPair(SaveKeys::StickToOther), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StickGlide,
    ::testing::Values(
        // A centred stick authored without a duration still glides, for 0.2 s.
        GlideCase{
            "CentredWithoutDurationGlidesForTheDefaultTime", true, 0.0f, "self", {10, -5}, 0.2f, {10, -5}},
        // The collider area, 20 units below the object's centre, is what lands on the offset.
        GlideCase{"CentredPutsTheColliderAreaOnTheOffset", true, 0.5f, "pad", {0, 0}, 0.5f, {0, 20}},
        GlideCase{"OffsetWithoutDurationJumpsAtOnce", false, 0.0f, "self", {0, -30}, 0.0f, {}},
        GlideCase{"OffsetGlidesThenGoesUnderTheArea", false, 0.25f, "self", {15, 0}, 0.25f, {}}),
    [](const ::testing::TestParamInfo<GlideCase>& info) { return std::string(info.param.name); });

TEST(PtdStickableScene, AStuckObjectCannotBeDraggedWhileItGlides) {
  PlacementApp t;
  t.PlayScene(Plate() + ", " + Sticker("Plaster", {80, -250}, "self", true, {0, 0}, 1.0f));
  t.Start();
  engine::Node* plaster = t.Obj("Plaster");
  DragNodeTo(t, plaster, {80, 200}, 30, 0);
  ASSERT_TRUE(RunUntilSeen(t, "ev_on_right", 3));
  t.Frames(8);
  // A finger pulls at it while it glides: it refuses the drag and goes on gliding.
  const engine::Vec2 before = PtdSceneApp::ScreenOf(plaster);
  t.input().Drag(t.Next(), {before, before + engine::Vec2{-200, 0}}, 10);
  t.RunInput(0);
  EXPECT_EQ(plaster->parent(), t.N("Canvas/Main/Objects/Plate/Right"));
  ASSERT_TRUE(RunUntilSeen(t, "ev_stuck", 100));
  t.Frames(1);
  EXPECT_FLOAT_EQ(PtdSceneApp::Pos(plaster).x, 0.0f);
  EXPECT_FLOAT_EQ(PtdSceneApp::Pos(plaster).y, 0.0f);
}

TEST(PtdStickableScene, AStuckObjectComesBackUnderTheAreaItStuckTo) {
  PlacementApp t;
  t.PlayScene(Plate() + ", " + Sticker("Plaster", {80, -250}, "self", true, {10, -5}, 0.0f));
  t.Start();
  DragNodeTo(t, t.Obj("Plaster"), {80, 200}, 30, 0);
  ASSERT_TRUE(RunUntilSeen(t, "ev_stuck", 100));
  t.Frames(2);

  auto expectStuck = [&t](const char* when) {
    engine::Node* plaster = t.N("Canvas/Main/Objects/Plate/Right/Plaster");
    ASSERT_NE(plaster, nullptr) << when;
    EXPECT_EQ(t.Ptd(plaster)->Parent(), t.Ptd(t.Obj("Plate"))) << when;
    EXPECT_EQ(PtdSceneApp::Pos(plaster), (engine::Vec2{10, -5})) << when;
    EXPECT_EQ(t.Obj("Plaster"), nullptr) << when;
  };
  expectStuck("after sticking");

  // Out to another scene and back.
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Controller()->ToScene("play");
  t.Frames(2);
  expectStuck("after a revisit");
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Stop();

  // A fresh start reads the file: the record holds the place, the parent and the area, nothing else.
  t.Start();
  expectStuck("after a restart");
  std::vector<std::string> keys = t.SavedKeys("Plaster");
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"collider_area", "in_root", "parent", "sibling", "x", "y"}));
}

struct MidGlideCase {
  const char* name;
  bool centre;
  engine::Vec2 offset;
};

void PrintTo(const MidGlideCase& c, std::ostream* os) {
  *os << c.name;
}

class StickMidGlide : public ::testing::TestWithParam<MidGlideCase> {};

TEST_P(StickMidGlide, LeftWhileItGlidesItIsSavedWhereTheGlideEnds) {
  const MidGlideCase& c = GetParam();
  PlacementApp t;
  t.PlayScene(Plate() + ", " + Sticker("Plaster", {80, -250}, "self", c.centre, c.offset, 1.0f));
  t.Start();
  engine::Node* right = t.N("Canvas/Main/Objects/Plate/Right");
  engine::Node* plaster = t.Obj("Plaster");
  DragNodeTo(t, plaster, {80, 200}, 30, 0);
  const engine::Vec2 dropScreen = PtdSceneApp::ScreenOf(plaster);
  ASSERT_TRUE(RunUntilSeen(t, "ev_on_right", 3));
  // Centred: it lands with its centre on the offset inside the area; by an offset: it moves by the
  // offset from where it was dropped.
  const engine::Vec2 end = c.centre ? PtdSceneApp::ScreenOf(right) + c.offset : dropScreen + c.offset;
  t.Frames(16);
  ASSERT_TRUE(plaster->GetBehaviour<PtdStickable>()->IsGliding());

  auto expectAtTheEnd = [&t, end](const char* when) {
    engine::Node* stuck = t.N("Canvas/Main/Objects/Plate/Right/Plaster");
    ASSERT_NE(stuck, nullptr) << when;
    EXPECT_EQ(t.Ptd(stuck)->Parent(), t.Ptd(t.Obj("Plate"))) << when;
    EXPECT_NEAR(PtdSceneApp::ScreenOf(stuck).x, end.x, 1.0f) << when;
    EXPECT_NEAR(PtdSceneApp::ScreenOf(stuck).y, end.y, 1.0f) << when;
  };
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Controller()->ToScene("play");
  t.Frames(2);
  expectAtTheEnd("after a revisit");
  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Stop();
  t.Start();
  expectAtTheEnd("after a restart");
}

INSTANTIATE_TEST_SUITE_P(Cases, StickMidGlide,
                         ::testing::Values(MidGlideCase{"Centred", true, {10, -5}},
                                           MidGlideCase{"ByAnOffset", false, {40, -30}}),
                         [](const ::testing::TestParamInfo<MidGlideCase>& info) {
                           return std::string(info.param.name);
                         });

// --- attaching --------------------------------------------------------------------------------------

std::string Peg() {
  return NodeJson("Peg", {-200, 350}, {120, 120}, R"({ "type": "Image" }, { "type": "PtdObject" })",
                  R"("children": [ )" + NodeJson("Hook", {0, -40}, {50, 50}, "") + " ]");
}

std::string AttachFilter() {
  return R"(, { "type": "PtdAttachable", "m_attachEvs": [ { "m_type": "Global", "m_senderId": "peg",
             "m_eventId": "ev_hang", "m_parent": )" +
         At("Peg:PtdObject") + R"(, "m_parentArea": )" + At("Peg/Hook") + R"(, "m_onAttachedEv": )" +
         Ev("hat", "ev_hung") + " } ] }";
}

TEST(PtdAttachableScene, AttachingReplacesTheStickAndComesBackUnderTheParentArea) {
  PlacementApp t;
  t.PlayScene(Plate() + ", " + Peg() + ", " + Button("HangButton", {200, -400}, "peg", "ev_hang") + ", " +
              Sticker("Hat", {80, -250}, "self", true, {0, 0}, 0.1f, AttachFilter()));
  t.Start();
  auto* hat = t.Ptd(t.Obj("Hat"));

  // First stuck to the plate: the record names the area.
  DragNodeTo(t, t.Obj("Hat"), {80, 200}, 30, 0);
  ASSERT_TRUE(RunUntilSeen(t, "ev_stuck", 100));
  t.Frames(1);
  EXPECT_NE(hat->ObjectData().TryGetPair(SaveKeys::ColliderArea), nullptr);
  EXPECT_EQ(hat->ObjectData().TryGetPair(SaveKeys::StickToOther), nullptr);

  // The button attaches it to the peg's hook, where it keeps its place on screen.
  const engine::Vec2 screen = PtdSceneApp::ScreenOf(hat->node());
  TapCanvas(t, {200, -400});
  EXPECT_EQ(t.Count("ev_hung"), 1u);
  engine::Node* hook = t.N("Canvas/Main/Objects/Peg/Hook");
  EXPECT_EQ(hat->node()->parent(), hook);
  EXPECT_EQ(hat->Parent(), t.Ptd(t.Obj("Peg")));
  EXPECT_NEAR(PtdSceneApp::ScreenOf(hat->node()).x, screen.x, 1e-3f);
  EXPECT_NEAR(PtdSceneApp::ScreenOf(hat->node()).y, screen.y, 1e-3f);
  std::string name;
  EXPECT_TRUE(hat->ObjectData().TryGetString(SaveKeys::StickToOther, name));
  EXPECT_EQ(name, "ev_hang");
  EXPECT_EQ(hat->ObjectData().TryGetPair(SaveKeys::ColliderArea), nullptr);
  const engine::Vec2 pos = PtdSceneApp::Pos(hat->node());

  t.Controller()->ToScene("other");
  t.Frames(2);
  t.Stop();
  t.Start();
  engine::Node* back = t.N("Canvas/Main/Objects/Peg/Hook/Hat");
  ASSERT_NE(back, nullptr) << "the attached hat comes back under the hook";
  EXPECT_EQ(t.Ptd(back)->Parent(), t.Ptd(t.Obj("Peg")));
  EXPECT_EQ(PtdSceneApp::Pos(back).x, static_cast<float>(static_cast<int>(pos.x)));
  EXPECT_EQ(PtdSceneApp::Pos(back).y, static_cast<float>(static_cast<int>(pos.y)));
  std::vector<std::string> keys = t.SavedKeys("Hat");
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"in_root", "parent", "sibling", "stick_to_other", "x", "y"}));
}

TEST(PtdAttachableScene, ProvidesAnAreaOnlyForItsOwnRecordAndAKnownAttachment) {
  PlacementApp t;
  t.PlayScene(Peg() + ", " + Sticker("Hat", {80, -250}, "self", true, {0, 0}, 0.1f, AttachFilter()));
  t.Start();
  auto* attachable = t.Obj("Hat")->GetBehaviour<vantrel::pretend::PtdAttachable>();
  ASSERT_NE(attachable, nullptr);
  struct Row {
    const char* id;
    const char* value;  // null: no "stick_to_other" pair
    bool answers;
  };
  for (const Row& r :
       {Row{"Hat", "ev_hang", true}, Row{"hat", "ev_hang", true}, Row{"Other", "ev_hang", false},
        Row{"Hat", "EV_HANG", false}, Row{"Hat", "ev_hang_more", false}, Row{"Hat", nullptr, false}}) {
    vantrel::pretend::SaveObjectData record(r.id);
    if (r.value) record.AddPair(vantrel::pretend::KVData(std::string(SaveKeys::StickToOther), r.value));
    const auto answer = attachable->ProvideData(record);
    ASSERT_EQ(answer.has_value(), r.answers) << r.id << " " << (r.value ? r.value : "-");
    if (answer) {
      EXPECT_EQ(answer->m_area, &t.N("Canvas/Main/Objects/Peg/Hook")->rect());
    }
  }
}

}  // namespace
}  // namespace ptdtest
