/*
 * Supplies the name and number pairs that let scene data give an event scope either way.
 */
#include "pretend/core/event_scope.h"

namespace vantrel::pretend {

namespace {
constexpr engine::EnumEntry kEventScopeNames[] = {{"Internal", 0}, {"Global", 1}, {"Sibling", 2}};
}  // namespace

std::span<const engine::EnumEntry> EnumEntriesOf(EventScope) {
  return kEventScopeNames;
}

}  // namespace vantrel::pretend
