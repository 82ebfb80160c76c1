// Drawing and stamping in small pretend-play scenes, driven through the engine's pointer dispatch: a
// crayon dragged over two overlapping papers leaves dots under its tip on both, frame by frame, in its
// colour; held still it leaves one dot; a recyclable paper moves its oldest dot, another keeps its
// first dots and moves its last; taps stamp pictures, and the food renderer wipes its stamps on an
// event and reuses them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/node.h"
#include "pretend/components/drawing.h"
#include "pretend/components/placement_test_support.h"
#include "pretend/components/ptd_scene_app.h"
#include "pretend/components/renderer.h"

namespace ptdtest {
namespace {

using vantrel::pretend::PtdCanvas;
using vantrel::pretend::PtdFoodRenderer;

// A 300 x 300 paper with five dots of 12 x 12.
std::string Paper(const std::string& name, engine::Vec2 pos, bool recycle) {
  return NodeJson(name, pos, {300, 300},
                  R"({ "type": "Image" }, { "type": "PtdObject" },
                     { "type": "PtdCanvas", "m_canvasArea": )" +
                      At(name) + R"(, "m_reference": )" + At(name + "/Dot") +
                      R"(, "m_size": [12, 12], "m_maxCapacity": 5, "m_isRecycleable": )" +
                      (recycle ? "true" : "false") + " }",
                  R"("children": [ )" + NodeJson("Dot", {0, 0}, {4, 4}, R"({ "type": "Image" })") + " ]");
}

// A red crayon whose tip, 50 below its pivot, draws; a blue paint button turns it blue. The crayon
// starts with its tip at `tip`.
std::string CrayonScene(engine::Vec2 tip) {
  return Paper("PaperA", {-60, 0}, true) + ", " + Paper("PaperB", {60, 0}, false) + ", " +
         NodeJson("Crayon", {tip.x, tip.y + 50}, {40, 100},
                  R"({ "type": "Image" }, { "type": "PtdObject" }, { "type": "PtdDraggable" },
                     { "type": "PtdDrawer", "m_drawArea": )" +
                      At("Crayon/Tip") + R"(, "m_color": [1, 0, 0, 1],
                       "m_changeColorEvs": [ { "m_type": "Global", "m_senderId": "paint", "m_eventId": "ev_blue",
                                               "m_color": [0, 0, 1, 1] } ] })",
                  R"("children": [ )" + NodeJson("Tip", {0, -50}, {10, 10}, "") + " ]") +
         ", " + Button("Blue", {250, -450}, "paint", "ev_blue");
}

struct Dot {
  engine::Vec2 at;
  engine::Color color;
};

// The shown dots of a paper, in dot order.
std::vector<Dot> Shown(PtdSceneApp& t, const std::string& paper) {
  auto* canvas = t.Obj(paper)->GetBehaviour<PtdCanvas>();
  std::vector<Dot> out;
  for (size_t i = 0; i < canvas->DotCount(); ++i) {
    engine::Image* dot = canvas->Dot(i);
    if (dot->node()->activeSelf()) out.push_back({PtdSceneApp::ScreenOf(dot->node()), dot->color});
  }
  return out;
}

bool Same(engine::Vec2 a, engine::Vec2 b) {
  return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
}

// A finger down on the crayon, then one move per frame by each offset (screen pixels from where it
// went down; a repeated offset is a frame held still), then up. The drag takes the crayon only once
// the finger has moved past the engine's and the gesture's thresholds; returns where the tip was in
// each frame in which the crayon was held (and so drew).
std::vector<engine::Vec2> Stroke(PtdSceneApp& t, const std::vector<engine::Vec2>& offsets) {
  engine::Node* crayon = t.Obj("Crayon");
  engine::Node* tip = t.Obj("Crayon/Tip");
  const engine::Vec2 from = PtdSceneApp::ScreenOf(crayon);
  long f = t.Next();
  t.input().Pointer(f, 0, engine::PointerPhase::Down, from);
  for (const engine::Vec2& o : offsets) t.input().Pointer(++f, 0, engine::PointerPhase::Move, from + o);
  t.input().Pointer(++f, 0, engine::PointerPhase::Up, from + offsets.back());
  std::vector<engine::Vec2> tips;
  while (t.Next() <= f) {
    t.Frames(1);
    if (t.Ptd(crayon)->IsInAction()) tips.push_back(PtdSceneApp::ScreenOf(tip));
  }
  t.Frames(1);
  return tips;
}

// Steps of `step` screen pixels to the right, `n` of them, at height dy.
std::vector<engine::Vec2> Steps(int n, float step, float dy = 0) {
  std::vector<engine::Vec2> out;
  for (int i = 1; i <= n; ++i) out.push_back({step * static_cast<float>(i), dy});
  return out;
}

size_t Distinct(const std::vector<engine::Vec2>& points) {
  size_t n = 0;
  for (size_t i = 0; i < points.size(); ++i) n += i == 0 || !Same(points[i], points[i - 1]);
  return n;
}

TEST(PtdDrawingScene, ACrayonOverTwoOverlappingPapersDrawsOnBothFrameByFrame) {
  PtdSceneApp t;
  t.PlayScene(CrayonScene({-80, 0}));
  t.Start();
  // Steps of 12 px to the right, all inside the overlap of the two papers.
  const std::vector<engine::Vec2> tips = Stroke(t, Steps(12, 12));
  ASSERT_GE(tips.size(), 6u);
  ASSERT_EQ(Distinct(tips), tips.size());

  // The recyclable paper shows the last five places; its oldest dots moved on.
  const std::vector<Dot> a = Shown(t, "PaperA");
  ASSERT_EQ(a.size(), 5u);
  for (size_t i = tips.size() - 5; i < tips.size(); ++i)
    EXPECT_TRUE(std::any_of(a.begin(), a.end(), [&](const Dot& d) { return Same(d.at, tips[i]); }))
        << "no dot at step " << i;
  // The other keeps its first four dots and moves only its last one with the crayon.
  const std::vector<Dot> b = Shown(t, "PaperB");
  ASSERT_EQ(b.size(), 5u);
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(Same(b[i].at, tips[i])) << "dot " << i;
  EXPECT_TRUE(Same(b[4].at, tips.back()));
  for (const Dot& d : a) EXPECT_EQ(d.color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(t.Obj("PaperA/Dot")->rect().RectSize(), (engine::Vec2{12, 12}));
}

TEST(PtdDrawingScene, ACrayonHeldStillLeavesOneDot) {
  PtdSceneApp t;
  t.PlayScene(CrayonScene({-80, 0}));
  t.Start();
  // Four steps take the crayon and move it twice; then twenty frames without moving.
  std::vector<engine::Vec2> offsets = Steps(4, 12);
  offsets.insert(offsets.end(), 20, offsets.back());
  const std::vector<engine::Vec2> tips = Stroke(t, offsets);
  ASSERT_GE(tips.size(), 20u);
  const size_t places = Distinct(tips);
  ASSERT_LT(places, 5u);
  EXPECT_EQ(Shown(t, "PaperA").size(), places);
  EXPECT_EQ(t.Obj("PaperA")->GetBehaviour<PtdCanvas>()->NextIndex(), static_cast<int>(places));
}

TEST(PtdDrawingScene, AColourEventChangesOnlyTheDotsDrawnAfterIt) {
  PtdSceneApp t;
  t.PlayScene(CrayonScene({-80, 0}));
  t.Start();
  const size_t red = Distinct(Stroke(t, Steps(4, 12)));
  TapCanvas(t, {250, -450});
  const size_t blue = Distinct(Stroke(t, Steps(4, 12, 20)));
  ASSERT_GE(red, 1u);
  ASSERT_GE(blue, 1u);
  ASSERT_LE(red + blue, 5u);
  const std::vector<Dot> b = Shown(t, "PaperB");
  ASSERT_EQ(b.size(), red + blue);
  for (size_t i = 0; i < b.size(); ++i)
    EXPECT_EQ(b[i].color, i < red ? (engine::Color{1, 0, 0, 1}) : (engine::Color{0, 0, 1, 1})) << "dot " << i;
}

// A cake that gets a new sprinkle on every tap and a bowl whose spoonfuls a wipe button clears.
std::string StampScene() {
  auto stamper = [](const std::string& name, const std::string& type, engine::Vec2 pos,
                    const std::string& pic, const std::string& extra) {
    return NodeJson(
        name, pos, {200, 200},
        R"({ "type": "Image" }, { "type": "PtdObject" }, { "type": ")" + type + R"(", "m_reference": )" +
            At(name + "/" + pic) + R"(, "m_parentArea": )" + At(name) +
            R"(, "m_hasRenderedEv": true, "m_onRenderedEv": )" + Ev(name, "ev_" + pic) + extra + " }",
        R"("children": [ )" +
            NodeJson(pic, {0, 0}, {30, 30}, R"({ "type": "Image", "catchesTouches": false })") + " ]");
  };
  return stamper("Cake", "PtdRenderer", {-150, 0}, "Sprinkle", "") + ", " +
         stamper("Bowl", "PtdFoodRenderer", {150, 0}, "Spoon",
                 R"(, "m_flushEvs": [ )" + GlobalFilter("wipe", "ev_wipe") + " ]") +
         ", " + Button("Wipe", {0, -300}, "wipe", "ev_wipe");
}

TEST(PtdStampScene, EveryTapOnTheCakeStampsANewSprinkleWhereItWasTapped) {
  PtdSceneApp t;
  t.PlayScene(StampScene());
  t.Start();
  EXPECT_FALSE(t.Obj("Cake/Sprinkle")->activeSelf()) << "the template is hidden";
  const std::vector<engine::Vec2> taps{{-180, 40}, {-120, -30}, {-180, 40}};
  for (const engine::Vec2& at : taps) TapCanvas(t, at);
  std::vector<engine::Node*> stamps;
  for (const auto& child : t.Obj("Cake")->children())
    if (child->name() == "renderer") stamps.push_back(child.get());
  ASSERT_EQ(stamps.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(stamps[i]->activeSelf());
    EXPECT_TRUE(Same(PtdSceneApp::ScreenOf(stamps[i]), kCentre + taps[i]));
  }
  EXPECT_EQ(t.Count("ev_Sprinkle"), 3u);
}

TEST(PtdStampScene, TheBowlWipesItsSpoonfulsOnAnEventAndReusesThem) {
  engine::LogCapture log;
  PtdSceneApp t;
  t.PlayScene(StampScene());
  t.Start();
  auto* bowl = t.Obj("Bowl")->GetBehaviour<PtdFoodRenderer>();
  for (const engine::Vec2& at : {engine::Vec2{120, 40}, engine::Vec2{180, -20}, engine::Vec2{150, 60}})
    TapCanvas(t, at);
  ASSERT_EQ(bowl->ShownCount(), 3u);
  EXPECT_EQ(t.Count("ev_Spoon"), 3u);
  // The first spoonful is the template itself; the other two are copies.
  engine::Image* first = bowl->Shown()[0].get();
  EXPECT_EQ(first->node(), t.Obj("Bowl/Spoon"));
  const size_t children = t.Obj("Bowl")->ChildCount();

  TapCanvas(t, {0, -300});
  EXPECT_EQ(bowl->ShownCount(), 0u);
  EXPECT_EQ(bowl->ReadyCount(), 3u);
  for (const auto& child : t.Obj("Bowl")->children()) EXPECT_FALSE(child->activeSelf());
  size_t wipes = 0;
  for (const engine::LogLine& line : log.Lines()) wipes += line.text == "AA";
  EXPECT_EQ(wipes, 3u);

  // The next tap brings back the spoonful shown first, and makes nothing new.
  TapCanvas(t, {100, -50});
  ASSERT_EQ(bowl->ShownCount(), 1u);
  EXPECT_EQ(bowl->Shown()[0].get(), first);
  EXPECT_TRUE(first->node()->activeSelf());
  EXPECT_TRUE(Same(PtdSceneApp::ScreenOf(first->node()), kCentre + engine::Vec2{100, -50}));
  EXPECT_EQ(t.Obj("Bowl")->ChildCount(), children);
}

}  // namespace
}  // namespace ptdtest
