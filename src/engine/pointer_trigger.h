#pragma once
// Per-node pointer callbacks: click, down, up, begin drag, drag and end drag. A trigger handles a
// kind when it has an entry for it; code listeners and authored calls share the entry.

#include <functional>
#include <span>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/signal.h"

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

using PointerCallback = std::function<void(const PointerEventData&)>;
// Code listeners of one pointer event kind (see signal.h for what a listener may do while it runs).
using PointerSignal = Signal<const PointerEventData&>;

class PointerTrigger : public Behaviour, public IPointerHandler {
  QF_BEHAVIOUR(PointerTrigger)

 public:
  struct Entry {
    PointerEventKind kind = PointerEventKind::Click;
    CallList calls;           // authored
    PointerSignal listeners;  // connected by code
    void Reflect(Fields& f);
  };

  void Reflect(Fields& f) override;
  bool HandlesPointer(PointerEventKind kind) const override;
  // Calls the listeners then the authored calls of the entry for `kind`. Listeners may connect and
  // disconnect listeners, and code may add entries, while this runs (entries are walked by index; an
  // entry's signal keeps emitting when a new entry moves it).
  void OnPointer(PointerEventKind kind, const PointerEventData& data) override;

  Entry* FindEntry(PointerEventKind kind);
  Entry& EntryFor(PointerEventKind kind);  // creates it at the end when missing
  // Connects `callback` to `kind`, after the listeners already there, creating the entry when the
  // trigger has none for it. The listener stays while the connection is kept: assigning a new
  // connection over the old one replaces the listener (the new one goes last).
  Connection AddListener(PointerEventKind kind, PointerCallback callback);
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
  // A click runs the listeners then the authored calls, unless the button is not interactable.
  // A button that is not interactable still takes the click, so it does not reach a handler above.
  void OnPointer(PointerEventKind kind, const PointerEventData& data) override;
  // Runs the click as if the button was tapped (the back key presses home buttons this way).
  void Press();

  bool interactable = true;
  CallList onClick;
  PointerSignal clickListeners;  // code listeners, called before the authored calls
};

}  // namespace engine
