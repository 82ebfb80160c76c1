/*
 * Hands both ranges to the field visitor under their member names.
 */
#include "foundation/time_data.h"

namespace vantrel {

void TimeData::Reflect(engine::Fields& f) {
  f.Field("m_duration", m_duration);
  f.Field("m_delay", m_delay);
}

}  // namespace vantrel
