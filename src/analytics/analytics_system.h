#pragma once
// The analytics system: game events of interest, named by the scene authors, are handed to every
// analytics service binding under the system's node. A counting facility turns repeated events into
// milestone events: a counter with milestones (1, 3, 5) for "A" yields "A1" the first time, "A3" the
// third and "A5" the fifth, and stops counting after its last milestone; the counts are kept in
// "analytic.txt" by the AnalyticPersister.
//
// Nothing leaves the machine: the game's only service binding does nothing, and the log binding of
// --analytics-log FILE writes to a local file.

#include <cstdint>
#include <string>
#include <vector>

#include "analytics/analytics_manager.h"
#include "core/system.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "pretend/core/analytics_events.h"

namespace quenfold {

class AnalyticPersister;

class AnalyticEventCounter {
 public:
  std::string m_evName;
  std::vector<int32_t> m_counter;  // the milestones, ascending; counting ends after the last

  void Reflect(engine::Fields& f);
};

class AnalyticsSystem : public engine::Behaviour,
                        public vantrel::ISystem,
                        public vantrel::pretend::IAnalyticsEvents {
  QF_BEHAVIOUR(AnalyticsSystem)

 public:
  // The application option that names the log file of the log binding.
  static constexpr std::string_view kLogOption = "analytics-log";

  void Reflect(engine::Fields& f) override;

  // Binds the log service when the option is given, then collects every binding (inactive ones
  // included) and initialises each, in order.
  void InitSystem() override;
  void StartSystem(vantrel::VantrelEngine& gameEngine) override;
  void UpdateSystem(float) override {}
  void OnChangeScene(int) override {}

  // The first binding that is a T, or null.
  template <class T>
  T* GetManager() const {
    for (IAnalyticsManager* m : m_managers)
      if (auto* t = dynamic_cast<T*>(m)) return t;
    return nullptr;
  }
  const std::vector<IAnalyticsManager*>& Managers() const { return m_managers; }

  // --- IAnalyticsEvents: forwarded to every binding ---
  void SendEvent(const std::string& name) override;
  void CheckEventCounter(const std::string& name) override;

  // The milestone event of the first counter named exactly `evName`, or empty (see the top).
  std::string CheckEvCounter(const std::string& evName);
  std::string CheckEvCounter(const AnalyticEventCounter* evTrack);
  std::string CheckOnWatchInterstitial() { return CheckEvCounter(&m_eventWatchInterstitial); }

  // Authored.
  AnalyticEventCounter m_eventWatchInterstitial;
  std::vector<AnalyticEventCounter> m_eventsWithCounter;

 private:
  AnalyticPersister* m_persister = nullptr;
  // Filled once in InitSystem; the bindings live on the system's own nodes for the whole run.
  std::vector<IAnalyticsManager*> m_managers;
};

}  // namespace quenfold
