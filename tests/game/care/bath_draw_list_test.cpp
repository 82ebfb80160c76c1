// What the real bath scene draws, read from the frame's draw list (headless, on the reference canvas
// of 640 x 1136, where one canvas unit is one pixel): every touch target is drawn at least
// kMinTarget wide and tall, and nothing that matters is drawn under the home button, nor anything
// over it, both when the scene opens and while the shower runs, the bubbles rise and the foam is
// scrubbed on.
//
// kMinTarget is 90 canvas units: just under the smallest target the bath has now (the sponge, 96
// tall; the soap bottle is 100 wide), about 14 % of the screen's width, close to 1 cm on a 6-inch
// phone held upright, and twice the 44-point minimum usual for grown-ups' fingers.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/node.h"
#include "game/care/care_scene_app.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_object.h"

namespace caretest {
namespace {

using vantrel::pretend::PtdObject;

constexpr float kMinTarget = 90.0f;
constexpr const char* kObjects = "Canvas/Main/Objects/";

// The pretend objects a child can touch (those with gesture handling that are there: a gift object is
// hidden until its gift is earned).
std::vector<PtdObject*> TouchTargets(BathApp& t) {
  std::vector<PtdObject*> out;
  for (PtdObject* obj : t.Controller()->Objects())
    if (obj->Gestures() && obj->node()->ActiveInHierarchy()) out.push_back(obj);
  return out;
}

// Whether the item belongs to something a child should see: a touch target (or a part of one) or a
// text.
bool Matters(const engine::DrawItem& item) {
  if (item.kind == engine::DrawKind::Text) return true;
  const PtdObject* obj = item.node ? item.node->GetBehaviourInParent<PtdObject>() : nullptr;
  return obj && obj->Gestures();
}

void ExpectTargetsDrawnLargeEnough(BathApp& t) {
  const engine::DrawList& list = t.app().drawList();
  for (PtdObject* obj : TouchTargets(t)) {
    SCOPED_TRACE(obj->ObjectId());
    const engine::DrawItem* item = list.FindByNode(obj->node());
    ASSERT_NE(item, nullptr) << "not drawn";
    const engine::Vec2 size = item->DrawnSize();
    EXPECT_GE(size.x, kMinTarget);
    EXPECT_GE(size.y, kMinTarget);
    EXPECT_GT(item->color.a, 0.9f);  // and really seen, not faded out
  }
}

void ExpectNothingUnderOrOverTheHomeButton(BathApp& t) {
  const engine::DrawList& list = t.app().drawList();
  const engine::Node* home = t.N(std::string(kObjects) + "ButtonHome");
  ASSERT_NE(home, nullptr);
  size_t homeIndex = list.size();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].node == home) homeIndex = i;
  ASSERT_LT(homeIndex, list.size()) << "the home button is not drawn";
  const engine::ScreenBox button = list[homeIndex].VisibleBounds();
  for (size_t i = 0; i < list.size(); ++i) {
    const engine::DrawItem& item = list[i];
    if (i == homeIndex || (item.node && item.node->IsDescendantOf(home))) continue;
    if (!item.VisibleBounds().Overlaps(button)) continue;
    SCOPED_TRACE(item.node ? item.node->Path() : std::string("?"));
    EXPECT_LT(i, homeIndex) << "drawn over the home button";
    EXPECT_FALSE(Matters(item)) << "hidden under the home button";
  }
}

TEST(BathDrawList, TouchTargetsAreDrawnLargeEnoughAndTheHomeButtonStaysClear) {
  BathApp t;
  t.Start("bath");
  t.Frames(2);
  // Bear, duck, boat, whale, sponge, bottle, towel, shower, the home button and the five surprises.
  ASSERT_EQ(TouchTargets(t).size(), 14u);
  ExpectTargetsDrawnLargeEnough(t);
  ExpectNothingUnderOrOverTheHomeButton(t);

  // The busiest the bath gets: the shower running, foam scrubbed on, bubbles going up.
  auto send = [&](const char* object, const char* sender, const char* id) {
    t.Controller()->BroadcastEvent(t.N(std::string(kObjects) + object)->GetBehaviour<PtdObject>(),
                                   vantrel::pretend::BaseSenderEv(sender, id));
  };
  send("Shower", "shower", "ev_shower_on");
  for (int i = 0; i < 6; ++i) send("Bear", "bear", "ev_scrub1");
  for (int i = 0; i < 8; ++i) send("SoapBottle", "bottle", "ev_bubble");
  for (int frame = 0; frame < 240; frame += 20) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    t.Frames(20);
    ExpectNothingUnderOrOverTheHomeButton(t);
  }
}

TEST(BathDrawList, TheChecksSeeATargetTooSmallOrUnderTheHomeButton) {
  // The checks above are only worth something if they fail where they should.
  BathApp t;
  t.Start("bath");
  engine::Node* home = t.N(std::string(kObjects) + "ButtonHome");
  engine::Node* duck = t.N(std::string(kObjects) + "Duck");
  duck->rect().SetWorldPosition(home->rect().WorldPosition() + engine::Vec2{20.0f, -20.0f});
  t.N(std::string(kObjects) + "Sponge")->rect().localScale = {1.0f, 0.6f, 1.0f};  // 96 tall becomes 57.6
  t.Frames(1);
  EXPECT_NONFATAL_FAILURE(ExpectNothingUnderOrOverTheHomeButton(t), "hidden under the home button");
  EXPECT_NONFATAL_FAILURE(ExpectTargetsDrawnLargeEnough(t), "kMinTarget");
}

}  // namespace
}  // namespace caretest
