#pragma once
// CGestureHandler turns the raw pointer callbacks of one UI node into the game's gestures: tap, swipe
// (a drag that has travelled far enough from where it began), press (the pointer held down, with the
// time it was held) and their start, progress and end. Owners enable only the gestures they need with
// SetTappable / SetDraggable / SetPressable, connect to the listener signals (keeping the
// connections, see engine/signal.h), and call UpdateHandler once per frame so presses accumulate time.
//
// The engine delivers a drag's BeginDrag once the pointer has moved its own drag threshold from the
// press point, and on release Up, then Click, then EndDrag; the handler therefore still knows that a
// swipe is running when the click arrives and can suppress it.
//
// A swipe belongs to one pointer: the one whose drag began first. Drags of other fingers on the same
// node are not part of it (they would pull the swiped object between two fingers, and their release
// would end the swipe under the first finger); the next drag after the owner's release is anyone's.

#include <array>
#include <cstdint>
#include <span>

#include "engine/fields.h"
#include "engine/math.h"
#include "engine/pointer_trigger.h"
#include "engine/signal.h"

namespace engine {
class Node;
}

namespace vantrel {

// Stored as its number in scene data.
enum class SwipeAxis : int32_t { Horizontal = 0, Vertical = 1 };
std::span<const engine::EnumEntry> EnumEntriesOf(SwipeAxis);

// One pointer update of a swipe, passed by copy.
struct SwipeEventData {
  engine::Vec2 Delta;     // movement since the previous pointer update, screen pixels
  engine::Vec2 Pos;       // current pointer position, screen pixels
  engine::Vec2 PressPos;  // where the pointer went down, screen pixels: what a drag keeps its grip from

  SwipeEventData() = default;
  // Without a press position the pointer counts as having gone down where it is now.
  SwipeEventData(engine::Vec2 delta, engine::Vec2 pos) : Delta(delta), Pos(pos), PressPos(pos) {}
  SwipeEventData(engine::Vec2 delta, engine::Vec2 pos, engine::Vec2 pressPos)
      : Delta(delta), Pos(pos), PressPos(pressPos) {}

  // Horizontal when |Delta.x| > |Delta.y|; a tie counts as vertical.
  SwipeAxis Axis() const;
  // Horizontal: the sign of Delta.x. Vertical: the negated sign of Delta.y, so an upward movement
  // (y up on screen) gives -1 and a downward one +1. A zero component gives 0.
  int Direction() const;
};

// The listener types: signals, slots called in the order they were connected.
using OnTap = engine::Signal<engine::Vec2>;
using OnStartSwipe = engine::Signal<SwipeEventData>;
using OnSwiping = engine::Signal<SwipeEventData>;
using OnEndSwipe = engine::Signal<SwipeEventData>;
using OnStartPress = engine::Signal<>;
using OnPressing = engine::Signal<float>;
using OnEndPress = engine::Signal<float>;

class CGestureHandler {
 public:
  // Pixels the pointer must travel from where the drag began before the drag counts as a swipe.
  static constexpr float m_swipDistanceTreshold = 15.0f;

  // Uses the pointer trigger already on `node`, or adds one when it has none.
  explicit CGestureHandler(engine::Node& node);
  ~CGestureHandler();
  CGestureHandler(const CGestureHandler&) = delete;
  CGestureHandler& operator=(const CGestureHandler&) = delete;

  // Each connects this handler to raw callbacks of the trigger. Calling one again replaces the
  // earlier connection (the handler keeps one per kind), so a click still arrives once however many
  // components of an object asked for taps.
  void SetTappable();   // click
  void SetDraggable();  // begin drag, drag, end drag
  void SetPressable();  // pointer down and up
  // From now on a tap needs a deliberate touch: the release must come less than `maxSeconds` after
  // the pointer went down, no more than `maxMovePixels` from where it went down, with no other finger
  // down on the node meanwhile. A palm resting on the node, a long hold or a finger sliding over it
  // taps nothing. For controls that take the child out of what they are doing (the home button).
  void SetDeliberateTap(float maxSeconds, float maxMovePixels);
  bool HasDeliberateTap() const { return m_deliberateTap; }

  // Once per frame from the owner: while the pointer is down, accumulates the press time and fires
  // OnPressing(dt).
  void UpdateHandler(float dt);

  engine::PointerTrigger* Trigger() const { return m_pointerTrigger; }
  bool IsSwiping() const { return m_isSwiping; }
  bool IsSwipeStarted() const { return m_isSwipeStarted; }
  bool IsDown() const { return m_onDown; }
  float PressTime() const { return m_pressTime; }

  OnTap OnTapListeners;
  OnStartSwipe OnStartSwipeListeners;
  OnSwiping OnSwipingListeners;
  OnEndSwipe OnEndSwipeListeners;
  OnStartPress OnStartPressListeners;
  OnPressing OnPressingListeners;
  OnEndPress OnEndPressListeners;

 private:
  void OnPointerClick(const engine::PointerEventData& data);
  void OnPointerDown(const engine::PointerEventData& data);
  void OnPointerUp(const engine::PointerEventData& data);
  void OnBeginDrag(const engine::PointerEventData& data);
  void OnDrag(const engine::PointerEventData& data);
  void OnEndDrag(const engine::PointerEventData& data);

  // Connects `method` of this handler to `kind`. The trigger may outlive the handler (or die before
  // it, when both sit on one node): the handler's connections end its callbacks when it dies, and a
  // connection that outlives the trigger is harmless.
  void Subscribe(engine::PointerEventKind kind,
                 void (CGestureHandler::*method)(const engine::PointerEventData&));
  // Whether a drag event comes from the pointer that owns the current drag.
  bool IsDragOwner(const engine::PointerEventData& data) const;
  // Whether the owner's pointer is still down. A drag's end can be lost (the node was switched off
  // while the finger was on it); then the owner is gone and the next drag may take over.
  bool DragOwnerStillDown() const;

  engine::PointerTrigger* m_pointerTrigger = nullptr;
  std::array<engine::Connection, 6> m_triggerConnections;  // by PointerEventKind
  // Emitted by the destructor, for code that calls out to listeners and must know afterwards
  // whether one of them destroyed this handler.
  engine::Signal<> m_destroying;
  bool m_isSwiping = false;
  bool m_isSwipeStarted = false;
  bool m_onDown = false;
  float m_pressTime = 0.0f;
  engine::Vec2 m_beginSwipePos;
  bool m_hasDragOwner = false;
  int m_dragPointerId = 0;
  engine::PointerEventData m_lastDrag;  // the owner's last drag event, to end a drag whose end was lost
  // Deliberate taps: the limits, and what the current press has done so far.
  bool m_deliberateTap = false;
  float m_tapMaxSeconds = 0.0f;
  float m_tapMaxMovePixels = 0.0f;
  int m_pointersDown = 0;
  float m_touchSeconds = 0.0f;    // since the first finger went down
  bool m_touchDeliberate = true;  // no second finger joined the press
};

}  // namespace vantrel
