/*
 * Gives the engine's reflection the field names of the shared tween settings and the names and
 * numbers of their enums.
 */
#include "tween/tween_data.h"

#include <array>

namespace vantrel {

namespace {
constexpr std::array<engine::EnumEntry, 2> kTweenTypeNames{{{"To", 0}, {"By", 1}}};
constexpr std::array<engine::EnumEntry, 2> kLoopNames{{{"Restart", 0}, {"Yoyo", 1}}};
}  // namespace

// The unnamed argument's value is ignored; its type alone picks the overload, and so the table.
// The returned span stays valid because the table is static.
std::span<const engine::EnumEntry> EnumEntriesOf(TweenType) {
  return kTweenTypeNames;
}
std::span<const engine::EnumEntry> EnumEntriesOf(Loop) {
  return kLoopNames;
}

void LoopData::Reflect(engine::Fields& f) {
  f.Field("m_loopCount", m_loopCount);
  f.Field("m_loopType", m_loopType);
}

void TweenData::Reflect(engine::Fields& f) {
  f.Field("m_tweenType", m_tweenType);
  f.Field("m_easeType", m_easeType);
  f.Field("m_timeData", m_timeData);
}

void TweenCommonData::Reflect(engine::Fields& f) {
  f.Field("m_id", m_id);
  f.Field("m_otherTarget", m_otherTarget);
}

}  // namespace vantrel
