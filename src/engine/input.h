#pragma once
// Turns the backend's pointer and key samples into pointer events on UI nodes, and keeps the key
// state of the current frame.
//
// Pointer routing: a sample is hit-tested from the front (the draw order is depth first, parent
// before children, children in sibling order, later in front); the hit is the front-most active
// Image or Text that catches touches, inside every RectMask above it and not under an AlphaGroup that
// lets touches through. When a pointer goes down, the receiver of every event kind is chosen then: the
// nearest enabled IPointerHandler at or above the hit node that handles that kind (one under an
// AlphaGroup that is not interactable makes the kind go nowhere). The press, its drag and its click
// stay with those receivers whatever the pointer passes over later. On release: Up, then Click when the
// release point's click receiver is the one chosen at press, then EndDrag if a drag began (so a
// gesture layer sees the click while it still knows the pointer was dragging).
//
// Touch areas: a finger is wider than many pictures, so a picture that routes to a handler and is
// smaller than the minimum touch size on a side is touched within a box of at least that size around
// it (its own box grown about its centre). The extension only reaches over what is behind the picture
// in draw order (a panel in front still covers it), over a play area too (a handled picture twice the
// minimum size both ways: a toy on a shelf is touched around the toy); where extended areas meet each
// other or another handled picture, the picture nearest to the finger wins (one under it is nearest).

#include <array>
#include <cstdint>
#include <vector>

#include "engine/backend.h"
#include "engine/pointer_trigger.h"
#include "engine/world.h"

namespace engine {

class Node;
class World;

// Pixels a pointer must move from where it went down before a drag begins.
inline constexpr float kDragThresholdPixels = 10.0f;

class Input : public DestroyObserver {
 public:
  Input() { m_pointers.reserve(kTypicalPointers); }
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Registers with the world so pointers forget nodes and handlers that are destroyed. Process
  // attaches to the world it is given if it is not attached to it yet.
  void Attach(World& world);
  void Detach(World& world);
  void OnNodeDestroying(Node* node) override;
  void OnBehaviourDestroying(Behaviour* behaviour) override;

  // Delivers one frame of input to the world's UI, samples in the order the backend collected them.
  // Handlers may change the world while they run (move, add or destroy nodes); nothing here keeps an
  // iterator or a reference into the tree across a call.
  void Process(World& world, const InputFrame& frame);

  // Keys that went down or up during the current frame. A down while the key is already held (key
  // repeat) is not a new press.
  bool KeyDown(Key key) const { return m_keyDown[static_cast<size_t>(key)]; }
  bool KeyUp(Key key) const { return m_keyUp[static_cast<size_t>(key)]; }
  bool KeyHeld(Key key) const { return m_keyHeld[static_cast<size_t>(key)]; }
  // Takes this frame's press of `key` for the caller: KeyDown reads false for it until the next
  // frame. A panel drawn over everything (the grown-ups' gate) uses the back key this way, so the
  // scene behind it, updated later in the frame, does not act on the same press.
  void ConsumeKeyDown(Key key) { m_keyDown[static_cast<size_t>(key)] = false; }

  // The topmost node under `screenPos` whose graphic catches touches (null when none).
  static Node* HitTest(const World& world, Vec2 screenPos);
  // The node a finger at `screenPos` touches: HitTest, with the touch areas of handled pictures
  // smaller than `minTouchPixels` extended as described above (0: exactly HitTest).
  static Node* TouchTest(const World& world, Vec2 screenPos, float minTouchPixels);
  // The smallest side, in screen pixels, of the area a touch on a handled picture is taken in
  // (0, the default, touches pictures exactly).
  void SetMinimumTouchSize(float pixels) { m_minTouchPixels = pixels; }
  float minimumTouchSize() const { return m_minTouchPixels; }
  // The handler that would receive `kind` for a hit on `hit` (null when none, or when it sits under an
  // AlphaGroup that is not interactable).
  static IPointerHandler* FindHandler(Node* hit, PointerEventKind kind);
  // Number of pointers currently down.
  size_t ActivePointers() const { return m_pointers.size(); }
  bool IsPointerDown(int pointerId) const;
  // Every press so far, wherever it landed (what was touched or not): lets a scene tell how long
  // nobody has touched the screen, even across taps that go down and up within one frame.
  uint64_t PressCount() const { return m_pressCount; }
  // Forgets every pointer without delivering anything (called when a scene is unloaded).
  void CancelAll() { m_pointers.clear(); }

 private:
  static constexpr size_t kTypicalPointers = 10;
  static constexpr size_t kKinds = 6;  // PointerEventKind values

  // The receiver of one event kind for one pointer, chosen at press.
  struct Target {
    IPointerHandler* handler = nullptr;
    Behaviour* behaviour = nullptr;  // the same object as handler
    Node* node = nullptr;
  };
  struct PointerState {
    int id = 0;
    Vec2 pressPosition;
    Vec2 lastPosition;
    Node* pressNode = nullptr;  // the node hit when the pointer went down
    std::array<Target, kKinds> targets{};
    bool dragging = false;
  };

  static Target FindTarget(Node* hit, PointerEventKind kind);
  static bool CanReceive(const Target& t);
  PointerState* Find(int pointerId);
  // Delivers `kind` to the receiver chosen for it. Returns false when the pointer was forgotten
  // during the call (the world was cleared under it), so the caller stops.
  bool Deliver(int pointerId, PointerEventKind kind, const PointerEventData& data);
  void OnDown(World& world, const PointerSample& s);
  void OnMove(const PointerSample& s);
  void OnUp(World& world, const PointerSample& s, bool cancelled);

  World* m_world = nullptr;  // the world this input is registered with
  // A handful of pointers at most: a vector searched by id, whose storage is kept between presses.
  // Entries are looked up again after every delivery, never held across one.
  std::vector<PointerState> m_pointers;
  uint64_t m_pressCount = 0;
  float m_minTouchPixels = 0.0f;
  std::array<bool, 2> m_keyDown{};
  std::array<bool, 2> m_keyUp{};
  std::array<bool, 2> m_keyHeld{};
};

}  // namespace engine
