#include "engine/pointer_trigger.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "engine/node.h"

namespace engine {

namespace {
constexpr std::array<EnumEntry, 6> kPointerEventKindNames{{
    {"Click", 0},
    {"Down", 1},
    {"Up", 2},
    {"BeginDrag", 3},
    {"Drag", 4},
    {"EndDrag", 5},
}};
}  // namespace

std::span<const EnumEntry> EnumEntriesOf(PointerEventKind) {
  return kPointerEventKindNames;
}

// --- PointerListenerList ---------------------------------------------------------------------

void PointerListenerList::Add(const void* owner, PointerCallback callback) {
  if (callDepth_ > 0) {
    // The running walk must not see its vector grow: the new listener waits until the walk ends.
    Remove(owner);
    pending_.push_back({owner, std::move(callback), false});
    return;
  }
  std::erase_if(listeners_, [owner](const PointerListener& l) { return l.owner == owner; });
  listeners_.push_back({owner, std::move(callback), false});
}

void PointerListenerList::Remove(const void* owner) {
  if (callDepth_ > 0) {
    for (PointerListener& l : listeners_)
      if (l.owner == owner && !l.removed) {
        l.removed = true;
        hasRemoved_ = true;
      }
    std::erase_if(pending_, [owner](const PointerListener& l) { return l.owner == owner; });
    return;
  }
  std::erase_if(listeners_, [owner](const PointerListener& l) { return l.owner == owner; });
}

void PointerListenerList::Clear() {
  if (callDepth_ > 0) {
    for (PointerListener& l : listeners_) l.removed = true;
    hasRemoved_ = !listeners_.empty();
    pending_.clear();
    return;
  }
  listeners_.clear();
}

bool PointerListenerList::Contains(const void* owner) const {
  for (const PointerListener& l : listeners_)
    if (l.owner == owner && !l.removed) return true;
  for (const PointerListener& l : pending_)
    if (l.owner == owner) return true;
  return false;
}

size_t PointerListenerList::size() const {
  size_t n = pending_.size();
  for (const PointerListener& l : listeners_)
    if (!l.removed) ++n;
  return n;
}

void PointerListenerList::EndCall() {
  if (--callDepth_ > 0) return;
  if (hasRemoved_) {
    std::erase_if(listeners_, [](const PointerListener& l) { return l.removed; });
    hasRemoved_ = false;
  }
  if (!pending_.empty()) {
    for (PointerListener& l : pending_) listeners_.push_back(std::move(l));
    pending_.clear();
  }
}

// --- PointerTrigger --------------------------------------------------------------------------

// Entries live in a vector that code may grow from a listener; moving an entry must keep its
// listeners' storage (a vector move does) and must not throw, or the running closure would move.
static_assert(std::is_nothrow_move_constructible_v<PointerTrigger::Entry>);

void PointerTrigger::Entry::Reflect(Fields& f) {
  f.Field("kind", kind);
  f.Field("calls", calls);
}

void PointerTrigger::Reflect(Fields& f) {
  f.Field("m_entries", m_entries);
}

bool PointerTrigger::HandlesPointer(PointerEventKind kind) const {
  for (const Entry& e : m_entries)
    if (e.kind == kind) return true;
  return false;
}

PointerTrigger::Entry* PointerTrigger::FindEntry(PointerEventKind kind) {
  for (Entry& e : m_entries)
    if (e.kind == kind) return &e;
  return nullptr;
}

PointerTrigger::Entry& PointerTrigger::EntryFor(PointerEventKind kind) {
  if (Entry* e = FindEntry(kind)) return *e;
  m_entries.emplace_back();
  m_entries.back().kind = kind;
  return m_entries.back();
}

void PointerTrigger::AddListener(PointerEventKind kind, const void* owner, PointerCallback callback) {
  EntryFor(kind).listeners.Add(owner, std::move(callback));
}

void PointerTrigger::RemoveListener(PointerEventKind kind, const void* owner) {
  if (Entry* e = FindEntry(kind)) e->listeners.Remove(owner);
}

void PointerTrigger::OnPointer(PointerEventKind kind, const PointerEventData& data) {
  // Authored content may hold several entries of one kind; each runs, in order. Indices, not
  // references: a listener may add entries and so move them. (Authored calls must not change this
  // trigger's entries: the call list being run lives in one.)
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].kind != kind) continue;
    PointerListenerList::CallIn([this, i]() -> PointerListenerList& { return m_entries[i].listeners; }, data);
    if (i < m_entries.size()) m_entries[i].calls.Invoke();
  }
}

// --- Button ----------------------------------------------------------------------------------

void Button::Reflect(Fields& f) {
  f.Field("interactable", interactable);
  f.Field("onClick", onClick);
  f.Method("Press", this, &Button::Press);
}

bool Button::HandlesPointer(PointerEventKind kind) const {
  return kind == PointerEventKind::Click;
}

void Button::OnPointer(PointerEventKind kind, const PointerEventData& data) {
  if (kind != PointerEventKind::Click || !interactable) return;
  clickListeners.Call(data);
  onClick.Invoke();
}

void Button::Press() {
  PointerEventData data;
  if (node()) data.position = data.pressPosition = rect().WorldPosition();
  OnPointer(PointerEventKind::Click, data);
}

}  // namespace engine
