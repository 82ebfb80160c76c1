// The tween kinds on real engine elements: start values read from the target, To and By steps,
// fade flipping, alpha-group interactivity, angles, numbers, and kinds that their target does not serve.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "foundation/ui_rect_extensions.h"
#include "tween/tween_chainer.h"
#include "tween/tween_color.h"
#include "tween/tween_fade.h"
#include "tween/tween_lerp_data.h"
#include "tween/tween_move.h"
#include "tween/tween_number.h"
#include "tween/tween_rotation.h"
#include "tween/tween_scale.h"
#include "tween/tween_target_factory.h"

namespace vantrel {
namespace {

using engine::Vec2;

// GoogleTest builds a new fixture object for each test, so every test gets its own empty world and
// node names can be reused between tests.
class TweenKindsTest : public ::testing::Test {
 protected:
  engine::Node* MakeNode(const std::string& name) { return m_world.CreateRoot(name); }

  // Updates until the tween reports its end. The limit of 10000 keeps a tween that never ends from
  // hanging the run; nothing is reported in that case, so callers check the end state themselves.
  // On a tween that has already ended it makes one more update.
  template <class Kind>
  void RunToEnd(Kind& tween, float dt = 0.25f) {
    for (int i = 0; i < 10000 && tween.UpdateTween(dt); ++i) {
    }
  }

  engine::World m_world;
};

TEST_F(TweenKindsTest, MoveStartsFromWhereTheRectIs) {
  engine::Node* node = MakeNode("Box");
  node->rect().anchoredPosition = {20, 5};
  // The goal is fixed here but the start is not: it has to be taken from the rect when the tween
  // is played, which the second half of the test checks by moving the rect in between.
  CTweenMove move(node, Vec2(100, 0), 1.0f, Easing::Linear, TargetType::UiRect);
  move.Play();
  const std::vector<Vec2> expected = {{20, 5}, {60, 2.5f}, {100, 0}};
  for (const Vec2& e : expected) {
    EXPECT_TRUE(move.UpdateTween(0.5f));
    EXPECT_EQ(node->rect().anchoredPosition, e);
  }
  EXPECT_FALSE(move.UpdateTween(0.5f));
  // Playing again starts from wherever the rect now is.
  node->rect().anchoredPosition = {100, 50};
  // The goal is still (100, 0), so from (100, 50) the half-way point is (100, 25). A start
  // remembered from the first run would give (60, 2.5) again.
  move.Play();
  move.UpdateTween(0.5f);
  move.UpdateTween(0.5f);
  EXPECT_EQ(node->rect().anchoredPosition, Vec2(100, 25));
}

TEST_F(TweenKindsTest, ByStepsAddUp) {
  engine::Node* node = MakeNode("Box");
  // A By step is an offset from the end of the step before it: (0, 300), then (500, 300), then
  // (500, 200).
  CTweenMove move("tw_move", TargetType::UiRect, node,
                  {MoveData(Vec2(0, 300), 0.5f, TweenType::By, Easing::Linear, 0.0f),
                   MoveData(Vec2(500, 0), 0.5f, TweenType::By, Easing::Linear, 0.0f),
                   MoveData(Vec2(0, -100), 0.5f, TweenType::By, Easing::Linear, 0.0f)});
  move.Play();
  std::vector<Vec2> nodeEnds;
  while (move.UpdateTween(0.25f)) {
    // The size of nodeEnds is the index of the node whose end is still to be recorded. When the
    // carrier's index moves past it, the rect holds that node's end, which is also the next node's
    // start. The last node causes no such change, so its end is checked separately after the loop.
    if (move.Tween().Carrier().CurIdx != static_cast<int>(nodeEnds.size()))
      nodeEnds.push_back(node->rect().anchoredPosition);
  }
  EXPECT_EQ(nodeEnds, (std::vector<Vec2>{{0, 300}, {500, 300}}));
  EXPECT_EQ(node->rect().anchoredPosition, Vec2(500, 200));
}

TEST_F(TweenKindsTest, MixedToAndBySteps) {
  engine::Node* node = MakeNode("Box");
  node->rect().anchoredPosition = {10, 10};
  CTweenMove move("tw", TargetType::UiRect, node,
                  {MoveData(Vec2(100, 0), 0.0f, TweenType::To, Easing::Linear, 0.0f),
                   MoveData(Vec2(5, 5), 0.0f, TweenType::By, Easing::Linear, 0.0f)});
  // The To step ignores the position (10, 10) and ends at (100, 0); the By step adds to that end,
  // giving (105, 5). Adding to the position at the time of playing would give (15, 15).
  move.Play();
  RunToEnd(move);
  EXPECT_EQ(node->rect().anchoredPosition, Vec2(105, 5));
}

TEST_F(TweenKindsTest, ImageTargetMovesItsRectAndColoursItsPicture) {
  engine::Node* node = MakeNode("Picture");
  auto* image = node->AddBehaviour<engine::Image>();
  image->color = {1, 0, 0, 1};
  CTweenMove move(node, Vec2(10, 20), 0.0f, Easing::Linear, TargetType::Image);
  CTweenColor colour(node, engine::Color(0, 0, 1, 0.5f), 1.0f, 0.0f, Easing::Linear, TargetType::Image);
  move.Play();
  colour.Play();
  // The first update only leaves the zero delay; the second reaches the half, where red and blue
  // are both 0.5 and alpha is 1 + 0.5 * (0.5 - 1) = 0.75.
  colour.UpdateTween(0.5f);
  colour.UpdateTween(0.5f);
  EXPECT_EQ(image->color, engine::Color(0.5f, 0, 0.5f, 0.75f));
  RunToEnd(move);
  RunToEnd(colour);
  EXPECT_EQ(node->rect().anchoredPosition, Vec2(10, 20));
  EXPECT_EQ(image->color, engine::Color(0, 0, 1, 0.5f));

  CTweenFade fade(node, 0.0f, 1.0f, 0.0f, Easing::Linear, TargetType::Image);
  fade.Play();
  RunToEnd(fade);
  EXPECT_EQ(image->color, engine::Color(0, 0, 1, 0)) << "a fade keeps r, g and b";
}

// With the flip on, the alpha at which the last step ends decides the start: an end of 1 starts
// from 0, while ends of 0 and 0.5 both start from 1. Earlier steps have no say, as the chain 0, 1
// shows.
TEST_F(TweenKindsTest, FadeFlipOnStartSnapsToTheOppositeEnd) {
  struct Case {
    std::string name;
    std::vector<float> alphas;
    bool flip;
    float expectedStart;
  };
  const std::vector<Case> cases = {
      {"fade in", {1.0f}, true, 0.0f},
      {"fade to half", {0.5f}, true, 1.0f},
      {"the last step decides", {0.0f, 1.0f}, true, 0.0f},
      {"fade out", {0.0f}, true, 1.0f},
      {"no flip", {1.0f}, false, 0.7f},
  };
  for (const Case& c : cases) {
    engine::Node* node = MakeNode(c.name);
    auto* image = node->AddBehaviour<engine::Image>();
    // 0.7 is neither of the two values a flip can write, so a snapped start cannot be mistaken for
    // one that was left alone.
    image->color.a = 0.7f;
    std::vector<FadeData> steps;
    for (float a : c.alphas) steps.emplace_back(a, 1.0f, Easing::Linear, 0.0f);
    CTweenFade fade("tw_fade", TargetType::Image, node, steps, c.flip);
    fade.Play();
    EXPECT_EQ(image->color.a, c.expectedStart) << c.name << ": written at once when played";
    // This update only leaves the zero delay and writes the start of the chain. It would bring
    // back 0.7 if the start had been read before the flip was applied.
    fade.UpdateTween(0.5f);
    EXPECT_EQ(image->color.a, c.expectedStart) << c.name << ": and the chain starts from it";
    RunToEnd(fade);
    EXPECT_EQ(image->color.a, c.alphas.back()) << c.name;
  }
}

TEST_F(TweenKindsTest, AlphaGroupIsInteractiveOnlyWhenOpaque) {
  engine::Node* node = MakeNode("Panel");
  ASSERT_EQ(node->GetBehaviour<engine::AlphaGroup>(), nullptr);
  // Constructing the tween is enough to add the missing alpha group; the check below runs before
  // Play.
  CTweenFade fadeOut(node, 0.0f, 1.0f, 0.0f, Easing::Linear, TargetType::AlphaGroup);
  auto* group = node->GetBehaviour<engine::AlphaGroup>();
  ASSERT_NE(group, nullptr) << "the target adds an alpha group to a node without one";
  fadeOut.Play();
  fadeOut.UpdateTween(0.25f);  // writes the start value 1
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksTouches);
  fadeOut.UpdateTween(0.25f);
  EXPECT_EQ(group->alpha, 0.75f);
  EXPECT_FALSE(group->interactable) << "the first value below 1";
  EXPECT_FALSE(group->blocksTouches);
  RunToEnd(fadeOut);

  // The fade-in works on the group that the fade-out left at alpha 0. Its updates write 0, 0.25,
  // 0.5 and 0.75, none of them interactive, and the fifth reaches 1 and switches both flags back
  // on.
  CTweenFade fadeIn(node, 1.0f, 1.0f, 0.0f, Easing::Linear, TargetType::AlphaGroup);
  fadeIn.Play();
  for (int i = 0; i < 4; ++i) {
    fadeIn.UpdateTween(0.25f);
    EXPECT_FALSE(group->interactable) << "at alpha " << group->alpha;
  }
  fadeIn.UpdateTween(0.25f);
  EXPECT_EQ(group->alpha, 1.0f);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksTouches);
}

// Start angles above 180 are taken as negative ones. 270 counts as -90, so By 90 passes -45 (read
// as 315) and ends at 0. 350 counts as -10, so the way to 0 is ten degrees forwards through 355,
// not 350 degrees back.
TEST_F(TweenKindsTest, RotationWorksInTheHalfTurnAroundZero) {
  struct Case {
    std::string name;
    float startAngle;
    RotationData step;
    float firstNodeStart;  // as written to the rect, read back in [0, 360]
    float mid;
    float end;
  };
  const std::vector<Case> cases = {
      {"By 90 from 270", 270.0f,
       RotationData(90.0f, TweenData(TweenType::By, Easing::Linear, TimeData(1.0f))), 270.0f, 315.0f, 0.0f},
      {"To 0 from 350 turns back", 350.0f, RotationData(0.0f, 1.0f, Easing::Linear, 0.0f), 350.0f, 355.0f,
       0.0f},
      {"To 90 from 30", 30.0f, RotationData(90.0f, 1.0f, Easing::Linear, 0.0f), 30.0f, 60.0f, 90.0f},
  };
  for (const Case& c : cases) {
    engine::Node* node = MakeNode(c.name);
    UiRectExtensions::SetRotation(node->rect(), c.startAngle);
    CTweenRotation rotation(TargetType::UiRect, node, c.step);
    rotation.Play();
    rotation.UpdateTween(0.5f);
    EXPECT_FLOAT_EQ(UiRectExtensions::Rotation(node->rect()), c.firstNodeStart) << c.name;
    rotation.UpdateTween(0.5f);
    EXPECT_FLOAT_EQ(UiRectExtensions::Rotation(node->rect()), c.mid) << c.name;
    RunToEnd(rotation, 0.5f);
    const float end = UiRectExtensions::Rotation(node->rect());
    // 0 and 360 are the same direction, and an angle that rounding leaves just below zero can read
    // back as 360, so both are accepted for an end of 0.
    EXPECT_TRUE(end == c.end || (c.end == 0.0f && end == 360.0f)) << c.name << ": " << end;
  }
}

// A rotation is written as a world angle whatever the parents do between two updates: each write
// gives the local angle UiRectExtensions::SetRotation gives for the same angle under the same parents.
TEST_F(TweenKindsTest, RotationFollowsEveryChangeOfTheParentChain) {
  engine::Node* canvas = MakeNode("Canvas");
  engine::Node* mid = canvas->AddChild("Mid");
  engine::Node* item = mid->AddChild("Item");
  // The twin has the same parents as the item throughout and is turned by the helper instead of
  // the tween, so it supplies the expected local angle.
  engine::Node* twin = mid->AddChild("Twin");
  // A chain deeper than the rotation target remembers.
  engine::Node* deep = canvas;
  for (int i = 0; i < 6; ++i) {
    // After the loop deep is the innermost of six nested nodes. Each is turned by 5 degrees, so
    // every level adds to the world angle and leaving one out would show.
    deep = deep->AddChild("Deep" + std::to_string(i));
    deep->rect().localEulerAngles.z = 5.0f;
  }
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  // The changes build on each other: each one acts on the tree the previous ones left, so their
  // order matters. The entries that change nothing check that an update with the same parents as
  // before still gives the right angle.
  const std::vector<Change> changes = {
      {"nothing", [] {}},
      {"parent turns", [&] { mid->rect().localEulerAngles.z = 30.0f; }},
      {"nothing after a turn", [] {}},
      {"root turns", [&] { canvas->rect().localEulerAngles.z = -50.0f; }},
      {"parent stretches",
       [&] {
         mid->rect().localScale = {2.0f, 0.5f, 1.0f};
       }},
      {"root mirrors", [&] { canvas->rect().localScale.x = -1.0f; }},
      {"parent moves (no turn)",
       [&] {
         mid->rect().anchoredPosition = {40.0f, -10.0f};
       }},
      {"root unmirrors", [&] { canvas->rect().localScale.x = 1.0f; }},
      {"moved under the root",
       [&] {
         // Item and twin are moved together in each of these steps; with different parents their
         // local angles could no longer be compared.
         item->SetParent(canvas);
         twin->SetParent(canvas);
       }},
      {"moved under a deep chain",
       [&] {
         item->SetParent(deep);
         twin->SetParent(deep);
       }},
      {"deep chain turns in its middle",
       [&] { deep->parent()->parent()->rect().localEulerAngles.z = 20.0f; }},
      {"deep chain's root turns", [&] { canvas->rect().localEulerAngles.z = 10.0f; }},
      {"made a root",
       [&] {
         item->SetParent(nullptr);
         twin->SetParent(nullptr);
       }},
      {"back under the parent",
       [&] {
         item->SetParent(mid);
         twin->SetParent(mid);
       }},
  };
  // The 14 changes use 14/32 s of the 1 s duration, so the tween is still running at the last one.
  // Changes added here must keep the total within that second.
  CTweenRotation rotation(TargetType::UiRect, item, RotationData(170.0f, 1.0f, Easing::OutBack, 0.0f));
  rotation.Play();
  ASSERT_TRUE(rotation.UpdateTween(0.0f));  // leaves the delay
  for (const Change& change : changes) {
    change.apply();
    ASSERT_TRUE(rotation.UpdateTween(1.0f / 32.0f)) << change.name;
    // The world angle the tween has just written, taken from its carrier. Giving the same number
    // to the helper leaves the conversion to a local angle as the only thing being compared.
    const float angle = rotation.Tween().Carrier().TargetData[0];
    UiRectExtensions::SetRotation(twin->rect(), angle);
    // Compared for exact equality, so the tween's conversion has to give the very same float as
    // the helper, not just a close one.
    EXPECT_EQ(item->rect().localEulerAngles.z, twin->rect().localEulerAngles.z) << change.name;
  }
}

TEST_F(TweenKindsTest, NumberShowsWholeNumbersFromFromToTo) {
  engine::Node* node = MakeNode("Counter");
  auto* text = node->AddBehaviour<engine::Text>();
  // Text that is not a number: the start comes from NumberData, so the old content must neither be
  // parsed nor matter.
  text->text = "ignored";
  CTweenNumber number(node, NumberData(0.0f, 10.0f, Easing::OutQuad, TimeData(1.0f)));
  number.Play();
  EXPECT_EQ(text->text, "ignored") << "nothing is written before the first update";
  std::vector<int> shown;
  bool running = true;
  // The value is recorded after the update that returns false as well, because that update writes
  // the final 10.
  while (running) {
    running = number.UpdateTween(0.05f);
    int value = -1;
    const auto result = std::from_chars(text->text.data(), text->text.data() + text->text.size(), value);
    // Parsing must also use up the whole text; otherwise "3.5" would pass as 3.
    ASSERT_TRUE(result.ec == std::errc() && result.ptr == text->text.data() + text->text.size())
        << "not a whole number: '" << text->text << "'";
    shown.push_back(value);
  }
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), 0);
  EXPECT_EQ(shown.back(), 10);
  // OutQuad only rises between 0 and 1, so the rounded counts may repeat but not go down.
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

TEST_F(TweenKindsTest, NumberRoundsHalvesAwayFromZero) {
  engine::Node* node = MakeNode("Counter");
  auto* text = node->AddBehaviour<engine::Text>();
  struct Case {
    float value;
    const char* shown;
  };
  // The last digit tells the rounding rules apart: rounding halves to even would show 2 for 2.5,
  // and cutting off would show -2 for -2.5. -0.4 rounds to negative zero, which must be shown
  // without its sign.
  const Case cases[] = {{2.5f, "3"}, {2.4f, "2"}, {-2.5f, "-3"}, {-0.4f, "0"}, {1234567.0f, "1234567"}};
  for (const Case& c : cases) {
    // Start and end are equal and the duration is zero, so the text ends up showing exactly this
    // value.
    CTweenNumber number(node, NumberData(c.value, c.value, Easing::Linear, TimeData(0.0f)));
    number.Play();
    RunToEnd(number);
    EXPECT_EQ(text->text, c.shown) << c.value;
  }
}

// Counts of every size show the digits of the exact whole number, as the fixed form of the rounded
// value prints them: powers of two up to the float range, with odd neighbours and negatives.
TEST_F(TweenKindsTest, NumberShowsCountsOfEverySizeDigitForDigit) {
  engine::Node* node = MakeNode("Counter");
  auto* text = node->AddBehaviour<engine::Text>();
  std::vector<float> values = {std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()};
  // Powers 0 to 127 cover the finite float values from 1 upwards, since the largest float lies
  // just below 2 to the power 128.
  for (int power = 0; power < 128; ++power) {
    const float p = std::ldexp(1.0f, power);
    // The neighbours from nextafter are the closest floats on either side, which is where a change
    // of digit count or number format would go wrong. Adding 0.5 gives a half to round up to 2^22;
    // from 2^23 on the sum rounds back to p.
    for (float v : {p, std::nextafter(p, 0.0f), std::nextafter(p, HUGE_VALF), p + 0.5f}) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  for (float v : values) {
    CTweenNumber number(node, NumberData(v, v, Easing::Linear, TimeData(0.0f)));
    number.Play();
    RunToEnd(number);
    char buffer[400];
    // Converting a float to double is exact, so nothing is lost before rounding. All magnitudes
    // here round to at least 1, so negative zero does not arise and needs no special handling.
    const double whole = std::round(static_cast<double>(v));
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    ASSERT_EQ(text->text, std::string(buffer, result.ptr)) << v;
  }
}

TEST_F(TweenKindsTest, TextColourAndFade) {
  engine::Node* node = MakeNode("Label");
  auto* text = node->AddBehaviour<engine::Text>();
  text->color = {1, 1, 1, 1};
  CTweenColor colour("tw", TargetType::Text, node,
                     {ColorData(engine::Color(0, 0, 0, 1), TweenData(TimeData(0.5f)))});
  colour.Play();
  RunToEnd(colour);
  EXPECT_EQ(text->color, engine::Color(0, 0, 0, 1));
  // The fade takes its start alpha 1 from the colour the previous tween left. The last argument
  // switches the flip off, so no opposite value is written when it is played.
  CTweenFade fade(node, 0.25f, 0.5f, TargetType::Text, false);
  fade.Play();
  RunToEnd(fade);
  EXPECT_EQ(text->color, engine::Color(0, 0, 0, 0.25f));
}

TEST_F(TweenKindsTest, ScaleLeavesZAtZero) {
  engine::Node* node = MakeNode("Box");
  CTweenScale scale(node, Vec2(2, 3), 0.5f, 0.0f, Easing::OutQuad, TargetType::UiRect);
  scale.Play();
  scale.UpdateTween(0.25f);
  // Leaving the delay already writes the start scale, so x and y still show 1 while z has gone
  // from 1 to 0.
  EXPECT_EQ(node->rect().localScale, engine::Vec3(1, 1, 0)) << "the first write already sets z to 0";
  RunToEnd(scale);
  EXPECT_EQ(node->rect().localScale, engine::Vec3(2, 3, 0));
}

TEST_F(TweenKindsTest, FactoryGivesTargetsOnlyForTheKindsTheyServe) {
  engine::Node* node = MakeNode("Everything");
  // The node has all three elements, so a null result means that the target type does not serve
  // the kind, not that an element is missing.
  node->AddBehaviour<engine::Image>();
  node->AddBehaviour<engine::Text>();
  node->AddBehaviour<engine::AlphaGroup>();
  // The carrier argument is there only for its type, which selects the factory to ask.
  auto serves = [&](auto carrier, TargetType type) {
    using T = decltype(carrier);
    return TweenTargetFactory<T>().Create(type, node) != nullptr;
  };
  struct Row {
    TargetType type;
    bool move, rotation, scale, fade, color, number;
  };
  // The value 7 is cast in to stand for a type outside the known ones; the factory has to answer
  // null for it, whatever the kind.
  const Row rows[] = {
      {TargetType::Image, true, true, true, true, true, false},
      {TargetType::AlphaGroup, false, false, false, true, false, false},
      {TargetType::UiRect, true, true, true, false, false, false},
      {TargetType::Text, false, false, false, true, true, true},
      {static_cast<TargetType>(7), false, false, false, false, false, false},
  };
  for (const Row& r : rows) {
    const std::string name = TargetTypeName(r.type);
    EXPECT_EQ(serves(TweenMoveData{}, r.type), r.move) << name;
    EXPECT_EQ(serves(TweenRotationData{}, r.type), r.rotation) << name;
    EXPECT_EQ(serves(TweenScaleData{}, r.type), r.scale) << name;
    EXPECT_EQ(serves(TweenFadeData{}, r.type), r.fade) << name;
    EXPECT_EQ(serves(TweenColorData{}, r.type), r.color) << name;
    EXPECT_EQ(serves(TweenNumberData{}, r.type), r.number) << name;
  }
}

TEST_F(TweenKindsTest, UnservedKindWarnsOnceWhenPlayedAndThenDoesNothing) {
  struct Case {
    std::string name;
    // Builds the tween on a given node and returns it through the common interface, so that
    // different kinds can share one table.
    std::function<std::unique_ptr<ITween>(engine::Node*)> make;
    std::string fragment;
  };
  const std::vector<Case> cases = {
      {"colour on a UI rect",
       [](engine::Node* n) {
         return std::make_unique<CTweenColor>(n, engine::Color(), 1.0f, 0.0f, Easing::Linear,
                                              TargetType::UiRect);
       },
       "a UiRect target does not serve this kind"},
      {"move on an alpha group",
       [](engine::Node* n) {
         return std::make_unique<CTweenMove>(n, Vec2(1, 1), 1.0f, Easing::Linear, TargetType::AlphaGroup);
       },
       "an AlphaGroup target does not serve this kind"},
      {"number on an image",
       [](engine::Node* n) {
         return std::make_unique<CTweenNumber>("tw_n", TargetType::Image, n,
                                               NumberData(0, 1, Easing::Linear, TimeData(1.0f)));
       },
       "an Image target does not serve this kind"},
      {"image target without an image",
       [](engine::Node* n) { return std::make_unique<CTweenFade>(n, 0.0f, 1.0f, TargetType::Image, true); },
       "the node has no Image"},
      {"unknown target type",
       [](engine::Node* n) {
         return std::make_unique<CTweenScale>(n, Vec2(1, 1), 1.0f, 0.0f, Easing::Linear,
                                              static_cast<TargetType>(7));
       },
       "its target type is unknown"},
  };
  for (const Case& c : cases) {
    // The node has no Image, Text or alpha group, which the "image target without an image" case
    // depends on.
    engine::Node* node = MakeNode("Bare");
    node->rect().anchoredPosition = {3, 4};
    std::unique_ptr<ITween> tween = c.make(node);
    // Capturing begins after the tween was built, so the single warning counted is the one Play
    // writes.
    engine::LogCapture log;
    tween->Play();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << c.name;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.fragment)) << c.name;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Bare")) << c.name << ": names the node";
    EXPECT_FALSE(tween->IsPlaying()) << c.name;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(tween->UpdateTween(0.25f)) << c.name;
    // None of these calls may fail or write anything on a tween without a target, and the second
    // Play must stay silent: the warning is given once per tween.
    tween->FastForward();
    tween->Stop();
    tween->Play();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << c.name << ": one warning, not one per play";
    EXPECT_EQ(node->rect().anchoredPosition, Vec2(3, 4)) << c.name;
  }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// Every interpolating update writes exactly start + e * (end - start), e the clamped curve of the
// fraction the lerp timer holds, for kinds whose targets have no direct store and for curves that are
// not computed inline; reading the values in the middle and pausing leave the run unchanged.
TEST_F(TweenKindsTest, EveryKindAndCurveWritesTheNodesValuesOnEveryUpdate) {
  const Easing curves[] = {Easing::Linear, Easing::OutQuad, Easing::OutBack, Easing::OutBounce,
                           Easing::OutExpo};
  for (Easing ease : curves) {
    SCOPED_TRACE(static_cast<int>(ease));
    engine::Node* node = MakeNode("Item");
    auto* image = node->AddBehaviour<engine::Image>();
    image->color = engine::Color(1, 1, 1, 1);
    const TweenData data(ease, TimeData(1.0f));
    // The fade and the colour tween below both animate the same image's alpha from 1 to 0.2, so
    // the order in which they are updated settles who writes last.
    CTweenFade fade("fade", TargetType::Image, node, std::vector<FadeData>{FadeData(0.2f, data)}, false);
    CTweenScale scale("scale", node, Vec2(2, 3), 1.0f, 0.0f, ease, TargetType::UiRect);
    CTweenColor colour("colour", TargetType::Image, node,
                       std::vector<ColorData>{ColorData(engine::Color(0.5f, 0.25f, 0, 0.2f), data)});
    fade.Play();
    scale.Play();
    colour.Play();
    // Repeats the sum the lerp timer forms, with the same float additions in the same order. That
    // is what makes exact comparison possible; frame * dt would round differently.
    float cur = 0.0f;
    const float dt = 1.0f / 60.0f;
    // Of the 59 updates the first leaves the delay and 58 interpolate. 58/60 is still below 1, so
    // no tween may end inside the loop.
    for (int frame = 0; frame < 59; ++frame) {
      ASSERT_TRUE(fade.UpdateTween(dt));
      ASSERT_TRUE(scale.UpdateTween(dt));
      ASSERT_TRUE(colour.UpdateTween(dt));
      if (frame == 0) continue;  // the first update leaves the (zero) delay: nothing interpolates yet
      cur += dt;
      const float e = TweenLerpData::EasedFraction(cur / 1.0f, ease);
      EXPECT_EQ(node->rect().localScale.x, LerpLane(1.0f, 2.0f, e)) << frame;
      EXPECT_EQ(node->rect().localScale.y, LerpLane(1.0f, 3.0f, e)) << frame;
      EXPECT_EQ(node->rect().localScale.z, 0.0f) << frame << ": a scale write puts z back to 0";
      EXPECT_EQ(image->color.r, LerpLane(1.0f, 0.5f, e)) << frame;
      EXPECT_EQ(image->color.g, LerpLane(1.0f, 0.25f, e)) << frame;
      // The colour tween runs after the fade and writes the alpha last.
      EXPECT_EQ(image->color.a, LerpLane(1.0f, 0.2f, e)) << frame;
      // Read from the fade's own carrier, because the image's alpha has since been written by the
      // colour tween.
      if (frame == 20) {
        EXPECT_EQ(fade.Tween().Carrier().TargetData[0], LerpLane(1.0f, 0.2f, e));
        scale.Tween().Pause();
        // This extra update is not added to cur. If the paused tween counted its time, the scale
        // would be one step ahead in the next frame's comparison.
        EXPECT_TRUE(scale.UpdateTween(dt));  // held
        scale.Tween().Resume();
        node->rect().localScale.z = 5.0f;  // moved by someone else: the next write resets it
      }
    }
    RunToEnd(fade);
    RunToEnd(scale);
    RunToEnd(colour);
    EXPECT_EQ(node->rect().localScale.x, 2.0f);
    EXPECT_EQ(image->color.a, 0.2f);
  }
}

}  // namespace
}  // namespace vantrel

namespace vantrel {
namespace {

// Every kind with every curve, each tween in its own chainer as the game updates them: after every
// frame the target holds start + e * (end - start), e the clamped curve of the elapsed fraction
// (formed as the lerp timer forms it), written the way the kind's target writes it; on the frame
// past the end it holds the end values and the chainer has finished.
TEST_F(TweenKindsTest, EveryKindAndCurveThroughAChainerFollowsTheCurve) {
  // The enumerators serve as indices into names, from and to, so their order has to match those
  // arrays.
  enum Kind { Move, Scale, Rotation, Fade, Colour, Number };
  const Kind kinds[] = {Move, Scale, Rotation, Fade, Colour, Number};
  const char* names[] = {"move", "scale", "rotation", "fade", "colour", "number"};
  constexpr float kDuration = 0.5f;
  constexpr float kDt = 1.0f / 60.0f;
  // Start values. Those of the number are passed to its constructor; the others have to agree with
  // what the node shows when the tween is played, which the setup below arranges. Starting the
  // number at -40 makes it pass through zero.
  const TweenLanes from[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {0, 0, 0, 0},
                             {1, 0, 0, 0}, {1, 1, 1, 1}, {-40, 0, 0, 0}};
  const TweenLanes to[] = {{300, -500, 0, 0}, {2, 3, 0, 0},        {170, 0, 0, 0},
                           {0, 0, 0, 0},      {1, 0.5f, 0, 0.25f}, {1000, 0, 0, 0}};
  // What the target shows now, as lanes (a count as its text).
  auto shown = [](Kind kind, engine::Node* node) -> std::pair<TweenLanes, std::string> {
    const engine::RectTransform& rect = node->rect();
    switch (kind) {
      case Move:
        return {{rect.anchoredPosition.x, rect.anchoredPosition.y, 0, 0}, ""};
      case Scale:
        // z is reported as well, so that the zero the scale target writes there is part of the
        // comparison.
        return {{rect.localScale.x, rect.localScale.y, rect.localScale.z, 0}, ""};
      case Rotation:
        // The raw local angle can be compared directly: the node is a root, so local and world
        // angle agree, and the run from 0 to 170 stays clear of the half turn where angles change
        // sign.
        return {{rect.localEulerAngles.z, 0, 0, 0}, ""};
      case Fade: {
        const engine::Color& c = node->GetBehaviour<engine::Image>()->color;
        return {{c.a, 0, 0, 0}, ""};
      }
      case Colour: {
        const engine::Color& c = node->GetBehaviour<engine::Image>()->color;
        return {{c.r, c.g, c.b, c.a}, ""};
      }
      case Number:
        return {{}, node->GetBehaviour<engine::Text>()->text};
    }
    return {};
  };
  auto expected = [&](Kind kind, const TweenLanes& lanes) -> std::pair<TweenLanes, std::string> {
    switch (kind) {
      case Scale:
        return {{lanes[0], lanes[1], 0, 0}, ""};  // z is written as 0
      case Rotation:
      case Fade:
        return {{lanes[0], 0, 0, 0}, ""};
      case Move:
        return {{lanes[0], lanes[1], 0, 0}, ""};
      case Colour:
        return {lanes, ""};
      case Number: {
        char buffer[64];
        // Adding 0.0 turns negative zero into plain zero. Without it a value such as -0.4 would be
        // expected as "-0", while the target shows "0".
        const double whole = std::round(static_cast<double>(lanes[0])) + 0.0;
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
        return {{}, std::string(buffer, end.ptr)};
      }
    }
    return {};
  };
  for (Kind kind : kinds) {
    // The loop counts from 0 to InOutBack, so it covers all curves only while that is the last
    // enumerator and the values have no gaps. A curve added after it would be left out.
    for (int curve = 0; curve <= static_cast<int>(Easing::InOutBack); ++curve) {
      const Easing ease = static_cast<Easing>(curve);
      SCOPED_TRACE(std::string(names[kind]) + " curve " + std::to_string(curve));
      engine::Node* node = MakeNode("Item");
      // The pointer stays null for the kinds that do not draw on an image, and the colour set-up
      // below relies on that.
      auto* image = kind == Fade || kind == Colour ? node->AddBehaviour<engine::Image>() : nullptr;
      if (kind == Number) node->AddBehaviour<engine::Text>();
      node->rect().localScale = {1, 1, 7};  // the scale's first write puts z to 0
      if (image) image->color = engine::Color(1, 1, 1, 1);
      const TweenData data(ease, TimeData(kDuration));
      std::unique_ptr<ITween> tween;
      switch (kind) {
        case Move:
          tween = std::make_unique<CTweenMove>("tw", node, Vec2(to[kind][0], to[kind][1]), kDuration, ease,
                                               TargetType::UiRect);
          break;
        case Scale:
          tween = std::make_unique<CTweenScale>("tw", node, Vec2(to[kind][0], to[kind][1]), kDuration, 0.0f,
                                                ease, TargetType::UiRect);
          break;
        case Rotation:
          tween = std::make_unique<CTweenRotation>("tw", TargetType::UiRect, node,
                                                   RotationData(to[kind][0], data));
          break;
        case Fade:
          tween = std::make_unique<CTweenFade>("tw", TargetType::Image, node,
                                               std::vector<FadeData>{FadeData(to[kind][0], data)}, false);
          break;
        case Colour:
          tween = std::make_unique<CTweenColor>(
              "tw", TargetType::Image, node,
              std::vector<ColorData>{
                  ColorData(engine::Color(to[kind][0], to[kind][1], to[kind][2], to[kind][3]), data)});
          break;
        case Number:
          tween = std::make_unique<CTweenNumber>(
              "tw", TargetType::Text, node,
              NumberData(from[kind][0], to[kind][0], ease, TimeData(kDuration)));
          break;
      }
      CTweenChainer chainer;
      // The chainer is given a plain pointer, and the tween stays owned by the unique_ptr above.
      // That one is declared first and so destroyed last, which keeps the pointer valid for as
      // long as the chainer exists.
      chainer.Add(tween.get());
      // The chainer finds the tween by its id. Every tween here is called "tw", which causes no
      // clash because each gets a chainer of its own.
      ASSERT_TRUE(chainer.PlayExistingTween("tw"));
      ASSERT_TRUE(chainer.Update(kDt));  // leaves the (zero) delay: nothing is written yet
      float cur = 0.0f;
      int frame = 0;
      for (;; ++frame) {
        // Stops a tween that never finishes; about 30 interpolating frames are expected.
        ASSERT_LT(frame, 100);
        const float next = cur + kDt;
        // Worked out before the update with the same sum and division as the lerp timer. Thirty
        // steps of 1/60 s should make exactly 0.5 s, but rounding decides whether the thirtieth
        // lands on the end or past it, so the test computes this instead of assuming it.
        const bool past = !(next / kDuration <= 1.0f);
        const bool running = chainer.Update(kDt);
        if (past) {
          EXPECT_FALSE(running);
          EXPECT_EQ(shown(kind, node), expected(kind, to[kind])) << "end";
          break;
        }
        cur = next;
        ASSERT_TRUE(running) << frame;
        const TweenLanes lanes =
            LerpLanes(from[kind], to[kind], TweenLerpData::EasedFraction(cur / kDuration, ease));
        // ASSERT ends the test at the first frame that differs, since the following frames would
        // mostly repeat the same failure.
        ASSERT_EQ(shown(kind, node), expected(kind, lanes)) << "frame " << frame;
      }
      // frame counts from 0 and is not increased by the break, so it is 29 if the thirtieth step
      // is past the end and 30 if that step lands on it. A smaller number would mean the tween
      // ended early.
      EXPECT_GE(frame, 29);
    }
  }
}

}  // namespace
}  // namespace vantrel
