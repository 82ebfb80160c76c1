/*
 * Pairs the visibility states with the numbers of their ViewState enumerators and reflects both
 * authored records, using each member's own name as its field name.
 */
#include "ui/view_data.h"

#include <array>

namespace vantrel {

namespace {
constexpr std::array<engine::EnumEntry, 4> kViewStateNames{
    {{"WillAppear", 0}, {"DidAppear", 1}, {"WillDisappear", 2}, {"DidDisappear", 3}}};
}  // namespace

std::span<const engine::EnumEntry> EnumEntriesOf(ViewState) {
  return kViewStateNames;
}

void ViewData::Reflect(engine::Fields& f) {
  f.Field("m_viewId", m_viewId);
  f.Field("m_isDefault", m_isDefault);
}

void ViewNavigatorData::Reflect(engine::Fields& f) {
  f.Field("m_viewId", m_viewId);
  f.Field("m_flag", m_flag);
  f.Field("m_sfx", m_sfx);
}

}  // namespace vantrel
