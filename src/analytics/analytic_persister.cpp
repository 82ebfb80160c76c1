/*
 * Keeps a list of event names with their counts, loaded through the serializer and handed back to
 * it after AddCounter. Init has to run before AddCounter: it loads the stored counts and keeps the
 * serializer used for saving, and without it counts grow in memory only.
 */
#include "analytics/analytic_persister.h"

#include <limits>

#include "core/data_serializer.h"

namespace quenfold {

void EvCounterData::Reflect(engine::Fields& f) {
  f.Field("m_eventName", m_eventName);
  f.Field("m_counter", m_counter);
}

void AnalyticPersisterData::Reflect(engine::Fields& f) {
  f.Field("m_counterData", m_counterData);
}

void AnalyticPersister::Init(vantrel::IDataSerializer& serializer) {
  m_dataSerializer = &serializer;
  serializer.LoadOrCreate(m_analyticData, kFileName, "analytic doesnt exist, create new");
}

void AnalyticPersister::RetryUnreadFile(vantrel::IDataSerializer& serializer) {
  serializer.RetryUnread(m_analyticData, kFileName);
}

int32_t AnalyticPersister::AddCounter(const std::string& evName) {
  EvCounterData* entry = nullptr;
  for (EvCounterData& e : m_analyticData.m_counterData)
    if (e.m_eventName == evName) {
      entry = &e;
      break;
    }
  if (!entry) {
    m_analyticData.m_counterData.push_back({evName, 0});
    // Looked up after the push_back, which may move the entries and would leave an earlier pointer
    // dangling.
    entry = &m_analyticData.m_counterData.back();
  }
  // A count at 2147483647 stays there, since signed overflow is undefined; it is still saved and
  // returned.
  if (entry->m_counter < std::numeric_limits<int32_t>::max()) ++entry->m_counter;
  const int32_t count = entry->m_counter;
  if (m_dataSerializer) m_dataSerializer->Save(m_analyticData, kFileName);
  return count;
}

int32_t AnalyticPersister::GetCounter(std::string_view evName) const {
  for (const EvCounterData& e : m_analyticData.m_counterData)
    if (e.m_eventName == evName) return e.m_counter;
  return 0;
}

}  // namespace quenfold
