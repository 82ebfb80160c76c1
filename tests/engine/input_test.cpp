/*
 * Drives Input with hand-made frames and checks which node is hit, which handlers hear which
 * pointer events and in what order, and how keys are reported. A test builds a small canvas,
 * attaches listeners that append to a shared event list, then sends samples through Frame, which
 * converts canvas positions to screen pixels and calls Input::Process once. The resulting names,
 * such as "A.Down", are compared as a sequence, so order matters as much as presence. Later tests
 * destroy or reparent nodes from inside handlers, and run calls stored as data on buttons and
 * triggers. Receivers are fixed at press time, and most expectations follow from that.
 */
#include "engine/input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/pointer_trigger.h"
#include "engine/ui_elements.h"
#include "engine/world.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Finds the name through the enum's reflected entries, so no second table of names has to be kept
// in step here. A kind without an entry comes out as "?".
std::string KindName(PointerEventKind kind) {
  for (const EnumEntry& e : EnumEntriesOf(kind))
    if (e.value == static_cast<int>(kind)) return std::string(e.name);
  return "?";
}

// One delivered event. The data is held by value, so a test can inspect positions and deltas after
// the handler has returned and even after the node is gone.
struct Event {
  std::string who;
  PointerEventKind kind;
  PointerEventData data;
};

// These four helpers store the position exactly as given. Passed through Frame it counts as canvas
// units; a test that fills an InputFrame itself must give screen pixels instead.
PointerSample Down(int id, Vec2 p) {
  return {id, PointerPhase::Down, p};
}
PointerSample Move(int id, Vec2 p) {
  return {id, PointerPhase::Move, p};
}
PointerSample Up(int id, Vec2 p) {
  return {id, PointerPhase::Up, p};
}
PointerSample Cancel(int id, Vec2 p) {
  return {id, PointerPhase::Cancel, p};
}

// A portrait screen the size of the reference canvas unless a test changes it, so canvas units are
// pixels; positions are given in canvas units from the centre of the screen.
class InputTest : public ::testing::Test {
 protected:
  // Members are destroyed from the bottom up, so connections go first and the world last. Keep the
  // world above the input, which watches it for destroyed nodes.
  World world;
  Input input;
  Node* canvas = nullptr;
  std::vector<Event> events;
  std::vector<Connection> connections;  // the listeners the test added

  void SetUp() override {
    world.SetScreenSize({640.0f, 1136.0f});
    canvas = world.CreateRoot("Canvas");
    canvas->AddBehaviour<CanvasScaler>();
  }

  Node* AddNode(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node* n = parent->AddChild(name);
    n->rect().anchoredPosition = pos;
    n->rect().sizeDelta = size;
    return n;
  }
  Node* AddImage(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node* n = AddNode(parent, name, pos, size);
    n->AddBehaviour<Image>();
    return n;
  }
  // An image stretched over the whole canvas, lying behind whatever is added later. It has no
  // handler, so hitting it shows that a touch got past the nodes in front without anybody hearing
  // it.
  Node* AddBackground() {
    Node* back = canvas->AddChild("Back");
    back->rect().anchorMin = {0.0f, 0.0f};
    back->rect().anchorMax = {1.0f, 1.0f};
    back->AddBehaviour<Image>();
    return back;
  }

  // Records every event of `kinds` that reaches `n`'s pointer trigger.
  PointerTrigger* Listen(Node* n, std::initializer_list<PointerEventKind> kinds) {
    // Reuses a trigger already on the node, so calling this twice adds listeners to one trigger
    // and does not create a second.
    auto* trigger = n->GetBehaviour<PointerTrigger>();
    if (!trigger) trigger = n->AddBehaviour<PointerTrigger>();
    // The name is copied into the listeners, so recording an event does not need to read it from a
    // node that may be about to go away.
    const std::string who = n->name();
    for (PointerEventKind k : kinds)
      connections.push_back(trigger->AddListener(k, [this, who, k](const PointerEventData& d) {
        events.push_back({who, k, d});
      }));
    // Returned so a test can disable the trigger or add further listeners. Those added later run
    // after the recording ones, which is why an event is still recorded when a test's own listener
    // destroys the node.
    return trigger;
  }
  PointerTrigger* ListenAll(Node* n) {
    return Listen(n, {PointerEventKind::Click, PointerEventKind::Down, PointerEventKind::Up,
                      PointerEventKind::BeginDrag, PointerEventKind::Drag, PointerEventKind::EndDrag});
  }

  // Goes through the canvas's current matrix: at 640 x 1136 the centre {0, 0} becomes (320, 568).
  // The canvas must still exist, so this cannot be used after the scene roots are destroyed.
  Vec2 Screen(Vec2 canvasPos) const { return canvas->rect().WorldMatrix().Apply(canvasPos); }
  PointerSample At(PointerSample s) const {
    s.screenPos = Screen(s.screenPos);
    return s;
  }
  // One call is one frame, and its samples are handled in the order given. Putting Down and Up in
  // one call therefore tests a whole tap within a single frame.
  void Frame(std::initializer_list<PointerSample> canvasSamples) {
    InputFrame f;
    for (const PointerSample& s : canvasSamples) f.pointers.push_back(At(s));
    input.Process(world, f);
  }
  // An empty name means nothing was hit at all, which differs from "Back", where only the
  // background was.
  std::string HitName(Vec2 canvasPos) const {
    Node* hit = Input::HitTest(world, Screen(canvasPos));
    return hit ? hit->name() : "";
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Event& e : events) out.push_back(e.who + "." + KindName(e.kind));
    return out;
  }
};

// --- hit testing -----------------------------------------------------------------------------

TEST_F(InputTest, HitTestFindsTheFrontMostCatchingGraphic) {
  // A covers x -100..100, its child A1 x -75..-25, and B x -50..150. At x = -70 only A and A1
  // overlap, so the child wins; at x = -40 all three do, and B, the later sibling, wins.
  AddBackground();
  Node* a = AddImage(canvas, "A", {0, 0}, {200, 200});
  AddImage(a, "A1", {-50, 0}, {50, 50});
  AddImage(canvas, "B", {50, 0}, {200, 200});
  AddImage(canvas, "Ghost", {0, 0}, {600, 600})->GetBehaviour<Image>()->catchesTouches = false;
  AddImage(canvas, "Hidden", {0, 0}, {600, 600})->SetActive(false);
  AddImage(canvas, "Off", {0, 0}, {600, 600})->GetBehaviour<Image>()->SetEnabled(false);
  AddNode(canvas, "Label", {0, 300}, {200, 50})->AddBehaviour<Text>();  // texts do not catch by default
  AddNode(canvas, "Caption", {0, -300}, {200, 50})->AddBehaviour<Text>()->catchesTouches = true;
  // Unturned, the spinner would cover x 100..300 and y 390..410. The turn swaps its long side to
  // the vertical, so {200, 480} hits it and {280, 400} no longer does.
  AddImage(canvas, "Spinner", {200, 400}, {200, 20})->rect().localEulerAngles.z =
      90.0f;  // x 190..210, y 300..500
  Node* hiddenParent = AddNode(canvas, "HiddenParent", {0, 0}, {600, 600});
  hiddenParent->SetActive(false);
  AddImage(hiddenParent, "UnderHidden", {0, 0}, {600, 600});

  struct Case {
    Vec2 at;
    const char* expected;
  };
  const Case cases[] = {
      {{-70, 0}, "A1"},  // a child is in front of its parent
      {{-40, 0}, "B"},   // a later sibling is in front of an earlier one and its children
      {{-90, 90}, "A"},       {{120, 0}, "B"},
      {{0, 300}, "Back"},  // the non-catching, inactive and disabled graphics let it through
      {{0, -300}, "Caption"}, {{200, 480}, "Spinner"},
      {{280, 400}, "Back"},  // inside the unturned spinner, outside the turned one
      {{400, 0}, ""},        // off the screen, so off the background
  };
  // The position goes into the failure message, since the loop runs all cases through the same
  // line.
  for (const Case& c : cases) EXPECT_EQ(HitName(c.at), c.expected) << c.at.x << ", " << c.at.y;
}

TEST_F(InputTest, HitTestClipsToEveryMask) {
  AddBackground();
  Node* window = AddNode(canvas, "Window", {0, 0}, {100, 100});
  auto* mask = window->AddBehaviour<RectMask>();
  Node* inner = AddNode(window, "Inner", {40, 0}, {100, 100});
  inner->AddBehaviour<RectMask>();  // overlaps the window from x 40 - 50 = -10 to 90 (window: -50..50)
  // Covers x -160..240 and y -200..200, so each point probed below lies inside the image and only
  // the two masks decide whether it is hit.
  AddImage(inner, "Big", {0, 0}, {400, 400});

  EXPECT_EQ(HitName({20, 20}), "Big");
  EXPECT_EQ(HitName({-30, 0}), "Back");  // inside the window, outside the inner mask
  EXPECT_EQ(HitName({70, 0}), "Back");   // inside the inner mask, outside the window
  EXPECT_EQ(HitName({0, 150}), "Back");  // inside the image only
  // With the window's mask off only the inner one, x -10..90, still clips, so x = 70 now reaches
  // the image.
  mask->SetEnabled(false);
  EXPECT_EQ(HitName({70, 0}), "Big");
}

TEST_F(InputTest, HitTestSkipsGraphicsUnderANonBlockingGroup) {
  AddBackground();
  // The group's own rect is just 10 x 10, yet it governs pictures reaching far beyond it: what
  // counts is the tree below the node and not its area.
  Node* group = AddNode(canvas, "Group", {0, 0}, {10, 10});
  auto* alpha = group->AddBehaviour<AlphaGroup>();
  Node* pic = AddImage(group, "Pic", {0, 0}, {200, 200});
  AddImage(pic, "Deep", {50, 0}, {20, 20});

  EXPECT_EQ(HitName({0, 0}), "Pic");
  alpha->blocksTouches = false;
  EXPECT_EQ(HitName({0, 0}), "Back");
  EXPECT_EQ(HitName({50, 0}), "Back");  // the group's effect reaches the whole subtree
  // blocksTouches is still false here, but a disabled group has no effect, so the front-most
  // picture is found again.
  alpha->SetEnabled(false);
  EXPECT_EQ(HitName({50, 0}), "Deep");
}

TEST_F(InputTest, HitTestUsesScreenPixelsOnAScaledCanvas) {
  world.SetScreenSize({1280.0f, 2272.0f});
  // The screen size changed after SetUp, so the scaler is applied by hand before its scale is
  // read: 1280 / 640 = 2.
  canvas->GetBehaviour<CanvasScaler>()->Apply();
  ASSERT_NEAR(canvas->rect().localScale.x, 2.0f, 1e-5f);
  AddImage(canvas, "Dot", {100, 0}, {50, 50});
  // Centre (640, 1136) + 2 x (100, 0); the rect is 100 pixels wide.
  EXPECT_EQ(Input::HitTest(world, {840, 1136})->name(), "Dot");
  // The dot covers x 790..890 and y 1086..1186, so this point lies one pixel inside two of its
  // edges. The next, at x = 892, is two pixels past the right edge, and with no background there
  // it hits nothing.
  EXPECT_EQ(Input::HitTest(world, {889, 1185})->name(), "Dot");
  EXPECT_EQ(Input::HitTest(world, {892, 1136}), nullptr);
}

// --- routing ---------------------------------------------------------------------------------

TEST_F(InputTest, EachKindGoesToTheNearestHandlerOfThatKind) {
  // The badge hears only clicks and the card everything but clicks. A press on the badge must
  // therefore split: Down and Up climb past the badge's trigger to the card, while Click stays on
  // the badge.
  Node* card = AddImage(canvas, "Card", {0, 0}, {300, 300});
  Listen(card, {PointerEventKind::Down, PointerEventKind::Up, PointerEventKind::BeginDrag,
                PointerEventKind::Drag, PointerEventKind::EndDrag});
  Node* badge = AddImage(card, "Badge", {0, 0}, {100, 100});
  Listen(badge, {PointerEventKind::Click});

  Frame({Down(0, {10, 10})});
  Frame({Up(0, {10, 10})});
  EXPECT_THAT(Names(), ElementsAre("Card.Down", "Card.Up", "Badge.Click"));

  events.clear();
  Frame({Down(0, {120, 120})});  // on the card, off the badge: nobody handles the click
  Frame({Up(0, {120, 120})});
  EXPECT_THAT(Names(), ElementsAre("Card.Down", "Card.Up"));
}

TEST_F(InputTest, NonInteractableGroupSilencesTheHandlersBelowIt) {
  AddBackground();
  // The canvas sits above the panel's group, so it shows whether a click was swallowed below or
  // passed on upwards.
  Listen(canvas, {PointerEventKind::Click});
  Node* panel = AddNode(canvas, "Panel", {0, 0}, {400, 400});
  auto* group = panel->AddBehaviour<AlphaGroup>();
  group->interactable = false;
  Node* ok = AddImage(panel, "Ok", {0, 0}, {100, 100});
  auto* button = ok->AddBehaviour<Button>();
  int clicks = 0;
  connections.push_back(button->clickListeners.Connect([&clicks](const PointerEventData&) { ++clicks; }));
  AddImage(panel, "Plain", {0, 150}, {100, 50});  // no handler of its own

  // The receiver is chosen first and only then checked against the group. A silenced button
  // therefore still uses up its click, and the canvas does not get it instead.
  Frame({Down(0, {0, 0})});
  Frame({Up(0, {0, 0})});
  EXPECT_EQ(clicks, 0);
  EXPECT_THAT(Names(), IsEmpty());  // the silenced button still takes the click from the canvas

  Frame({Down(0, {0, 150})});  // the nearest handler is the canvas, above the group
  Frame({Up(0, {0, 150})});
  EXPECT_THAT(Names(), ElementsAre("Canvas.Click"));

  group->interactable = true;
  Frame({Down(0, {0, 0})});
  Frame({Up(0, {0, 0})});
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, NonInteractableButtonTakesTheClickWithoutActing) {
  // Catches any click that leaks past the button. None may, because a button that is not
  // interactable still counts as the nearest click handler.
  Listen(canvas, {PointerEventKind::Click});
  Node* ok = AddImage(canvas, "Ok", {0, 0}, {100, 100});
  auto* button = ok->AddBehaviour<Button>();
  int clicks = 0;
  connections.push_back(button->clickListeners.Connect([&clicks](const PointerEventData&) { ++clicks; }));
  button->interactable = false;
  Frame({Down(0, {0, 0})});
  Frame({Up(0, {0, 0})});
  EXPECT_EQ(clicks, 0);
  EXPECT_THAT(Names(), IsEmpty());
  button->interactable = true;
  // Press and release within one frame must still make a click, with no frame needed in between.
  Frame({Down(0, {0, 0}), Up(0, {0, 0})});
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, DisabledHandlerIsSkippedForTheNextOneUp) {
  Node* outer = AddImage(canvas, "Outer", {0, 0}, {300, 300});
  Listen(outer, {PointerEventKind::Click});
  Node* inner = AddImage(outer, "Inner", {0, 0}, {100, 100});
  // Disabling works differently from interactable = false: a disabled trigger is not considered as
  // a handler, so the search goes on to the parent.
  Listen(inner, {PointerEventKind::Click})->SetEnabled(false);
  Frame({Down(0, {0, 0}), Up(0, {0, 0})});
  EXPECT_THAT(Names(), ElementsAre("Outer.Click"));
}

// --- drag and click --------------------------------------------------------------------------

TEST_F(InputTest, DragBeginsOnlyBeyondTheThreshold) {
  ListenAll(AddImage(canvas, "A", {0, 0}, {300, 300}));
  const Vec2 p{0, 0};
  Frame({Down(3, p)});
  // The distance is sqrt(36 + 64) = 10. At {6, 8.5} it is about 10.4, which is the first sample
  // beyond the threshold.
  Frame({Move(3, p + Vec2{6, 8})});  // exactly the threshold away: still a press
  EXPECT_THAT(Names(), ElementsAre("A.Down"));
  Frame({Move(3, p + Vec2{6, 8.5f})});
  // Two moves in one frame give two Drag events; samples are not merged. The move that starts the
  // drag gives BeginDrag alone, without a Drag of its own.
  Frame({Move(3, p + Vec2{20, 8.5f}), Move(3, p + Vec2{20, 0})});
  Frame({Up(3, p + Vec2{20, 0})});
  EXPECT_THAT(Names(),
              ElementsAre("A.Down", "A.BeginDrag", "A.Drag", "A.Drag", "A.Up", "A.Click", "A.EndDrag"));

  // Deltas are the movement since the previous sample, in pixels; positions are screen pixels.
  const Event& begin = events[1];
  EXPECT_EQ(begin.data.pointerId, 3);
  EXPECT_NEAR(begin.data.delta.x, 0.0f, 1e-4f);
  EXPECT_NEAR(begin.data.delta.y, 0.5f, 1e-4f);
  EXPECT_NEAR(begin.data.position.x, Screen({6, 8.5f}).x, 1e-4f);
  EXPECT_NEAR(begin.data.pressPosition.y, Screen(p).y, 1e-4f);
  // From x 6 to 20 is 14; the next sample goes from y 8.5 back to 0.
  EXPECT_NEAR(events[2].data.delta.x, 14.0f, 1e-4f);
  EXPECT_NEAR(events[3].data.delta.y, -8.5f, 1e-4f);
  EXPECT_TRUE(events[5].data.dragging);  // the click knows it ends a drag
  EXPECT_EQ(input.ActivePointers(), 0u);
}

TEST_F(InputTest, ThresholdConstantDecidesTheFirstDrag) {
  ListenAll(AddImage(canvas, "A", {0, 0}, {300, 300}));
  Frame({Down(0, {0, 0}), Move(0, {kDragThresholdPixels, 0})});
  EXPECT_THAT(Names(), ElementsAre("A.Down"));
  // Just 0.01 further than the sample before, yet the drag starts: the distance is measured from
  // the press point, so slow movement adds up. The earlier sample at the exact threshold shows
  // that the comparison is strict.
  Frame({Move(0, {kDragThresholdPixels + 0.01f, 0})});
  EXPECT_THAT(Names(), ElementsAre("A.Down", "A.BeginDrag"));
}

TEST_F(InputTest, ReleaseAwayFromTheLastSampleMovesThereFirst) {
  ListenAll(AddImage(canvas, "A", {0, 0}, {300, 300}));
  // The release lies 40 pixels from the press with no move in between. It is treated as a move
  // first, which starts the drag with a delta of 40, and then as the release.
  Frame({Down(0, {0, 0}), Up(0, {40, 0})});
  EXPECT_THAT(Names(), ElementsAre("A.Down", "A.BeginDrag", "A.Up", "A.Click", "A.EndDrag"));
  EXPECT_NEAR(events[1].data.delta.x, 40.0f, 1e-4f);
}

TEST_F(InputTest, PressDragAndClickStayWithTheNodesChosenAtPress) {
  AddBackground();
  ListenAll(AddImage(canvas, "A", {-150, 0}, {200, 200}));
  ListenAll(AddImage(canvas, "B", {150, 0}, {200, 200}));

  // Dragged from A onto B and released there: everything goes to A, and no click.
  Frame({Down(0, {-150, 0})});
  // A covers x -250..-50 and B 50..250. The first move, 150 pixels, starts the drag over the gap;
  // the second ends over B and still reports to A.
  Frame({Move(0, {0, 0}), Move(0, {150, 0})});
  Frame({Up(0, {150, 0})});
  EXPECT_THAT(Names(), ElementsAre("A.Down", "A.BeginDrag", "A.Drag", "A.Up", "A.EndDrag"));

  // Dragged away and back: released over the pressed node, the click is delivered.
  events.clear();
  // Passing over B on the way does not matter. The click depends on what lies under the release
  // point, and at x = -140 that is A again.
  Frame({Down(0, {-150, 0}), Move(0, {150, 0}), Move(0, {-140, 0}), Up(0, {-140, 0})});
  EXPECT_THAT(Names(), ElementsAre("A.Down", "A.BeginDrag", "A.Drag", "A.Up", "A.Click", "A.EndDrag"));

  // Pressed on the background (no handler), released on A: A hears nothing.
  events.clear();
  Frame({Down(0, {0, 300}), Move(0, {-150, 0}), Up(0, {-150, 0})});
  EXPECT_THAT(Names(), IsEmpty());
}

TEST_F(InputTest, TwoFingersOnTwoObjectsAreIndependent) {
  Node* a = AddImage(canvas, "A", {-150, 0}, {200, 200});
  Node* b = AddImage(canvas, "B", {150, 0}, {200, 200});
  ListenAll(a);
  ListenAll(b);

  Frame({Down(1, {-150, 0}), Down(2, {150, 0})});
  Frame({Move(1, {-135, 0}), Move(2, {150, -20})});
  // The fingers come in the opposite order from the frame before, so a dispatcher that matched
  // samples by position in the list instead of by pointer id would mix up the deltas.
  Frame({Move(2, {150, -25}), Move(1, {-130, 5})});
  // Finger 1 is released where it last was, so no extra Drag precedes A.Up. Finger 2 stays active,
  // leaving one pointer.
  Frame({Up(1, {-130, 5}), Move(2, {100, -25})});
  EXPECT_EQ(input.ActivePointers(), 1u);
  // The last sample was at x = 100, so the release first gives B a Drag of -200 and then Up and
  // EndDrag.
  Frame({Up(2, {-100, -25})});  // released over A: B's press ends without a click
  EXPECT_THAT(Names(), ElementsAre("A.Down", "B.Down", "A.BeginDrag", "B.BeginDrag", "B.Drag", "A.Drag",
                                   "A.Up", "A.Click", "A.EndDrag", "B.Drag", "B.Drag", "B.Up", "B.EndDrag"));
  // Every event carries its own finger and that finger's own movement.
  for (const Event& e : events) EXPECT_EQ(e.data.pointerId, e.who == "A" ? 1 : 2) << e.who;
  EXPECT_NEAR(events[2].data.delta.x, 15.0f, 1e-4f);   // A begins: finger 1 moved 15 right
  EXPECT_NEAR(events[3].data.delta.y, -20.0f, 1e-4f);  // B begins: finger 2 moved 20 down
  EXPECT_NEAR(events[4].data.delta.y, -5.0f, 1e-4f);
  EXPECT_NEAR(events[5].data.delta.x, 5.0f, 1e-4f);
  EXPECT_NEAR(events[5].data.delta.y, 5.0f, 1e-4f);
  EXPECT_NEAR(events[9].data.delta.x, -50.0f, 1e-4f);
  EXPECT_NEAR(events[10].data.delta.x, -200.0f, 1e-4f);  // the implicit move to the release point
  EXPECT_EQ(input.ActivePointers(), 0u);
}

TEST_F(InputTest, CancelEndsThePressWithoutAClick) {
  ListenAll(AddImage(canvas, "A", {0, 0}, {300, 300}));
  Frame({Down(0, {0, 0}), Move(0, {30, 0})});
  // The finger is still over A, so a release here would have clicked. The missing Click comes from
  // the cancel and not from the position.
  Frame({Cancel(0, {30, 0})});
  EXPECT_THAT(Names(), ElementsAre("A.Down", "A.BeginDrag", "A.Up", "A.EndDrag"));
  events.clear();
  Frame({Down(0, {0, 0}), Cancel(0, {0, 0})});  // a cancelled tap: no drag to end, no click
  EXPECT_THAT(Names(), ElementsAre("A.Down", "A.Up"));
}

TEST_F(InputTest, SecondDownOfAPointerCancelsItsEarlierPress) {
  ListenAll(AddImage(canvas, "A", {-150, 0}, {200, 200}));
  ListenAll(AddImage(canvas, "B", {150, 0}, {200, 200}));
  Frame({Down(0, {-150, 0})});
  // The second Down of pointer 0 ends the first press as a cancel does: A gets its Up but no
  // Click, and no EndDrag because it never dragged. B then starts a press of its own.
  Frame({Down(0, {150, 0}), Up(0, {150, 0})});  // the release of the first press was lost
  EXPECT_THAT(Names(), ElementsAre("A.Down", "A.Up", "B.Down", "B.Up", "B.Click"));
}

TEST_F(InputTest, MovesAndReleasesOfUnknownPointersAreIgnored) {
  ListenAll(AddImage(canvas, "A", {0, 0}, {300, 300}));
  // The moves and releases belong to pointers that never went down. They lie on or near A on
  // purpose, so that the missing press is the only reason why nothing is heard.
  Frame({Move(0, {0, 0}), Move(0, {50, 0}), Up(7, {0, 0}), Cancel(8, {0, 0})});
  EXPECT_THAT(Names(), IsEmpty());
  EXPECT_EQ(input.ActivePointers(), 0u);
}

// --- the world changing under the dispatcher -------------------------------------------------

TEST_F(InputTest, HandlerDestroyingItsNodeDuringDeliveryStopsItsEvents) {
  // The recording listener was connected first, so A.Down is noted before the second listener
  // destroys the node. From then on finger 1 has no receiver, while finger 2 must carry on
  // undisturbed.
  Node* a = AddImage(canvas, "A", {-150, 0}, {200, 200});
  PointerTrigger* trigger = ListenAll(a);
  connections.push_back(
      trigger->AddListener(PointerEventKind::Down, [a](const PointerEventData&) { a->Destroy(); }));
  ListenAll(AddImage(canvas, "B", {150, 0}, {200, 200}));

  // Destroy only marks the node and FlushDestroyed frees it later. Within this frame the node is
  // therefore still in memory but must already hear nothing, although finger 1 moves 50 pixels.
  Frame({Down(1, {-150, 0}), Down(2, {150, 0}), Move(1, {-100, 0}), Move(2, {100, 0})});
  EXPECT_THAT(Names(), ElementsAre("A.Down", "B.Down", "B.BeginDrag"));
  world.FlushDestroyed();  // A is freed now; the pointer must not keep it
  EXPECT_EQ(canvas->FindChild("A"), nullptr);
  // Finger 1 keeps sending samples after its node is freed. They must be accepted without reaching
  // for the old node, and its Up must still release the pointer.
  Frame({Move(1, {-50, 0}), Move(2, {80, 0}), Up(1, {-50, 0})});
  Frame({Up(2, {80, 0})});
  EXPECT_THAT(Names(),
              ElementsAre("A.Down", "B.Down", "B.BeginDrag", "B.Drag", "B.Up", "B.Click", "B.EndDrag"));
  EXPECT_EQ(input.ActivePointers(), 0u);
}

TEST_F(InputTest, HandlerDestroyingItselfMidDragLosesTheRest) {
  Node* a = AddImage(canvas, "A", {0, 0}, {300, 300});
  PointerTrigger* trigger = ListenAll(a);
  // Here just the trigger goes and the node stays, so the dispatcher has to notice a lost
  // behaviour as well as a lost node. Neither Up nor EndDrag arrives afterwards.
  connections.push_back(trigger->AddListener(PointerEventKind::BeginDrag,
                                             [trigger](const PointerEventData&) { trigger->Destroy(); }));
  Frame({Down(0, {0, 0}), Move(0, {30, 0}), Move(0, {40, 0})});
  world.FlushDestroyed();
  EXPECT_EQ(a->GetBehaviour<PointerTrigger>(), nullptr);
  Frame({Move(0, {50, 0}), Up(0, {50, 0})});
  EXPECT_THAT(Names(), ElementsAre("A.Down", "A.BeginDrag"));
}

TEST_F(InputTest, DraggedNodeMayBeReparentedAndMovedByItsHandler) {
  Node* objects = AddNode(canvas, "Objects", {0, 0}, {640, 1136});
  Node* top = AddNode(canvas, "Top", {0, 0}, {640, 1136});
  Node* toy = AddImage(objects, "Toy", {0, 0}, {100, 100});
  PointerTrigger* trigger = ListenAll(toy);
  // Lifted above everything when the drag begins, then follows the finger.
  connections.push_back(trigger->AddListener(
      PointerEventKind::BeginDrag, [toy, top](const PointerEventData&) { toy->SetParent(top, true); }));
  connections.push_back(trigger->AddListener(PointerEventKind::Drag, [toy](const PointerEventData& d) {
    // Drag positions are screen pixels and so are world positions here, so the toy's centre lands
    // right under the finger.
    toy->rect().SetWorldPosition(d.position);
  }));

  Frame({Down(0, {0, 0}), Move(0, {20, 0}), Move(0, {200, 300}), Move(0, {220, 310})});
  EXPECT_EQ(toy->parent(), top);
  EXPECT_NEAR(toy->rect().WorldPosition().x, Screen({220, 310}).x, 1e-3f);
  // The toy has followed the finger to {220, 310}, far from where it was pressed, so it is under
  // the release point and the click is delivered.
  Frame({Up(0, {220, 310})});
  EXPECT_THAT(Names(), ElementsAre("Toy.Down", "Toy.BeginDrag", "Toy.Drag", "Toy.Drag", "Toy.Up", "Toy.Click",
                                   "Toy.EndDrag"));
}

TEST_F(InputTest, ClearingTheSceneForgetsPressedNodes) {
  ListenAll(AddImage(canvas, "A", {0, 0}, {300, 300}));
  // Worked out in advance, because the canvas is about to be destroyed and Screen and Frame both
  // read its matrix. The frame below is therefore filled by hand, in screen pixels.
  const Vec2 centre = Screen({0, 0});
  Frame({Down(0, {0, 0})});
  world.DestroySceneRoots();  // immediate: the observer must clear the pointer's receivers
  InputFrame f;
  f.pointers = {Move(0, centre + Vec2{50, 0}), Up(0, centre + Vec2{50, 0})};
  // The press began on a node that no longer exists. Both samples must pass without an event, and
  // the Up must still clear the pointer.
  input.Process(world, f);
  EXPECT_THAT(Names(), ElementsAre("A.Down"));
  EXPECT_EQ(input.ActivePointers(), 0u);
}

// --- buttons and authored calls --------------------------------------------------------------

class CallTarget final : public Behaviour {
  QF_BEHAVIOUR(InputTestCallTarget)

 public:
  // Calls are noted as text with their argument, in the order they ran, so one list shows which
  // method was chosen, what it received and when.
  std::vector<std::string> heard;
  void Reflect(Fields& f) override {
    f.Method("SetLanguage", this, &CallTarget::SetLanguage);
    f.Method("SetCount", this, &CallTarget::SetCount);
    f.Method("Set", this, &CallTarget::SetText);  // one name, two argument kinds
    f.Method("Set", this, &CallTarget::SetInt);
    f.Method("Ping", this, &CallTarget::Ping);
  }
  void SetLanguage(const std::string& code) { heard.push_back("language " + code); }
  void SetCount(int n) { heard.push_back("count " + std::to_string(n)); }
  void SetText(const std::string& s) { heard.push_back("text " + s); }
  void SetInt(int n) { heard.push_back("int " + std::to_string(n)); }
  void Ping() { heard.push_back("ping"); }
};

// By default builds a call without an argument. With a null target the reference stays empty,
// which gives a call that cannot be delivered.
AuthoredCall MakeCall(Behaviour* target, std::string method, CallArgKind kind = CallArgKind::None,
                      std::string text = {}, int number = 0) {
  AuthoredCall c;
  if (target) c.target = Ref<Behaviour>(target);
  c.method = std::move(method);
  c.arg.kind = kind;
  c.arg.text = std::move(text);
  c.arg.intValue = number;
  return c;
}

TEST_F(InputTest, TappedButtonRunsItsAuthoredCallsWithTheirArguments) {
  auto* target = AddNode(canvas, "Menu", {0, 0}, {0, 0})->AddBehaviour<CallTarget>();
  Node* ok = AddImage(canvas, "Ok", {0, 0}, {200, 100});
  auto* button = ok->AddBehaviour<Button>();
  // Eight calls, of which three cannot run. Each failure is logged as an error and the list goes
  // on, so the five good ones run in their order. Both calls to "Set" succeed, because the
  // argument's kind picks the method of that name.
  button->onClick.calls = {
      MakeCall(target, "SetLanguage", CallArgKind::Text, "ar"),
      MakeCall(target, "SetCount", CallArgKind::Int, {}, 7),
      MakeCall(target, "Missing"),                           // no such method
      MakeCall(nullptr, "Ping"),                             // no target
      MakeCall(target, "SetCount", CallArgKind::Text, "7"),  // wrong argument kind
      MakeCall(target, "Set", CallArgKind::Int, {}, 3),
      MakeCall(target, "Set", CallArgKind::Text, "x"),
      MakeCall(target, "Ping"),
  };
  std::vector<std::string> order;
  connections.push_back(button->clickListeners.Connect([&](const PointerEventData&) {
    // Notes how many authored calls have run when the listener is reached; 0 proves that the
    // listener comes first.
    order.push_back("listener saw " + std::to_string(target->heard.size()));
  }));

  // Set up before the click so that it catches all three errors: the unknown method, the empty
  // target and the text given to a method that takes a number.
  LogCapture log;
  Frame({Down(0, {0, 0})});
  EXPECT_THAT(target->heard, IsEmpty());  // a click, not a press
  Frame({Up(0, {0, 0})});
  EXPECT_THAT(target->heard, ElementsAre("language ar", "count 7", "int 3", "text x", "ping"));
  EXPECT_THAT(order, ElementsAre("listener saw 0"));  // code listeners run before authored calls
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "SetCount"));

  target->heard.clear();
  // Runs the same eight calls without any pointer, so the five good ones are heard again. While
  // the button is not interactable the same call does nothing, and the count stays at 5.
  button->Press();  // the back key's way of pressing a button
  EXPECT_EQ(target->heard.size(), 5u);
  button->interactable = false;
  button->Press();
  EXPECT_EQ(target->heard.size(), 5u);
}

TEST_F(InputTest, PointerTriggerRunsAuthoredCallsOfItsEntry) {
  auto* target = AddNode(canvas, "Menu", {0, 0}, {0, 0})->AddBehaviour<CallTarget>();
  Node* pad = AddImage(canvas, "Pad", {0, 0}, {200, 200});
  auto* trigger = pad->AddBehaviour<PointerTrigger>();
  // Each kind has an entry with calls of its own. The gesture also gives BeginDrag and Up, but
  // those have no calls here, so just the Down and EndDrag calls are heard, in that order.
  trigger->EntryFor(PointerEventKind::Down).calls.calls = {
      MakeCall(target, "SetCount", CallArgKind::Int, {}, 1)};
  trigger->EntryFor(PointerEventKind::EndDrag).calls.calls = {
      MakeCall(target, "SetLanguage", CallArgKind::Text, "de")};
  Frame({Down(0, {0, 0}), Move(0, {50, 0}), Up(0, {50, 0})});
  EXPECT_THAT(target->heard, ElementsAre("count 1", "language de"));
}

// --- keys ------------------------------------------------------------------------------------

TEST_F(InputTest, KeysReportDownAndUpForOneFrameAndHeldBetween) {
  // One call is one frame. An empty one matters as well: it is what ends the single frame for
  // which a key counts as just pressed.
  auto keys = [&](std::initializer_list<KeySample> samples) {
    InputFrame f;
    f.keys = samples;
    input.Process(world, f);
  };
  keys({{Key::Back, true}});
  EXPECT_TRUE(input.KeyDown(Key::Back));
  EXPECT_TRUE(input.KeyHeld(Key::Back));
  EXPECT_FALSE(input.KeyDown(Key::S));
  keys({});
  EXPECT_FALSE(input.KeyDown(Key::Back));
  EXPECT_TRUE(input.KeyHeld(Key::Back));
  // The key is already held, so another "pressed" sample is not a new press.
  keys({{Key::Back, true}});  // key repeat
  EXPECT_FALSE(input.KeyDown(Key::Back));
  keys({{Key::Back, false}, {Key::S, true}});
  EXPECT_TRUE(input.KeyUp(Key::Back));
  EXPECT_FALSE(input.KeyHeld(Key::Back));
  EXPECT_TRUE(input.KeyDown(Key::S));
  // S was held from the frame before, so this is a release followed by a fresh press. Both edges
  // are reported, while KeyHeld follows the last sample. Comparing only the state before and after
  // the frame would miss both.
  keys({{Key::S, false}, {Key::S, true}});  // tapped twice within one frame
  EXPECT_TRUE(input.KeyUp(Key::S));
  EXPECT_TRUE(input.KeyDown(Key::S));
  EXPECT_TRUE(input.KeyHeld(Key::S));
}

}  // namespace
}  // namespace engine
