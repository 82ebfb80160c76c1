// Touch areas: handled pictures smaller than a finger are touched within a box of the minimum size
// around them, without reaching through what is in front of them, and the nearest picture wins where
// the areas meet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/node.h"
#include "engine/physical_screen.h"
#include "engine/pointer_trigger.h"
#include "engine/ui_elements.h"
#include "engine/world.h"

namespace engine {
namespace {

constexpr float kMin = 100.0f;  // minimum touch size of these tests, in pixels (= canvas units)

// A screen of the reference canvas's size: canvas units are pixels, positions from its centre.
class TouchAreaTest : public ::testing::Test {
 protected:
  World world;
  Input input;
  Node* canvas = nullptr;
  std::vector<std::string> clicks;
  std::vector<Connection> connections;

  void SetUp() override {
    world.SetScreenSize({640.0f, 1136.0f});
    canvas = world.CreateRoot("Canvas");
    canvas->AddBehaviour<CanvasScaler>();
    Node* back = canvas->AddChild("Back");  // a picture that catches touches but handles none
    back->rect().anchorMin = {0.0f, 0.0f};
    back->rect().anchorMax = {1.0f, 1.0f};
    back->AddBehaviour<Image>();
  }

  Node* AddImage(const std::string& name, Vec2 pos, Vec2 size, bool handled) {
    Node* n = canvas->AddChild(name);
    n->rect().anchoredPosition = pos;
    n->rect().sizeDelta = size;
    n->AddBehaviour<Image>();
    if (handled) {
      auto* trigger = n->AddBehaviour<PointerTrigger>();
      connections.push_back(trigger->AddListener(
          PointerEventKind::Click, [this, name](const PointerEventData&) { clicks.push_back(name); }));
    }
    return n;
  }
  Vec2 Screen(Vec2 canvasPos) const { return canvas->rect().WorldMatrix().Apply(canvasPos); }
  std::string TouchName(Vec2 canvasPos, float minPixels = kMin) const {
    Node* hit = Input::TouchTest(world, Screen(canvasPos), minPixels);
    return hit ? hit->name() : "";
  }
};

TEST_F(TouchAreaTest, SmallHandledPicturesAreTouchedWithinTheMinimumSize) {
  AddImage("Small", {0, 0}, {40, 40}, true);           // x, y -20..20: touched within -50..50
  AddImage("Flat", {0, 300}, {200, 20}, true);         // only its height is extended: y 250..350
  AddImage("Decoration", {0, -300}, {40, 40}, false);  // no handler: never extended
  AddImage("Left", {-200, -150}, {40, 40}, true);      // x -220..-180, touched within -250..-150
  AddImage("Right", {-110, -150}, {40, 40}, true);     // x -130..-90, touched within -160..-60
  AddImage("Beside", {60, -150}, {40, 40}, true);      // x 40..80, touched within 10..110
  AddImage("Tiny", {130, -150}, {20, 20}, true);       // x 120..140, touched within 80..180
  AddImage("Big", {200, -400}, {200, 200}, true);      // x 100..300, y -500..-300: a play area
  AddImage("Toy", {120, -310}, {40, 40}, true);        // on Big, in front: touched within y -360..-260
  AddImage("Button", {-200, -420}, {150, 150}, true);  // x -275..-125: handled, but no play area
  AddImage("Knob", {-110, -420}, {20, 20}, true);      // beside it, touched within x -160..-60
  struct Case {
    Vec2 at;
    float minPixels;
    const char* expected;
  };
  const Case cases[] = {
      {{0, 0}, kMin, "Small"},        {{45, 0}, kMin, "Small"},       {{45, 45}, kMin, "Small"},
      {{55, 0}, kMin, "Back"},        {{45, 0}, 0.0f, "Back"},        {{0, 345}, kMin, "Flat"},
      {{120, 300}, kMin, "Back"},     {{0, 355}, kMin, "Back"},       {{0, -330}, kMin, "Back"},
      {{-165, -150}, kMin, "Left"},   {{-135, -150}, kMin, "Right"},  {{-158, -150}, kMin, "Left"},
      {{-152, -150}, kMin, "Right"},  {{-155, -150}, kMin, "Right"},  // a tie: the one in front
      {{95, -150}, kMin, "Beside"},   {{105, -150}, kMin, "Tiny"},    {{100, -150}, kMin, "Tiny"},
      {{79, -150}, kMin, "Beside"},   {{125, -150}, kMin, "Tiny"},    {{120, -320}, kMin, "Toy"},
      {{120, -355}, kMin, "Toy"},     {{120, -365}, kMin, "Big"},     {{250, -310}, kMin, "Big"},
      {{-140, -420}, kMin, "Button"}, {{-130, -420}, kMin, "Button"}, {{-115, -420}, kMin, "Knob"},
      {{-150, -420}, kMin, "Button"}, {{-95, -420}, kMin, "Knob"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("at " + std::to_string(c.at.x) + ", " + std::to_string(c.at.y) + " min " +
                 std::to_string(c.minPixels));
    EXPECT_EQ(TouchName(c.at, c.minPixels), c.expected);
  }
}

TEST_F(TouchAreaTest, ExtensionDoesNotReachThroughWhatIsInFront) {
  AddImage("Small", {0, 0}, {40, 40}, true);
  AddImage("Panel", {100, 0}, {100, 300}, false);  // in front, x 50..150, covers the right of the area
  EXPECT_EQ(TouchName({45, 0}), "Small");
  EXPECT_EQ(TouchName({55, 0}), "Panel");
  AddImage("Cover", {0, 0}, {400, 400}, false);  // now over all of it
  EXPECT_EQ(TouchName({0, 0}), "Cover");
  EXPECT_EQ(TouchName({30, 0}), "Cover");
}

TEST_F(TouchAreaTest, PressAndClickUseTheExtendedArea) {
  AddImage("Small", {0, 0}, {40, 40}, true);
  input.SetMinimumTouchSize(kMin);
  for (const Vec2 at : {Vec2{45, 0}, Vec2{0, -45}}) {
    InputFrame down;
    down.pointers.push_back({0, PointerPhase::Down, Screen(at)});
    input.Process(world, down);
    InputFrame up;
    up.pointers.push_back({0, PointerPhase::Up, Screen(at)});
    input.Process(world, up);
  }
  EXPECT_EQ(clicks, (std::vector<std::string>{"Small", "Small"}));
}

TEST(PhysicalScreen, ScreensWithoutADensityAreTheReferencePhone) {
  const float reference = ReferencePhone::kPixelsPerInch / kMillimetresPerInch;
  EXPECT_FLOAT_EQ(PixelsPerMillimetre(ReferencePhone::kPixels, 0.0f), reference);
  // A window half the phone's width spans the same millimetres with half the pixels.
  EXPECT_FLOAT_EQ(PixelsPerMillimetre(ReferencePhone::kPixels * 0.5f, 0.0f), reference * 0.5f);
  EXPECT_FLOAT_EQ(PixelsPerMillimetre({2340.0f, 1080.0f}, 0.0f), reference);  // turned: its short side
  EXPECT_FLOAT_EQ(PixelsPerMillimetre({450.0f, 800.0f}, 254.0f), 10.0f);      // a display that says
}

}  // namespace
}  // namespace engine
