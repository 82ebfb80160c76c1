#pragma once
// Turns the backend's pointer and key samples into pointer events on UI nodes, and keeps the key
// state of the current frame.

#include <array>
#include <unordered_map>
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
  // Registers with the world so pointers forget nodes and handlers that are destroyed.
  void Attach(World& world);
  void Detach(World& world);
  void OnNodeDestroying(Node* node) override;
  void OnBehaviourDestroying(Behaviour* behaviour) override;

  // Delivers one frame of input to the world's UI.
  void Process(World& world, const InputFrame& frame);

  // Keys that went down or up during the current frame.
  bool KeyDown(Key key) const { return keyDown_[static_cast<size_t>(key)]; }
  bool KeyUp(Key key) const { return keyUp_[static_cast<size_t>(key)]; }
  bool KeyHeld(Key key) const { return keyHeld_[static_cast<size_t>(key)]; }

  // The topmost node under `screenPos` whose graphic catches touches (null when none).
  static Node* HitTest(const World& world, Vec2 screenPos);
  // Number of pointers currently down.
  size_t ActivePointers() const { return pointers_.size(); }
  // Forgets pointers whose nodes are gone (called when a scene is unloaded).
  void CancelAll();

 private:
  struct PointerState {
    Vec2 pressPosition;
    Vec2 lastPosition;
    Node* pressNode = nullptr;          // the node hit when the pointer went down
    IPointerHandler* downHandler = nullptr;
    IPointerHandler* clickHandler = nullptr;
    IPointerHandler* dragHandler = nullptr;
    Node* downNode = nullptr;
    Node* clickNode = nullptr;
    Node* dragNode = nullptr;
    bool dragging = false;
  };
  void OnDown(World& world, const PointerSample& s);
  void OnMove(World& world, const PointerSample& s);
  void OnUp(World& world, const PointerSample& s, bool cancelled);

  std::unordered_map<int, PointerState> pointers_;
  std::array<bool, 2> keyDown_{};
  std::array<bool, 2> keyUp_{};
  std::array<bool, 2> keyHeld_{};
};

}  // namespace engine
