#pragma once
// Per-node pointer callbacks: click, down, up, begin drag, drag and end drag. A trigger handles a
// kind when it has an entry for it; code listeners and authored calls share the entry.

#include <functional>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"

namespace engine {

enum class PointerEventKind { Click = 0, Down = 1, Up = 2, BeginDrag = 3, Drag = 4, EndDrag = 5 };
std::span<const EnumEntry> EnumEntriesOf(PointerEventKind);

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;       // screen pixels
  Vec2 delta;          // movement since the previous sample, pixels
  Vec2 pressPosition;  // where the pointer went down
  bool dragging = false;
};

// Anything the dispatcher can deliver pointer events to.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual bool HandlesPointer(PointerEventKind kind) const = 0;
  virtual void OnPointer(PointerEventKind kind, const PointerEventData& data) = 0;
};

// A code listener; `owner` identifies it so the same owner can replace its earlier subscription.
struct PointerListener {
  const void* owner = nullptr;
  std::function<void(const PointerEventData&)> callback;
};

class PointerTrigger : public Behaviour, public IPointerHandler {
  QF_BEHAVIOUR(PointerTrigger)

 public:
  struct Entry {
    PointerEventKind kind = PointerEventKind::Click;
    CallList calls;                          // authored
    std::vector<PointerListener> listeners;  // added by code
    void Reflect(Fields& f);
  };

  void Reflect(Fields& f) override;
  bool HandlesPointer(PointerEventKind kind) const override;
  // Calls the listeners then the authored calls of the entry for `kind`. The listener list is walked
  // by index over a snapshot of its size, so a listener may add or remove listeners safely.
  void OnPointer(PointerEventKind kind, const PointerEventData& data) override;

  Entry* FindEntry(PointerEventKind kind);
  Entry& EntryFor(PointerEventKind kind);  // creates it at the end when missing
  // Registers `callback` for `owner` once: an earlier listener of the same owner is replaced.
  void AddListener(PointerEventKind kind, const void* owner, std::function<void(const PointerEventData&)> callback);
  void RemoveListener(PointerEventKind kind, const void* owner);
  std::vector<Entry>& entries() { return m_entries; }

 private:
  std::vector<Entry> m_entries;
};

// A clickable control: its authored calls run on click while it is interactable.
class Button : public Behaviour, public IPointerHandler {
  QF_BEHAVIOUR(Button)

 public:
  void Reflect(Fields& f) override;
  bool HandlesPointer(PointerEventKind kind) const override;
  void OnPointer(PointerEventKind kind, const PointerEventData& data) override;
  // Runs the click as if the button was tapped (the back key presses home buttons this way).
  void Press();

  bool interactable = true;
  CallList onClick;
  std::vector<PointerListener> clickListeners;
};

}  // namespace engine
