#pragma once
// Per-node pointer callbacks: click, down, up, begin drag, drag and end drag. A trigger handles a
// kind when it has an entry for it; code listeners and authored calls share the entry.

#include <functional>
#include <span>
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

using PointerCallback = std::function<void(const PointerEventData&)>;

// A code listener; `owner` identifies it so the same owner can replace its earlier subscription.
struct PointerListener {
  const void* owner = nullptr;
  PointerCallback callback;
  bool removed = false;  // removed while the list was being called; erased once the call ends
};

// Code listeners of one pointer event kind, called in the order they were added. A listener may add
// or remove listeners (itself included) while it is being called: during a call, removals only mark
// the listener and additions wait in a side list until the outermost call ends, so no closure is
// moved or destroyed while it runs. Listeners added during a call hear the next event, not this one.
class PointerListenerList {
 public:
  // Registers `callback` for `owner` once: an earlier listener of the same owner is replaced and the
  // new one goes to the end.
  void Add(const void* owner, PointerCallback callback);
  void Remove(const void* owner);
  void Clear();
  bool Contains(const void* owner) const;
  // Live listeners (pending additions included, removed ones not).
  size_t size() const;
  bool empty() const { return size() == 0; }

  void Call(const PointerEventData& data) {
    CallIn([this]() -> PointerListenerList& { return *this; }, data);
  }
  // For a list that may itself move while its listeners run (it lives in a vector that code may grow
  // from a callback): `find` returns the list again after every listener. Moving the list keeps the
  // listeners' storage, so the running closure stays put.
  template <class Find>
  static void CallIn(Find find, const PointerEventData& data) {
    const size_t count = find().BeginCall();
    for (size_t i = 0; i < count; ++i) {
      PointerListener& l = find().listeners_[i];
      if (!l.removed && l.callback) l.callback(data);
    }
    find().EndCall();
  }

 private:
  size_t BeginCall() {
    ++callDepth_;
    return listeners_.size();
  }
  void EndCall();
  std::vector<PointerListener> listeners_;
  std::vector<PointerListener> pending_;  // added during a call
  int callDepth_ = 0;
  bool hasRemoved_ = false;
};

class PointerTrigger : public Behaviour, public IPointerHandler {
  QF_BEHAVIOUR(PointerTrigger)

 public:
  struct Entry {
    PointerEventKind kind = PointerEventKind::Click;
    CallList calls;                 // authored
    PointerListenerList listeners;  // added by code
    void Reflect(Fields& f);
  };

  void Reflect(Fields& f) override;
  bool HandlesPointer(PointerEventKind kind) const override;
  // Calls the listeners then the authored calls of the entry for `kind`. Listeners may add or remove
  // listeners, and code may add entries, while this runs (entries are walked by index, listeners as
  // PointerListenerList describes).
  void OnPointer(PointerEventKind kind, const PointerEventData& data) override;

  Entry* FindEntry(PointerEventKind kind);
  Entry& EntryFor(PointerEventKind kind);  // creates it at the end when missing
  // Registers `callback` for `owner` once: an earlier listener of the same owner is replaced.
  void AddListener(PointerEventKind kind, const void* owner, PointerCallback callback);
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
  // A click runs the listeners then the authored calls, unless the button is not interactable.
  // A button that is not interactable still takes the click, so it does not reach a handler above.
  void OnPointer(PointerEventKind kind, const PointerEventData& data) override;
  // Runs the click as if the button was tapped (the back key presses home buttons this way).
  void Press();

  bool interactable = true;
  CallList onClick;
  PointerListenerList clickListeners;  // code listeners, called before the authored calls
};

}  // namespace engine
