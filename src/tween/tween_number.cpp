/*
 * Plays a count as a chain of one node whose two ends both come from the authored record. As no
 * start is read from the target, playing again gives the same count whatever is displayed.
 */
#include "tween/tween_number.h"

#include <utility>

namespace vantrel {

void NumberData::Reflect(engine::Fields& f) {
  f.Field("m_from", m_from);
  f.Field("m_to", m_to);
  f.Field("m_easeType", m_easeType);
  f.Field("m_timeData", m_timeData);
}

CTweenNumber::CTweenNumber(std::string id, TargetType type, engine::Node* node, const NumberData& data)
    : CTweenNumber(std::move(id), type, node, data, LoopData(0)) {}

CTweenNumber::CTweenNumber(std::string id, TargetType type, engine::Node* node, const NumberData& data,
                           const LoopData& loop)
    : CTweenBase(std::move(id), type, node, loop), m_data(data) {}

CTweenNumber::CTweenNumber(engine::Node* node, const NumberData& data)
    : CTweenNumber(TweenIdOf(node), TargetType::Text, node, data) {}

void CTweenNumber::Play() {
  if (PlayWithoutTarget()) return;
  // Both ends are absolute numbers, so the type is fixed to To and no running value is carried as
  // in the multi-step tweens.
  m_tween.BeginChain().emplace_back(m_data.m_from, m_data.m_to,
                                    TweenData(TweenType::To, m_data.m_easeType, m_data.m_timeData));
  m_tween.PlayChain(m_loop);
}

}  // namespace vantrel
