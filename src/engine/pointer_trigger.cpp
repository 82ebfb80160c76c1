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

// --- PointerTrigger --------------------------------------------------------------------------

// Entries live in a vector that code may grow from a listener; moving an entry must not throw (a
// signal's move keeps its slots where they are, so an emit in progress goes on).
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

Connection PointerTrigger::AddListener(PointerEventKind kind, PointerCallback callback) {
  return EntryFor(kind).listeners.Connect(std::move(callback));
}

void PointerTrigger::OnPointer(PointerEventKind kind, const PointerEventData& data) {
  // Authored content may hold several entries of one kind; each runs, in order. Indices, not
  // references: a listener may add entries and so move them. (Authored calls must not change this
  // trigger's entries: the call list being run lives in one.)
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].kind != kind) continue;
    m_entries[i].listeners.Emit(data);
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
  clickListeners.Emit(data);
  onClick.Invoke();
}

void Button::Press() {
  PointerEventData data;
  if (node()) data.position = data.pressPosition = rect().WorldPosition();
  OnPointer(PointerEventKind::Click, data);
}

}  // namespace engine
