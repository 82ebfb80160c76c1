#pragma once
// The counts of the analytics system's counted events, "analytic.txt". The file is written only when
// a count changes (AddCounter), never by the general save of every persister.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/persister.h"
#include "engine/behaviour.h"
#include "engine/fields.h"

namespace quenfold {

class EvCounterData {
 public:
  std::string m_eventName;
  int32_t m_counter = 0;

  void Reflect(engine::Fields& f);
};

class AnalyticPersisterData {
 public:
  std::vector<EvCounterData> m_counterData;

  void Reflect(engine::Fields& f);
};

class AnalyticPersister : public engine::Behaviour, public vantrel::IPersister<AnalyticPersisterData> {
  QF_BEHAVIOUR(AnalyticPersister)

 public:
  static constexpr std::string_view kFileName = "analytic.txt";

  void Init(vantrel::IDataSerializer& serializer) override;
  void Save(vantrel::IDataSerializer&) override {}
  void Reset(vantrel::IDataSerializer&) override {}
  void StartPersister(vantrel::GamePersisters&) override {}
  void RetryUnreadFile(vantrel::IDataSerializer& serializer) override;

  // Adds one to the event's count (a new event starts at 1), writes the file at once and returns
  // the new count. Names are compared exactly.
  int32_t AddCounter(const std::string& evName);
  // The event's count, 0 when it has none.
  int32_t GetCounter(std::string_view evName) const;

 private:
  AnalyticPersisterData m_analyticData;
  vantrel::IDataSerializer* m_dataSerializer = nullptr;  // owned by the persistence system
};

}  // namespace quenfold
