/*
 * Turns events into JSON lines at the end of a local file. Plain events go straight to Append,
 * while counted ones first ask the analytics system, whose answer is the milestone name or an
 * empty string.
 */
#include "analytics/analytics_manager.h"

#include <fstream>

#include "analytics/analytics_system.h"
#include "engine/app.h"
#include "engine/json_writer.h"
#include "engine/log.h"

namespace quenfold {

std::string AnalyticsLogManager::Line(double time, const std::string& ev) {
  engine::JsonWriter writer;
  writer.BeginObject();
  writer.Key("time");
  writer.Double(time);
  writer.Key("event");
  writer.String(ev);
  writer.EndObject();
  return writer.Take();
}

void AnalyticsLogManager::Append(const std::string& ev) {
  // An empty event is the system's answer when no milestone was reached, so it leaves no line.
  if (m_path.empty() || ev.empty()) return;
  const engine::App* application = app() ? app() : engine::App::Instance();
  // Opened anew for each event, in append mode, so earlier lines stay and closing flushes this
  // one.
  std::ofstream out(m_path, std::ios::app | std::ios::binary);
  if (out) out << Line(application ? application->time() : 0.0, ev) << '\n';
  if (!out && !m_failed) {
    m_failed = true;
    engine::Log::Warning("analytics log: cannot append to " + m_path + "; events are no longer written");
  }
}

void AnalyticsLogManager::SendEvent(const std::string& ev) {
  Append(ev);
}

void AnalyticsLogManager::OnWatchInterstitial() {
  if (m_system) Append(m_system->CheckOnWatchInterstitial());
}

void AnalyticsLogManager::CheckEventCounter(const std::string& ev) {
  if (m_system) Append(m_system->CheckEvCounter(ev));
}

}  // namespace quenfold
