// The shop's components in small scenes: the till (typing, the sum, counting cart and bag), leaving,
// the countdown, the confetti, the wandering shoppers and the aisle's glide. Requests are events routed
// from another object ("Sender"), as scene objects send them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui_elements.h"
#include "game/care/care_scene_app.h"
#include "game/shop/shop_bg_move.h"
#include "game/shop/shop_cash_register_controller.h"
#include "game/shop/shop_confetti.h"
#include "game/shop/shop_confetti_controller.h"
#include "game/shop/shop_move_to_range.h"
#include "game/shop/shop_next_scene_controller.h"
#include "game/shop/shop_timer_end_game.h"

namespace caretest {
namespace {

namespace fs = std::filesystem;

using quenfold::ShopBGMove;
using quenfold::ShopCashRegisterController;
using quenfold::ShopConfetti;
using quenfold::ShopConfettiController;
using quenfold::ShopMoveToRange;
using quenfold::ShopNextSceneController;
using quenfold::ShopTimerEndGame;

constexpr const char* kObjects = "Canvas/Main/Objects/";

// The till's sounds, as short clips in the scratch content (the scene app brings its own clips only).
// Called once the app exists: it clears its scratch content when it is made.
void AddTillSounds() {
  const fs::path audio = ScratchPath("content") / "audio";
  fs::create_directories(audio);
  const fs::path clip = fs::path(QUENFOLD_TEST_DATA_DIR) / "audio" / "tone_0_5s.wav";
  for (const char* name : {"cashier_button", "submit_button"})
    fs::copy_file(clip, audio / (std::string(name) + ".wav"), fs::copy_options::overwrite_existing);
}

// A till with its three texts, counting "ev_in_cart" and "ev_in_bag" from any item.
std::string TillScene() {
  auto text = [](const char* name, float y) {
    return NodeJson(name, {0, y}, {200, 60}, R"({ "type": "Text", "text": "?" })");
  };
  return NodeJson("Till", {0, 0}, {240, 300},
                  R"({ "type": "PtdObject" },
      { "type": "ShopCashRegisterController",
        "m_onCountItemInCartEv": { "m_type": "Global", "m_eventId": "ev_in_cart", "m_senderId": "item" },
        "m_onItemInBag": { "m_type": "Global", "m_eventId": "ev_in_bag", "m_senderId": "item" },
        "m_onSubmitPriceEv": )" +
                      Ev("till", "ev_paid") + R"(, "m_onAllItemDone": )" + Ev("till", "ev_all_bagged") + R"(,
        "m_textInput": "@Canvas/Main/Objects/Till/Input:Text", "m_textTotal": "@Canvas/Main/Objects/Till/Total:Text",
        "m_paymentText": "@Canvas/Main/Objects/Till/Payment:Text" })",
                  R"("children": [ )" + text("Input", 100) + ", " + text("Total", 0) + ", " +
                      text("Payment", -100) + " ]");
}

size_t Plays(CareSceneApp& t, std::string_view clip) {
  size_t n = 0;
  for (const auto& p : t.audio().PlayLog()) n += fs::path(p.clipPath).stem().string() == clip;
  return n;
}

class Till {
 public:
  explicit Till(CareSceneApp& t) : m_t(t) {}
  ShopCashRegisterController& C() {
    return *m_t.Get<ShopCashRegisterController>(std::string(kObjects) + "Till");
  }
  std::string Text(const char* name) {
    return m_t.Get<engine::Text>(std::string(kObjects) + "Till/" + name)->text;
  }

 private:
  CareSceneApp& m_t;
};

TEST(ShopCashRegisterController, TypesAtMostTwoDigitsWithoutALeadingZero) {
  struct Row {
    std::vector<int> digits;
    const char* shown;
  };
  const std::vector<Row> rows = {
      {{}, "0"},         {{0}, "0"},     {{0, 0}, "0"},        {{0, 7}, "7"},
      {{1, 2, 3}, "12"}, {{9, 0}, "90"}, {{5, 0, 0, 4}, "50"}, {{3, -1, 10}, "3"},
  };
  CareSceneApp t;
  AddTillSounds();  // after the app has cleared its scratch content
  t.PlayScene(TillScene());
  t.Start();
  Till till(t);
  for (const Row& row : rows) {
    std::string seq;
    for (int d : row.digits) seq += std::to_string(d) + " ";
    SCOPED_TRACE("typed " + seq);
    const size_t clicksBefore = Plays(t, "cashier_button");
    size_t accepted = 0;
    for (int d : row.digits) {
      const std::string before = till.Text("Input");
      till.C().OnTapNumber(d);
      accepted += till.Text("Input") != before || (d == 0 && before == "0");
      t.Frames(40);  // the click has ended: every tap finds a free player
    }
    EXPECT_EQ(till.Text("Input"), row.shown);
    // Every digit the display took clicks; one past the display's width or outside 0-9 is silent.
    EXPECT_EQ(Plays(t, "cashier_button") - clicksBefore, accepted);
    till.C().OnTapSubmit();  // clears the input for the next row
    EXPECT_EQ(till.Text("Input"), "0");
  }
}

TEST(ShopCashRegisterController, SubmittedAmountsAddUpOnTheTotalAndPaymentTexts) {
  CareSceneApp t;
  AddTillSounds();  // after the app has cleared its scratch content
  t.PlayScene(TillScene());
  t.Start();
  Till till(t);
  // The scene starts with "0" on the input and the total (the authored "?" is replaced).
  EXPECT_EQ(till.Text("Input"), "0");
  EXPECT_EQ(till.Text("Total"), "0");
  struct Step {
    std::vector<int> digits;
    int total;
  };
  // 12 + 5 = 17; submitting "0" adds nothing but still pays; 99 + 17 = 116 is wider than the input.
  const std::vector<Step> steps = {{{1, 2}, 12}, {{5}, 17}, {{}, 17}, {{0}, 17}, {{9, 9}, 116}};
  size_t paid = 0;
  for (const Step& s : steps) {
    for (int d : s.digits) till.C().OnTapNumber(d);
    till.C().OnTapSubmit();
    ++paid;
    EXPECT_EQ(till.C().Total(), s.total);
    EXPECT_EQ(till.Text("Total"), std::to_string(s.total));
    EXPECT_EQ(till.Text("Payment"), std::to_string(s.total));
    EXPECT_EQ(till.Text("Input"), "0");
    EXPECT_EQ(t.Count("ev_paid"), paid);
    t.Frames(40);
    EXPECT_EQ(Plays(t, "submit_button"), paid);
  }
}

TEST(ShopCashRegisterController, EveryItemBaggedSendsAllDoneOnceWhenTheLastGoesIn) {
  CareSceneApp t;
  t.PlayScene(TillScene());
  t.Start();
  for (int i = 0; i < 3; ++i) t.Send("item", "ev_in_cart");
  t.Send("item", "ev_in_bag");
  t.Send("item", "ev_in_bag");
  EXPECT_EQ(t.Count("ev_all_bagged"), 0u);
  t.Send("item", "ev_in_bag");
  EXPECT_EQ(t.Count("ev_all_bagged"), 1u);
  Till till(t);
  EXPECT_EQ(till.C().ItemInCart(), 3);
  EXPECT_EQ(till.C().ItemInBag(), 3);
  // A fourth item into the cart and the bag finishes the bagging again.
  t.Send("item", "ev_in_cart");
  t.Send("item", "ev_in_bag");
  EXPECT_EQ(t.Count("ev_all_bagged"), 2u);
}

// --- leaving ----------------------------------------------------------------------------------------

TEST(ShopNextSceneController, TheShopIsLeftOnlyWhileTheCartHasNeverHadAnItem) {
  CareSceneApp t;
  t.PlayScene(NodeJson("Door", {0, 0}, {100, 100},
                       R"({ "type": "PtdObject" }, { "type": "ShopNextSceneController",
      "m_onDroppedItemEv": )" +
                           GlobalFilter("item", "ev_in_cart") + R"(, "m_onCheckNextSceneEv": )" +
                           GlobalFilter("door", "ev_door") + R"(, "m_onChangeSceneEv": )" +
                           Ev("door", "ev_leave") + R"(, "m_onStaySceneEv": )" + Ev("door", "ev_stay") +
                           " }"));
  t.Start();
  t.Send("door", "ev_door");
  EXPECT_EQ(t.Count("ev_leave"), 1u);
  EXPECT_EQ(t.Count("ev_stay"), 0u);
  t.Send("item", "ev_in_cart");
  t.Send("door", "ev_door");
  t.Send("door", "ev_door");
  EXPECT_EQ(t.Count("ev_leave"), 1u);
  EXPECT_EQ(t.Count("ev_stay"), 2u);
}

// --- countdown --------------------------------------------------------------------------------------

TEST(ShopTimerEndGame, TheCountdownRunsOutOnceRestartsOnEveryStartAndStops) {
  CareSceneApp t;
  t.PlayScene(
      NodeJson("Clock", {0, 0}, {10, 10},
               R"({ "type": "PtdObject" }, { "type": "ShopTimerEndGame",
      "m_timerStartEv": { "m_type": "Global", "m_eventId": "ev_touch", "m_senderId": "child",
                          "countdown": 2, "m_onTimerDoneEv": )" +
                   Ev("clock", "ev_time_up") + R"( },
      "m_timerStopEv": )" +
                   GlobalFilter("child", "ev_stop") +
                   R"(, "m_activateEvs": [ { "m_type": "Global", "m_eventId": "ev_off", "m_senderId": "child",
                          "m_flag": false } ] })"));
  t.Start();
  auto* clock = t.Get<ShopTimerEndGame>(std::string(kObjects) + "Clock");
  EXPECT_FALSE(clock->IsCounting());
  t.Frames(64 * 3);
  EXPECT_EQ(t.Count("ev_time_up"), 0u) << "nothing counts before the start";

  t.Send("child", "ev_touch");
  t.Frames(64);
  t.Send("child", "ev_touch");  // a second touch a second later: two full seconds from now
  t.Frames(64 * 2);
  EXPECT_EQ(t.Count("ev_time_up"), 0u);
  t.Frames(2);
  EXPECT_EQ(t.Count("ev_time_up"), 1u);
  EXPECT_FALSE(clock->IsCounting());
  t.Frames(64 * 3);
  EXPECT_EQ(t.Count("ev_time_up"), 1u) << "it runs out once";

  // Stopped, it never runs out.
  t.Send("child", "ev_touch");
  t.Frames(32);
  t.Send("child", "ev_stop");
  t.Frames(64 * 3);
  EXPECT_EQ(t.Count("ev_time_up"), 1u);

  // Switched off while counting, it still runs out.
  t.Send("child", "ev_touch");
  t.Send("child", "ev_off");
  t.Frames(64 * 2 + 2);
  EXPECT_EQ(t.Count("ev_time_up"), 2u);
}

// --- confetti ---------------------------------------------------------------------------------------

std::string ConfettiScene(int total) {
  return NodeJson("Confetti", {0, 0}, {400, 600},
                  R"({ "type": "PtdObject" }, { "type": "ShopConfettiController",
      "m_template": "@Canvas/Main/Objects/Confetti/Piece", "m_area": "@Canvas/Main/Objects/Confetti",
      "m_total": )" + std::to_string(total) +
                      R"(, "m_onStartConfettiEv": )" + GlobalFilter("till", "ev_all_bagged") +
                      R"(, "m_onStopConfettiEv": )" + GlobalFilter("till", "ev_stop") + " }",
                  R"("children": [ )" +
                      NodeJson("Piece", {0, 0}, {20, 20}, R"({ "type": "Image", "catchesTouches": false })") +
                      " ]");
}

TEST(ShopConfettiController, ConfettiRainsFromAboveTheAreaUntilStoppedAndStartsAgainFromAbove) {
  CareSceneApp t;
  t.PlayScene(ConfettiScene(12));
  t.Start();
  auto* c = t.Get<ShopConfettiController>(std::string(kObjects) + "Confetti");
  ASSERT_EQ(c->Confetti().size(), 12u);
  auto checkAbove = [&c](const char* when) {
    SCOPED_TRACE(when);
    for (const ShopConfetti* piece : c->Confetti()) {
      const engine::RectTransform& r = piece->node()->rect();
      // Above the top (y 300) by [30, 600), within the area's width, upright.
      EXPECT_GE(r.anchoredPosition.y, 330.0f);
      EXPECT_LT(r.anchoredPosition.y, 900.0f);
      EXPECT_LT(std::abs(r.anchoredPosition.x), 200.0f);
      EXPECT_EQ(r.localEulerAngles.z, 0.0f);
      EXPECT_GE(piece->Speed(), 70.0f);
      EXPECT_LT(piece->Speed(), 400.0f);
    }
  };
  for (size_t i = 0; i < c->Confetti().size(); ++i) {
    EXPECT_EQ(c->Confetti()[i]->node()->name(), "confetti" + std::to_string(i));
    EXPECT_FALSE(c->Confetti()[i]->node()->activeSelf());
  }
  checkAbove("at start");

  t.Send("till", "ev_all_bagged");
  EXPECT_TRUE(c->IsAnimated());
  for (const ShopConfetti* piece : c->Confetti()) EXPECT_TRUE(piece->node()->activeSelf());
  std::vector<float> heights;
  for (const ShopConfetti* piece : c->Confetti()) heights.push_back(piece->node()->rect().anchoredPosition.y);
  t.Frames(16);
  for (size_t i = 0; i < heights.size(); ++i) {
    const ShopConfetti* piece = c->Confetti()[i];
    EXPECT_LT(piece->node()->rect().anchoredPosition.y, heights[i]) << "piece " << i << " falls";
    EXPECT_NE(piece->node()->rect().localEulerAngles.z, 0.0f) << "and spins";
  }
  // Long enough for every piece to fall through the area at least once: they keep raining, none is
  // ever left below the area.
  for (int f = 0; f < 64 * 20; ++f) {
    t.Frames(1);
    for (const ShopConfetti* piece : c->Confetti())
      ASSERT_GE(piece->node()->rect().anchoredPosition.y, -300.0f - 30.0f - 400.0f / 64.0f - 0.01f);
  }
  for (const ShopConfetti* piece : c->Confetti()) EXPECT_TRUE(piece->node()->activeSelf());

  t.Send("till", "ev_stop");
  EXPECT_FALSE(c->IsAnimated());
  for (const ShopConfetti* piece : c->Confetti()) EXPECT_FALSE(piece->node()->activeSelf());
  checkAbove("stopped");
  t.Send("till", "ev_all_bagged");
  checkAbove("started again");
}

// --- wandering --------------------------------------------------------------------------------------

TEST(ShopMoveToRange, OnlyTheFirstMatchingFilterWalksTheShopperNearItsTarget) {
  CareSceneApp t;
  auto filter = [](const char* done, float tx, float ty, float rx, float ry) {
    return R"({ "m_type": "Global", "m_eventId": "ev_walk", "m_senderId": "aisle", "m_duration": 1.0,
      "m_target": [)" +
           std::to_string(tx) + ", " + std::to_string(ty) + R"(], "m_range": [)" + std::to_string(rx) + ", " +
           std::to_string(ry) + R"(], "m_onMoveDoneEv": )" + Ev("shopper", done) + " }";
  };
  t.PlayScene(NodeJson("Shopper", {0, 0}, {100, 200},
                       R"({ "type": "PtdObject" }, { "type": "ShopMoveToRange", "m_moveToRangeEvs": [ )" +
                           filter("ev_first_done", 200, -100, 40, 10) + ", " +
                           filter("ev_second_done", -300, 300, 40, 10) + " ] }"));
  t.Start();
  auto* shopper = t.Get<ShopMoveToRange>(std::string(kObjects) + "Shopper");
  engine::RectTransform& r = shopper->node()->rect();
  for (int walk = 0; walk < 20; ++walk) {
    SCOPED_TRACE("walk " + std::to_string(walk));
    const engine::Vec2 from = r.anchoredPosition;
    t.Send("aisle", "ev_walk");
    ASSERT_TRUE(shopper->IsWalking());
    const engine::Vec2 to = shopper->WalkTarget();
    // At least 1 and less than the range away from the first filter's target, on each axis.
    EXPECT_GE(std::abs(to.x - 200.0f), 1.0f);
    EXPECT_LT(std::abs(to.x - 200.0f), 40.0f);
    EXPECT_GE(std::abs(to.y - -100.0f), 1.0f);
    EXPECT_LT(std::abs(to.y - -100.0f), 10.0f);
    t.Frames(32);  // half way, in a straight line
    EXPECT_NEAR(r.anchoredPosition.x, (from.x + to.x) / 2.0f, 0.01f);
    EXPECT_NEAR(r.anchoredPosition.y, (from.y + to.y) / 2.0f, 0.01f);
    EXPECT_EQ(t.Count("ev_first_done"), static_cast<size_t>(walk));
    t.Frames(32);
    EXPECT_EQ(r.anchoredPosition.x, to.x);
    EXPECT_EQ(r.anchoredPosition.y, to.y);
    EXPECT_EQ(t.Count("ev_first_done"), static_cast<size_t>(walk + 1));
    EXPECT_FALSE(shopper->IsWalking());
  }
  EXPECT_EQ(t.Count("ev_second_done"), 0u);
}

// --- the aisle's glide ------------------------------------------------------------------------------

TEST(ShopBGMove, TheStartGlideStopsWhereTheFarEdgesMeetAndSaysSoOnce) {
  CareSceneApp t;
  // A 1600-wide aisle, left edge at the left of a 640-wide view, gliding left at 640 a second.
  const std::string aisle = R"({ "name": "Aisle", "rect": { "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
      "pivot": [0, 0.5], "pos": [0, 0], "size": [1600, 300] }, "behaviours": [ { "type": "PtdObject" },
      { "type": "ShopBGMove", "m_moveOnStart": true, "m_speed": -640, "m_targetRect": "@Canvas/Main/Objects/View" } ] })";
  const std::string view = R"({ "name": "View", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1] },
      "children": [ )" + aisle +
                           " ] }";
  t.PlayScene(view);
  t.Start();
  auto* move = t.Get<ShopBGMove>(std::string(kObjects) + "View/Aisle");
  engine::RectTransform& r = move->node()->rect();
  // 960 to go: one and a half seconds.
  t.Frames(64);
  EXPECT_TRUE(move->IsMoving());
  EXPECT_NEAR(r.anchoredPosition.x, -640.0f - 640.0f / 64.0f, 0.01f);  // the start frame and 64 more
  EXPECT_EQ(t.Count("ev_move_done"), 0u);
  t.Frames(40);
  EXPECT_FALSE(move->IsMoving());
  EXPECT_EQ(r.anchoredPosition.x, -960.0f);
  EXPECT_EQ(move->TargetMove(), -960.0f);
  ASSERT_EQ(t.Count("ev_move_done"), 1u);
  for (const auto& s : t.Spy()->seen)
    if (s.id == "ev_move_done") {
      EXPECT_EQ(s.sender, "Aisle");
    }
  t.Frames(64);
  EXPECT_EQ(r.anchoredPosition.x, -960.0f);
  EXPECT_EQ(t.Count("ev_move_done"), 1u);
}

}  // namespace
}  // namespace caretest
