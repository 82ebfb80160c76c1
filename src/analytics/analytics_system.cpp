/*
 * Passes events on to the bindings found below its node and answers those that count with
 * milestone names. A counted event goes out through CheckEventCounter, and a binding that counts
 * calls back into CheckEvCounter, which consults and raises the persister's count. InitSystem
 * fills the list of bindings and StartSystem finds the persister; before them events reach nobody
 * and no milestone is given.
 */
#include "analytics/analytics_system.h"

#include "analytics/analytic_persister.h"
#include "core/game_persisters.h"
#include "core/vantrel_engine.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"

namespace quenfold {

void AnalyticEventCounter::Reflect(engine::Fields& f) {
  f.Field("m_evName", m_evName);
  f.Field("m_counter", m_counter);
}

void AnalyticsSystem::Reflect(engine::Fields& f) {
  f.Field("m_eventWatchInterstitial", m_eventWatchInterstitial);
  f.Field("m_eventsWithCounter", m_eventsWithCounter);
}

void AnalyticsSystem::InitSystem() {
  const engine::App* application = app();
  const std::string logPath = application ? application->Option(kLogOption) : std::string();
  if (!logPath.empty()) {
    // The log node has to exist before the bindings are collected below, or it would receive no
    // events.
    engine::Node* logNode = node()->AddChild("AnalyticsLog");
    logNode->AddBehaviour<AnalyticsLogManager>(logPath);
    engine::Log::Info("analytics: every event is appended to " + logPath);
  }
  m_managers = node()->GetBehavioursInChildren<IAnalyticsManager>(true);
  for (IAnalyticsManager* manager : m_managers) manager->InitAnalyticsManager(*this);
}

void AnalyticsSystem::StartSystem(vantrel::VantrelEngine& gameEngine) {
  auto* persisters = gameEngine.GetSystem<vantrel::GamePersisters>();
  m_persister = persisters ? persisters->GetPersister<AnalyticPersister>() : nullptr;
}

void AnalyticsSystem::SendEvent(const std::string& name) {
  for (IAnalyticsManager* manager : m_managers) manager->SendEvent(name);
}

void AnalyticsSystem::CheckEventCounter(const std::string& name) {
  for (IAnalyticsManager* manager : m_managers) manager->CheckEventCounter(name);
}

std::string AnalyticsSystem::CheckEvCounter(const std::string& evName) {
  for (const AnalyticEventCounter& counter : m_eventsWithCounter)
    if (counter.m_evName == evName) return CheckEvCounter(&counter);
  return {};
}

std::string AnalyticsSystem::CheckEvCounter(const AnalyticEventCounter* evTrack) {
  if (!evTrack || !m_persister) return {};
  const int32_t stored = m_persister->GetCounter(evTrack->m_evName);
  // Stops before counting once the last milestone is behind, so the file is no longer written.
  // With milestones 1, 3, 5 a stored 4 passes (5 is not below 5) and becomes 5, while a stored 5
  // ends here (5 is below 6).
  if (evTrack->m_counter.empty() || evTrack->m_counter.back() < stored + 1) return {};
  const int32_t n = m_persister->AddCounter(evTrack->m_evName);
  // A count between milestones is already saved but yields nothing: with 1, 3, 5 the second event
  // stores 2 and returns an empty string.
  for (const int32_t milestone : evTrack->m_counter)
    if (milestone == n) return evTrack->m_evName + std::to_string(n);
  return {};
}

}  // namespace quenfold
