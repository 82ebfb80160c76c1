// The cloners in small pretend-play scenes, driven by buttons tapped through the engine's pointer
// dispatch: a sticker page that shows at most its number of copies and takes the last one back on
// undo, and a food plate that takes its pictures from resource folders, sizes its copies from them
// and reports each clone and undo.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/ui_elements.h"
#include "placement_test_support.h"
#include "pretend/components/clone.h"

namespace ptdtest {
namespace {

using vantrel::pretend::PtdCloneable;
using vantrel::pretend::PtdFoodCloneable;

constexpr engine::Vec2 kStar{-240, -400};
constexpr engine::Vec2 kMoon{-120, -400};
constexpr engine::Vec2 kSun{0, -400};
constexpr engine::Vec2 kUndo{240, -400};

std::string Buttons() {
  return Button("Star", kStar, "btn", "st_star") + ", " + Button("Moon", kMoon, "btn", "st_moon") + ", " +
         Button("Sun", kSun, "btn", "st_sun") + ", " + Button("Undo", kUndo, "btn", "ev_undo");
}

// A page whose clone filter takes every "m_st..." event of the buttons; pictures for star and moon only.
std::string Page(const std::string& undoFilters) {
  return NodeJson("Page", {0, 150}, {400, 300},
                  R"({ "type": "Image" }, { "type": "PtdObject" },
                     { "type": "PtdCloneable", "m_reference": )" +
                      At("Page/Sticker:Image") + R"(, "m_cloneArea": )" + At("Page/Area") + R"(,
                       "m_spriteData": [ { "m_id": "st_star", "m_sprite": "sprites/star" },
                                         { "m_id": "ST_MOON", "m_sprite": "sprites/moon" } ],
                       "m_maxCount": 3,
                       "m_cloneEvs": [ { "m_type": "Global", "m_senderId": "btn", "m_eventId": "st_",
                                         "m_compareEvType": "StartsWith" } ],
                       "m_undoEvs": [ )" +
                      undoFilters + " ] }",
                  R"("children": [ )" + NodeJson("Sticker", {-100, 0}, {60, 60}, R"({ "type": "Image" })") +
                      ", " + NodeJson("Area", {0, 0}, {400, 300}, "") + " ]");
}

// The copies in the order they are handed out, and which of them are showing.
std::vector<std::string> Shown(PtdSceneApp& t) {
  std::vector<std::string> out;
  for (const char* path : {"Page/Area/Sticker2", "Page/Area/Sticker1", "Page/Sticker"}) {
    engine::Node* n = t.Obj(path);
    if (n && n->activeSelf()) out.push_back(n->name() + "=" + n->GetBehaviour<engine::Image>()->sprite);
  }
  return out;
}

TEST(PtdCloneableScene, ShowsAtMostItsCountAndUndoTakesTheLastOneBack) {
  PlacementApp t;
  t.PlayScene(Page(GlobalFilter("btn", "ev_undo")) + ", " + Buttons());
  t.Start();
  // Three copies: the reference and two duplicates under the clone area, named after it; all hidden.
  auto* cloner = t.Obj("Page")->GetBehaviour<PtdCloneable>();
  EXPECT_EQ(cloner->Copies().Items().size(), 3u);
  ASSERT_NE(t.Obj("Page/Area/Sticker1"), nullptr);
  ASSERT_NE(t.Obj("Page/Area/Sticker2"), nullptr);
  EXPECT_EQ(t.Obj("Page/Area")->ChildCount(), 2u);
  EXPECT_TRUE(Shown(t).empty());

  // The last copy made goes first; the reference goes last; a fourth request does nothing.
  TapCanvas(t, kStar);
  EXPECT_EQ(Shown(t), (std::vector<std::string>{"Sticker2=sprites/star"}));
  TapCanvas(t, kStar);
  TapCanvas(t, kStar);
  TapCanvas(t, kStar);
  EXPECT_EQ(Shown(t), (std::vector<std::string>{"Sticker2=sprites/star", "Sticker1=sprites/star",
                                                "Sticker=sprites/star"}));
  EXPECT_EQ(cloner->Copies().Released().size(), 3u);

  // Undo hides the one shown last; the next request shows it again with its new picture (ids are
  // compared ignoring case).
  TapCanvas(t, kUndo);
  EXPECT_EQ(Shown(t), (std::vector<std::string>{"Sticker2=sprites/star", "Sticker1=sprites/star"}));
  TapCanvas(t, kMoon);
  EXPECT_EQ(Shown(t), (std::vector<std::string>{"Sticker2=sprites/star", "Sticker1=sprites/star",
                                                "Sticker=sprites/moon"}));

  // An id without a picture shows the copy without one.
  TapCanvas(t, kUndo);
  TapCanvas(t, kSun);
  EXPECT_EQ(Shown(t),
            (std::vector<std::string>{"Sticker2=sprites/star", "Sticker1=sprites/star", "Sticker="}));

  // Undo until nothing is shown, and once more: nothing changes.
  for (int i = 0; i < 4; ++i) TapCanvas(t, kUndo);
  EXPECT_TRUE(Shown(t).empty());
  EXPECT_EQ(cloner->Copies().Items().size(), 3u);
}

TEST(PtdCloneableScene, EveryMatchingUndoFilterTakesOneCopyBack) {
  PlacementApp t;
  t.PlayScene(Page(GlobalFilter("btn", "ev_undo") + R"(, { "m_type": "Global", "m_senderId": "btn",
                   "m_eventId": "ev_un", "m_compareEvType": "StartsWith" })") +
              ", " + Buttons());
  t.Start();
  for (int i = 0; i < 3; ++i) TapCanvas(t, kStar);
  TapCanvas(t, kUndo);
  EXPECT_EQ(Shown(t), (std::vector<std::string>{"Sticker2=sprites/star"}));
}

// --- food -------------------------------------------------------------------------------------------

std::string Svg(int w, int h) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + std::to_string(w) + R"(" height=")" +
         std::to_string(h) + R"("><rect width="10" height="10"/></svg>)";
}

TEST(PtdFoodCloneableScene, ClonesPicturesFromFoldersAtHalfTheirSizeAndReportsIt) {
  PlacementApp t;
  t.Content("sprites/food/apple.svg", Svg(120, 80));
  t.Content("sprites/food/pear.svg", Svg(50, 50));
  t.Content("sprites/more/plum.svg", Svg(60, 100));
  t.PlayScene(NodeJson("Plate", {0, 150}, {400, 300},
                       R"({ "type": "Image" }, { "type": "PtdObject" },
                  { "type": "PtdFoodCloneable", "m_reference": )" +
                           At("Plate/Scoop:Image") + R"(, "m_cloneArea": )" + At("Plate/Area") + R"(,
                    "m_spriteFolders": ["sprites/food", "sprites/more"], "m_maxCount": 2,
                    "m_cloneEvs": [ )" +
                           GlobalFilter("btn", "apple") + ", " + GlobalFilter("btn", "plum") + R"( ],
                    "m_undoEvs": [ )" +
                           GlobalFilter("btn", "ev_undo") + R"( ],
                    "m_hasClonedEv": true, "m_clonedEv": )" +
                           Ev("food", "ev_cloned") + R"(, "m_hasUndoneEv": true, "m_undoneEv": )" +
                           Ev("food", "ev_undone") + " }",
                       R"("children": [ )" + NodeJson("Scoop", {0, 0}, {30, 30}, R"({ "type": "Image" })") +
                           ", " +
                           NodeJson("Area", {0, 0}, {400, 300}, "",
                                    R"("children": [ )" +
                                        NodeJson("Crumb", {0, 0}, {5, 5}, R"({ "type": "Image" })") + " ]") +
                           ", " + NodeJson("Rim", {0, 0}, {5, 5}, R"({ "type": "Image" })") + " ]") +
              ", " + Button("Apple", kStar, "btn", "apple") + ", " + Button("Plum", kMoon, "btn", "plum") +
              ", " + Button("Undo", kUndo, "btn", "ev_undo"));
  t.Start();
  auto* cloner = t.Obj("Plate")->GetBehaviour<PtdFoodCloneable>();
  EXPECT_EQ(cloner->PictureCount(), 3u);
  engine::Node* scoop = t.Obj("Plate/Scoop");
  engine::Node* scoop1 = t.Obj("Plate/Area/Scoop1");
  ASSERT_NE(scoop1, nullptr);

  // The duplicate goes first: the apple at half its natural size, drawn above the crumb.
  TapCanvas(t, kStar);
  EXPECT_TRUE(scoop1->activeSelf());
  EXPECT_FALSE(scoop->activeSelf());
  EXPECT_EQ(scoop1->GetBehaviour<engine::Image>()->sprite, "sprites/food/apple");
  EXPECT_EQ(scoop1->rect().RectSize(), (engine::Vec2{60, 40}));
  EXPECT_EQ(scoop1->parent()->children().back().get(), scoop1);
  EXPECT_EQ(t.Count("ev_cloned"), 1u);

  // Then the reference, from the second folder, moved above the plate's other children.
  TapCanvas(t, kMoon);
  EXPECT_TRUE(scoop->activeSelf());
  EXPECT_EQ(scoop->GetBehaviour<engine::Image>()->sprite, "sprites/more/plum");
  EXPECT_EQ(scoop->rect().RectSize(), (engine::Vec2{30, 50}));
  EXPECT_EQ(scoop->parent()->children().back().get(), scoop);
  EXPECT_EQ(t.Count("ev_cloned"), 2u);

  // Nothing left: no clone, no event.
  TapCanvas(t, kStar);
  EXPECT_EQ(t.Count("ev_cloned"), 2u);

  // Each undo that takes a copy back reports it; one with nothing shown does not.
  TapCanvas(t, kUndo);
  EXPECT_FALSE(scoop->activeSelf());
  EXPECT_TRUE(scoop1->activeSelf());
  TapCanvas(t, kUndo);
  TapCanvas(t, kUndo);
  EXPECT_FALSE(scoop1->activeSelf());
  EXPECT_EQ(t.Count("ev_undone"), 2u);
}

}  // namespace
}  // namespace ptdtest
