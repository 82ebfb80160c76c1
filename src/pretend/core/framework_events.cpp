/*
 * Names the drag and press phases and reflects the event records that add fields, each listing its
 * base's two ids first.
 */
#include "pretend/core/framework_events.h"

namespace vantrel::pretend {

namespace {
constexpr engine::EnumEntry kDragTypeNames[] = {{"Began", 0}, {"Dragging", 1}, {"Ended", 2}};
constexpr engine::EnumEntry kPressTypeNames[] = {{"Hold", 0}, {"Release", 1}};
}  // namespace

// The argument's value is ignored; its type alone picks the overload, and so the table returned.
std::span<const engine::EnumEntry> EnumEntriesOf(DragType) {
  return kDragTypeNames;
}
std::span<const engine::EnumEntry> EnumEntriesOf(PressType) {
  return kPressTypeNames;
}

void DragSenderEv::Reflect(engine::Fields& f) {
  BaseSenderEv::Reflect(f);
  f.Field("m_type", m_type);
}

void PressSenderEv::Reflect(engine::Fields& f) {
  BaseSenderEv::Reflect(f);
  f.Field("m_type", m_type);
}

void CounterEv::Reflect(engine::Fields& f) {
  BaseSenderEv::Reflect(f);
  f.Field("m_resetFirst", m_resetFirst);
  f.Field("m_delta", m_delta);
}

}  // namespace vantrel::pretend
