// The real shop played headless through the pointer dispatch, as a child would: the aisle glides in,
// the child scrolls it back, fills the cart from the shelves, tries the door (the till comes first),
// types two amounts and sees their sum, bags every item (confetti), leaves through the door and finds
// everything where it was on the next visit. Also: the idle countdown, the empty-cart exit, and the
// layout on other screens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/ui_elements.h"
#include "game/shop/shop_bg_move.h"
#include "game/shop/shop_cash_register_controller.h"
#include "game/shop/shop_confetti.h"
#include "game/shop/shop_confetti_controller.h"
#include "game/shop/shop_move_to_range.h"
#include "game/shop/shop_scene_app.h"
#include "game/shop/shop_timer_end_game.h"
#include "pretend/core/ptd_object.h"

namespace shoptest {
namespace {

using quenfold::ShopBGMove;
using quenfold::ShopCashRegisterController;
using quenfold::ShopConfettiController;

constexpr const char* kMusicClip = QUENFOLD_CONTENT_DIR "/audio/shop_music.ogg";

// The aisle's glide at the start of a visit.
void WaitForTheAisle(ShopApp& t) {
  for (int i = 0; i < 60 * 10 && t.Get<ShopBGMove>("Aisle")->IsMoving(); ++i) t.Frames(1);
  ASSERT_FALSE(t.Get<ShopBGMove>("Aisle")->IsMoving());
}

std::string Text(ShopApp& t, const std::string& path) {
  return t.Get<engine::Text>(path)->text;
}

// The till's large keypad, drawn over the scene's objects (a grocery in the cart among them) while it
// is open.
constexpr const char* kPad = "Canvas/Main/TillPad";

engine::Node* PadNode(ShopApp& t, const std::string& part) {
  return t.N(std::string(kPad) + "/" + part);
}
void TapPad(ShopApp& t, const std::string& part) {
  t.Tap(PadNode(t, part)->rect().WorldPosition());
}
std::string PadInput(ShopApp& t) {
  return PadNode(t, "Body/Display/Input")->GetBehaviour<engine::Text>()->text;
}

// Both false when the keypad is not there (the scene was left).
bool TillIsOpen(ShopApp& t) {
  const engine::Node* node = t.N(kPad);
  const auto* pad = node ? node->GetBehaviour<engine::AlphaGroup>() : nullptr;
  return pad && pad->alpha >= 1.0f && pad->interactable && pad->blocksTouches;
}
bool TillIsShut(ShopApp& t) {
  const engine::Node* node = t.N(kPad);
  const auto* pad = node ? node->GetBehaviour<engine::AlphaGroup>() : nullptr;
  return pad && pad->alpha <= 0.0f && !pad->interactable && !pad->blocksTouches;
}

// A tap on the small till in the scene, and the time the keypad takes to open.
void OpenTheTill(ShopApp& t) {
  t.TapObj("Till");
  t.RunInput(30);
  ASSERT_TRUE(TillIsOpen(t));
}

// A grocery taken off its shelf: dragging lifts it out of the aisle, under the scene's object root.
engine::Node* Taken(ShopApp& t, const std::string& name) {
  return t.Obj(name);
}

const std::vector<std::string> kGroceries = {"Apple", "Milk", "Banana", "Cheese", "Bread", "Carrot"};

TEST(ShopScene, AChildFillsTheCartPaysBagsEverythingLeavesAndFindsItAllAgain) {
  ShopApp t;
  t.Start();
  ASSERT_NE(t.Controller(), nullptr);
  t.Frames(2);
  EXPECT_TRUE(t.audio().IsClipPlaying(kMusicClip));

  // --- the aisle glides to its far end, then the child swipes it back towards the entrance.
  WaitForTheAisle(t);
  engine::RectTransform& aisle = t.Obj("Aisle")->rect();
  const float farEnd = aisle.anchoredPosition.x;
  EXPECT_NEAR(farEnd, 640.0f - 1800.0f, 0.5f);
  // The aisle's arrival sets the shoppers wandering, and they go on.
  const engine::Vec2 cat = t.Obj("Aisle/Cat")->rect().anchoredPosition;
  const engine::Vec2 bunny = t.Obj("Aisle/Bunny")->rect().anchoredPosition;
  t.Frames(60 * 9);
  EXPECT_NE(t.Obj("Aisle/Cat")->rect().anchoredPosition.x, cat.x);
  EXPECT_NE(t.Obj("Aisle/Bunny")->rect().anchoredPosition.x, bunny.x);
  EXPECT_TRUE(t.Get<quenfold::ShopMoveToRange>("Aisle/Cat")->IsWalking()) << "on its third walk";
  // On the aisle's empty bottom-left corner (the shoppers let touches through).
  const engine::Vec2 grab{60.0f, t.At("Aisle/Cat").y};
  t.Drag(grab, {grab.x + 500.0f, grab.y}, 30);
  t.RunInput(30);
  EXPECT_GT(aisle.anchoredPosition.x, farEnd + 300.0f) << "the aisle scrolled back";

  // --- three groceries from the shelves into the cart, each with a clunk: those on the screen first,
  // then the aisle is swiped further back for more.
  std::vector<std::string> items;
  const Box cart = BoxOf(*t.Obj("Cart"));
  for (int swipe = 0; swipe < 3 && items.size() < 3; ++swipe) {
    for (const std::string& name : kGroceries) {
      if (items.size() == 3 || !t.Obj("Aisle/" + name)) continue;
      const engine::Vec2 from = t.At("Aisle/" + name);
      if (from.x < 70.0f || from.x > 570.0f) continue;  // not (well) on the screen
      SCOPED_TRACE(name);
      const float slot = static_cast<float>(items.size());
      const engine::Vec2 into{cart.minX + 60.0f + 80.0f * slot, (cart.minY + cart.maxY) / 2.0f};
      t.Drag(from, into, 40);
      t.RunInput(30);
      ASSERT_EQ(t.Obj("Aisle/" + name), nullptr) << "taken off the shelf";
      ASSERT_NE(Taken(t, name), nullptr);
      EXPECT_TRUE(BoxOf(*Taken(t, name)).Overlaps(cart));
      items.push_back(name);
    }
    t.Drag(grab, {grab.x + 300.0f, grab.y}, 30);
    t.RunInput(30);
  }
  ASSERT_EQ(items.size(), 3u);
  auto& till = *t.Get<ShopCashRegisterController>("Till");
  EXPECT_EQ(till.ItemInCart(), 3);
  EXPECT_EQ(t.Plays("shop_cart"), 3u);
  EXPECT_GE(t.Plays("shop_pick"), 3u);
  // A grocery let go beside the cart goes back onto its shelf.
  std::string left;
  for (const std::string& name : kGroceries)
    if (t.Obj("Aisle/" + name) && t.At("Aisle/" + name).x > 70.0f && t.At("Aisle/" + name).x < 570.0f)
      left = name;
  ASSERT_FALSE(left.empty());
  const engine::Vec2 shelf = t.At("Aisle/" + left);
  t.Drag(shelf, {shelf.x, shelf.y - 130.0f}, 20);
  t.RunInput(40);
  ASSERT_NE(t.Obj("Aisle/" + left), nullptr) << left;
  EXPECT_NEAR(t.At("Aisle/" + left).x, shelf.x, 0.5f);
  EXPECT_NEAR(t.At("Aisle/" + left).y, shelf.y, 0.5f);
  EXPECT_EQ(till.ItemInCart(), 3);

  // --- the door: with a full cart the till comes first (the door shakes, the shop stays).
  t.TapObj("Door");
  t.RunInput(20);
  EXPECT_EQ(t.Scene(), "shop");
  EXPECT_EQ(t.Plays("shop_uhuh"), 1u);

  // --- the till opens into its keypad: 1, 2, OK (which shuts it), then opened again 5, OK shows 17;
  // a third digit does not fit the display.
  auto key = [&t](const std::string& k) {
    TapPad(t, "Body/Key" + k);
    t.RunInput(2);
  };
  OpenTheTill(t);
  key("1");
  key("2");
  key("3");
  EXPECT_EQ(PadInput(t), "12");
  key("Ok");
  EXPECT_EQ(PadInput(t), "0");
  EXPECT_EQ(Text(t, "Till/TotalStrip/Total"), "12");
  t.Frames(30);
  OpenTheTill(t);
  key("5");
  key("Ok");
  t.Frames(30);
  EXPECT_EQ(Text(t, "Till/TotalStrip/Total"), "17");
  EXPECT_EQ(Text(t, "Bag/Tag/Paid"), "17");
  EXPECT_EQ(t.Plays("cashier_button"), 3u);
  EXPECT_EQ(t.Plays("submit_button"), 2u);

  // --- every item from the cart into the bag; the last one brings the confetti.
  auto& confetti = *t.Get<ShopConfettiController>("Confetti");
  const Box bag = BoxOf(*t.Obj("Bag"));
  std::vector<engine::Vec2> inBag;
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(items[i]);
    EXPECT_FALSE(confetti.IsAnimated());
    const engine::Vec2 into{bag.minX + 50.0f + 45.0f * static_cast<float>(i), bag.minY + 70.0f};
    t.Drag(Taken(t, items[i])->rect().WorldPosition(), into, 40);
    t.RunInput(30);
    EXPECT_TRUE(BoxOf(*Taken(t, items[i])).Overlaps(bag));
    inBag.push_back(Taken(t, items[i])->rect().anchoredPosition);
  }
  EXPECT_EQ(till.ItemInBag(), 3);
  EXPECT_EQ(t.Plays("shop_bag"), 3u);
  EXPECT_TRUE(confetti.IsAnimated());
  EXPECT_EQ(t.Plays("shop_tada"), 1u);
  size_t shown = 0;
  for (const auto* piece : confetti.Confetti()) shown += piece->node()->activeSelf();
  EXPECT_EQ(shown, confetti.Confetti().size());
  // A bagged item stays in the bag when dragged again.
  t.Drag(Taken(t, items[0])->rect().WorldPosition(), {320.0f, 900.0f}, 20);
  t.RunInput(20);
  EXPECT_EQ(Taken(t, items[0])->rect().anchoredPosition.x, inBag[0].x);

  // --- with everything bagged the door lets the child out, with the shop's bell.
  t.TapObj("Door");
  t.RunInput(3);
  EXPECT_EQ(t.Scene(), "menu");
  EXPECT_EQ(t.Plays("shop_bell"), 1u);
  EXPECT_FALSE(t.audio().IsClipPlaying(kMusicClip));

  // --- back through the menu's shop door: the groceries are in the bag, the rest on the shelves.
  t.Tap(t.N("Canvas/ShopButton")->rect().WorldPosition());
  t.RunInput(1);
  for (int i = 0; i < 120 && t.Scene() != "shop"; ++i) t.Frames(1);
  ASSERT_EQ(t.Scene(), "shop");
  t.Frames(1);
  auto checkKept = [&] {
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(items[i]);
      ASSERT_NE(Taken(t, items[i]), nullptr) << "still off the shelf";
      EXPECT_NEAR(Taken(t, items[i])->rect().anchoredPosition.x, inBag[i].x, 1.0f);
      EXPECT_NEAR(Taken(t, items[i])->rect().anchoredPosition.y, inBag[i].y, 1.0f);
    }
    size_t onShelves = 0;
    for (const std::string& name : kGroceries) onShelves += t.Obj("Aisle/" + name) != nullptr;
    EXPECT_EQ(onShelves, kGroceries.size() - items.size());
  };
  checkKept();
  // No confetti on a new visit.
  EXPECT_FALSE(t.Get<ShopConfettiController>("Confetti")->IsAnimated());
  // And after the game is closed and started again.
  t.Stop();
  t.Start();
  checkKept();
}

TEST(ShopScene, WithNothingInTheCartTheDoorLeadsOut) {
  ShopApp t;
  t.Start();
  t.Frames(3);
  t.TapObj("Door");
  t.RunInput(3);
  EXPECT_EQ(t.Scene(), "menu");
  EXPECT_EQ(t.Plays("shop_uhuh"), 0u);
}

TEST(ShopScene, AVisitLeftAloneEndsAfterItsCountdownAndATouchPutsItOff) {
  ShopApp t;
  t.Start();
  WaitForTheAisle(t);
  auto* clock = t.Get<quenfold::ShopTimerEndGame>("Clock");
  ASSERT_TRUE(clock->IsCounting()) << "the countdown starts once the aisle has arrived";
  EXPECT_NEAR(clock->TimeLeft(), 60.0f, 0.1f);
  // Forty seconds later a grocery goes into the cart: the countdown starts again.
  t.Frames(60 * 40);
  const engine::Vec2 from = t.At("Aisle/Banana");
  const Box cart = BoxOf(*t.Obj("Cart"));
  t.Drag(from, {(cart.minX + cart.maxX) / 2.0f, (cart.minY + cart.maxY) / 2.0f}, 30);
  t.RunInput(1);
  ASSERT_NE(Taken(t, "Banana"), nullptr);
  EXPECT_GT(clock->TimeLeft(), 59.0f);
  // The shoppers keep wandering, but nobody touches the screen for a minute: the visit ends.
  t.Frames(60 * 59);
  EXPECT_EQ(t.Scene(), "shop");
  t.Frames(60 * 2);
  EXPECT_EQ(t.Scene(), "menu");
}

// The small till is one big target that opens a keypad over the scene; each way of shutting it
// (its close control, the back key, OK) leaves the child in the shop with the till showing what it
// showed before, OK having added the amount typed. While the keypad is shut its keys take no touch,
// and while it is open nothing behind it does.
TEST(ShopScene, TheTillOpensIntoAKeypadAndEachWayOfShuttingItKeepsWhatWasTyped) {
  struct Way {
    const char* name;
    void (*shut)(ShopApp&);
    const char* inputAfter;
    const char* totalAfter;
  };
  const Way ways[] = {
      {"close control", [](ShopApp& t) { TapPad(t, "Body/Close"); }, "12", "0"},
      {"back key", [](ShopApp& t) { t.input().Press(t.Next(), engine::Key::Back); }, "12", "0"},
      {"OK", [](ShopApp& t) { TapPad(t, "Body/KeyOk"); }, "0", "12"},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ShopApp t;
    t.Start();
    t.Frames(2);
    ASSERT_TRUE(TillIsShut(t));
    // Shut, a touch where a key will be goes to the scene behind the keypad.
    const engine::Vec2 keyAt = PadNode(t, "Body/Key1")->rect().WorldPosition();
    EXPECT_NE(engine::Input::TouchTest(t.app().world(), keyAt, t.app().input().minimumTouchSize()),
              PadNode(t, "Body/Key1"));

    OpenTheTill(t);
    EXPECT_EQ(t.Plays("paper_open"), 1u);
    // Open, the home button under it is out of reach.
    const engine::Vec2 homeAt = t.At("ButtonHome");
    t.Tap(homeAt);
    t.RunInput(5);
    EXPECT_EQ(t.Scene(), "shop");
    TapPad(t, "Body/Key1");
    t.RunInput(2);
    TapPad(t, "Body/Key2");
    t.RunInput(2);
    ASSERT_EQ(PadInput(t), "12");

    way.shut(t);
    t.RunInput(30);
    ASSERT_EQ(t.Scene(), "shop");
    EXPECT_TRUE(TillIsShut(t));
    EXPECT_EQ(t.Plays("paper_close"), 1u);
    EXPECT_EQ(PadInput(t), way.inputAfter);
    EXPECT_EQ(Text(t, "Till/TotalStrip/Total"), way.totalAfter);
    EXPECT_EQ(Text(t, "Bag/Tag/Paid"), way.totalAfter);

    // Opened again it shows the same amount, and OK adds it to the total.
    OpenTheTill(t);
    EXPECT_EQ(PadInput(t), way.inputAfter);
    TapPad(t, "Body/KeyOk");
    t.RunInput(30);
    EXPECT_TRUE(TillIsShut(t));
    EXPECT_EQ(Text(t, "Till/TotalStrip/Total"), "12");
    // With the keypad shut the back key leads home again.
    t.input().Press(t.Next(), engine::Key::Back);
    t.RunInput(3);
    EXPECT_EQ(t.Scene(), "map");
  }
}

// Shut halfway through opening, or opened again halfway through shutting: the keypad ends as the last
// touch asked, never half open, and the home button only answers once it is shut.
TEST(ShopScene, TheTillKeypadEndsAsTheLastTouchAskedWhenTouchedWhileItMoves) {
  ShopApp t;
  t.Start();
  t.Frames(2);
  t.TapObj("Till");
  t.RunInput(3);
  ASSERT_FALSE(TillIsOpen(t)) << "still opening";
  ASSERT_FALSE(TillIsShut(t));
  t.input().Press(t.Next(), engine::Key::Back);
  t.RunInput(30);
  EXPECT_EQ(t.Scene(), "shop");
  EXPECT_TRUE(TillIsShut(t));

  OpenTheTill(t);
  TapPad(t, "Body/KeyOk");
  t.RunInput(3);
  ASSERT_FALSE(TillIsShut(t)) << "still shutting";
  t.TapObj("Till");
  t.RunInput(30);
  EXPECT_TRUE(TillIsOpen(t));
  EXPECT_EQ(PadNode(t, "Body")->rect().localScale.x, 1.0f);
}

// The layout on a tall phone, a 4:3 tablet and the reference screen: everything a child touches is on
// the screen, at least 50 x 50 canvas units, and the aisle starts where the layout puts it.
TEST(ShopScene, OnEveryScreenEveryTargetIsOnScreenAndBigEnough) {
  struct Screen {
    const char* name;
    engine::Vec2 size;
  };
  for (const Screen& s : {Screen{"reference", {640, 1136}}, Screen{"tall phone", {1080, 2340}},
                          Screen{"4:3 tablet", {1536, 2048}}, Screen{"square", {1200, 1200}}}) {
    SCOPED_TRACE(s.name);
    ShopApp t(s.size);
    t.Start();
    t.Frames(1);
    const float scale = t.N("Canvas")->rect().localScale.x;
    const float canvasWidth = s.size.x / scale;
    // The aisle starts 200 units left of the reference screen's left edge, moved by half of the extra
    // width so that the middle of the layout stays in the middle.
    const float e = std::abs(640.0f - canvasWidth) / 2.0f;
    const Box screen{0, 0, s.size.x, s.size.y};
    // Paths from the canvas.
    auto checkTargets = [&](const std::vector<std::string>& targets) {
      for (const std::string& path : targets) {
        SCOPED_TRACE(path);
        const Box b = BoxOf(*t.N(path));
        EXPECT_TRUE(b.Inside(screen));
        EXPECT_GE(b.Width() / scale, 50.0f);
        EXPECT_GE(b.Height() / scale, 50.0f);
        if (path != std::string(kObjects) + "ButtonHome") {
          EXPECT_FALSE(b.Overlaps(BoxOf(*t.Obj("ButtonHome"))));
        }
      }
    };
    std::vector<std::string> targets;
    for (const char* name : {"ButtonHome", "Door", "Till", "Cart", "Bag"})
      targets.push_back(std::string(kObjects) + name);
    checkTargets(targets);
    for (const std::string& item : kGroceries) {
      const Box b = BoxOf(*t.Obj("Aisle/" + item));
      EXPECT_GE(b.Width() / scale, 50.0f) << item;
      EXPECT_GE(b.Height() / scale, 50.0f) << item;
    }
    // Where the layout put it, less the glide's first step (320 / 60 units); never with a gap at the
    // screen's left edge, where the scroll limit holds it.
    EXPECT_NEAR(t.Obj("Aisle")->rect().anchoredPosition.x, std::min(e - 200.0f, 0.0f) - 320.0f / 60.0f,
                320.0f / 60.0f + 0.5f);
    EXPECT_LE(BoxOf(*t.Obj("Aisle")).minX, 0.5f);
    // The glide ends with the aisle's far edge on the screen's right edge.
    WaitForTheAisle(t);
    EXPECT_NEAR(BoxOf(*t.Obj("Aisle")).maxX, s.size.x, 1.0f);
    // The till's keypad, opened, with its close control.
    OpenTheTill(t);
    std::vector<std::string> padTargets = {std::string(kPad) + "/Body/Close",
                                           std::string(kPad) + "/Body/KeyOk"};
    for (int d = 0; d <= 9; ++d) padTargets.push_back(std::string(kPad) + "/Body/Key" + std::to_string(d));
    checkTargets(padTargets);
  }
}

}  // namespace
}  // namespace shoptest

namespace shoptest {
namespace {

// A grocery left in the cart at the end of a visit is still there on the next, and goes into the bag.
TEST(ShopScene, AGroceryLeftInTheCartCanBeBaggedOnTheNextVisit) {
  ShopApp t;
  t.Start();
  WaitForTheAisle(t);
  const Box cart = BoxOf(*t.Obj("Cart"));
  t.Drag(t.At("Aisle/Banana"), {(cart.minX + cart.maxX) / 2.0f, (cart.minY + cart.maxY) / 2.0f}, 30);
  t.RunInput(30);
  ASSERT_NE(Taken(t, "Banana"), nullptr);
  const engine::Vec2 inCart = Taken(t, "Banana")->rect().anchoredPosition;
  // The home button leads into the house (the scene map).
  t.TapObj("ButtonHome");
  t.RunInput(3);
  ASSERT_EQ(t.Scene(), "map");
  t.Stop();

  t.Start();
  ASSERT_NE(Taken(t, "Banana"), nullptr);
  EXPECT_NEAR(Taken(t, "Banana")->rect().anchoredPosition.x, inCart.x, 1.0f);
  EXPECT_NEAR(Taken(t, "Banana")->rect().anchoredPosition.y, inCart.y, 1.0f);
  const Box bag = BoxOf(*t.Obj("Bag"));
  t.Drag(Taken(t, "Banana")->rect().WorldPosition(), {(bag.minX + bag.maxX) / 2.0f, bag.minY + 70.0f}, 30);
  t.RunInput(30);
  ASSERT_NE(Taken(t, "Banana"), nullptr);
  EXPECT_TRUE(BoxOf(*Taken(t, "Banana")).Overlaps(bag));
  EXPECT_EQ(t.Plays("shop_bag"), 1u);
}

}  // namespace
}  // namespace shoptest
