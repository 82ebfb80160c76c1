// The picker strips in a small pretend-play scene: items built from one reference picture, the side
// strip's row layout, taps that pick the nearest item (lower number on a tie), scrolling, and strips
// that are inactive or empty.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui_elements.h"
#include "pretend/components/pick.h"
#include "pretend/components/ptd_scene_app.h"

namespace ptdtest {
namespace {

using vantrel::pretend::PtdSelection;
using vantrel::pretend::PtdSideSelection;

std::string Svg(int w, int h) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\" fill=\"#8c8\"/></svg>";
}

// A picker object: its own image takes the taps; the strip (a child) holds the reference picture.
std::string Picker(const std::string& name, engine::Vec2 pos, const std::string& type,
                   const std::string& sprites, const std::string& extra = "") {
  const std::string strip = "@Canvas/Main/Objects/" + name + "/Strip";
  return NodeJson(name, pos, {640, 200}, R"({ "type": "Image" }, { "type": "PtdObject" })",
                  R"("children": [ )" +
                      NodeJson("Strip", {0, 0}, {1000, 150},
                               R"({ "type": ")" + type + R"(", "m_axis": "Horizontal", "m_limit": [-400, 0],
                                    "m_reference": ")" +
                                   strip + R"(/Pic:Image", "m_sprites": [ )" + sprites +
                                   R"( ], "m_hasSelectedEv": true, "m_onSelectedEv": )" +
                                   Ev(name, "ev_" + name + "_") + extra + " }",
                               R"("children": [ )" +
                                   NodeJson("Pic", {50, 0}, {100, 100}, R"({ "type": "Image" })") + " ]") +
                      " ]");
}

class PtdSelectionScene : public ::testing::Test {
 protected:
  PtdSceneApp t;

  void SetUp() override {
    t.Content("sprites/pick/wide.svg", Svg(180, 90));
    t.Content("sprites/pick/tall.svg", Svg(60, 120));
    t.Content("sprites/pick/small.svg", Svg(45, 45));
    t.Content("sprites/pick/big.svg", Svg(300, 150));
    const std::string four =
        R"("sprites/pick/wide", "sprites/pick/tall", "sprites/pick/small", "sprites/pick/big")";
    t.PlayScene(Picker("Side", {0, -300}, "PtdSideSelection", four) + ", " +
                Picker("Plain", {0, 0}, "PtdSelection",
                       R"("sprites/pick/wide", "sprites/pick/tall", "sprites/pick/small")",
                       R"(, "m_isInactive": true)") +
                ", " + Picker("Empty", {0, 300}, "PtdSideSelection", ""));
    t.Start();
  }
  // The screen point of a position in a strip's own frame (the strips are not rotated or scaled).
  engine::Vec2 StripPoint(const std::string& picker, engine::Vec2 local) {
    return PtdSceneApp::ScreenOf(t.Obj(picker + "/Strip")) + local;
  }
  void Tap(engine::Vec2 screen) {
    t.input().Tap(t.Next(), screen);
    t.RunInput();
  }
};

TEST_F(PtdSelectionScene, TheSideStripLaysItsPicturesOutInARow) {
  auto* side = t.Obj("Side/Strip")->GetBehaviour<PtdSideSelection>();
  ASSERT_EQ(side->Items().size(), 4u);
  const std::vector<std::string> names = {"Pic", "Pic1", "Pic2", "Pic3"};
  const std::vector<std::string> sprites = {"sprites/pick/wide", "sprites/pick/tall", "sprites/pick/small",
                                            "sprites/pick/big"};
  // Each at its natural size, shrunk to at most 90 on its longer side; a picture that fits keeps its size.
  const std::vector<engine::Vec2> sizes = {{90, 45}, {45, 90}, {45, 45}, {90, 45}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    engine::Node* item = t.Obj("Side/Strip/" + names[i]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(&item->rect(), side->Items()[i]);
    EXPECT_FLOAT_EQ(item->rect().anchoredPosition.x, 50.0f + 100.0f * static_cast<float>(i));
    EXPECT_EQ(item->rect().RectSize(), sizes[i]);
    auto* image = item->GetBehaviour<engine::Image>();
    EXPECT_EQ(image->sprite, sprites[i]);
    EXPECT_FALSE(image->catchesTouches);
  }
}

TEST_F(PtdSelectionScene, ATapPicksTheNearestItemAndALowerNumberWinsATie) {
  Tap(StripPoint("Side", {100, 0}));  // exactly between items 1 and 2
  Tap(StripPoint("Side", {310, 20}));
  Tap(StripPoint("Side", {160, -60}));
  Tap(StripPoint("Side", {-200, 0}));  // beyond the first item
  EXPECT_EQ(t.Ids(), (std::vector<std::string>{"ev_Side_1", "ev_Side_4", "ev_Side_2", "ev_Side_1"}));
}

TEST_F(PtdSelectionScene, ScrollingMovesTheItemsUnderTheFinger) {
  const engine::Vec2 from = PtdSceneApp::ScreenOf(t.Obj("Side"));
  const long up = t.input().Drag(t.Next(), {from, from + engine::Vec2{-200, 0}}, 20);
  t.RunThrough(up - 1);
  EXPECT_FLOAT_EQ(t.Obj("Side/Strip")->rect().anchoredPosition.x, -Followed(200, 20));
  t.RunInput(60);
  EXPECT_TRUE(t.Ids().empty());  // a swipe is not a tap
  // Wherever the strip rests, a tap on the third picture picks it.
  Tap(PtdSceneApp::ScreenOf(t.Obj("Side/Strip/Pic2")));
  EXPECT_EQ(t.Ids(), (std::vector<std::string>{"ev_Side_3"}));
}

TEST_F(PtdSelectionScene, AnInactiveStripStillPicksAndAnEmptyOneIgnoresTaps) {
  auto* plain = t.Obj("Plain/Strip")->GetBehaviour<PtdSelection>();
  EXPECT_FALSE(plain->IsActive());
  ASSERT_EQ(plain->Items().size(), 3u);
  EXPECT_NE(t.Obj("Plain/Strip/Pic2"), nullptr);
  // Its items keep the reference's authored place, so every tap is a tie the first item wins.
  EXPECT_EQ(t.Obj("Plain/Strip/Pic2")->rect().anchoredPosition,
            t.Obj("Plain/Strip/Pic")->rect().anchoredPosition);
  Tap(StripPoint("Plain", {300, 0}));
  Tap(StripPoint("Empty", {50, 0}));
  EXPECT_EQ(t.Ids(), (std::vector<std::string>{"ev_Plain_1"}));
  EXPECT_TRUE(t.Obj("Empty/Strip")->GetBehaviour<PtdSideSelection>()->Items().empty());
}

}  // namespace
}  // namespace ptdtest
