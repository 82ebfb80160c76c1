#pragma once
// The analytics service bindings. IAnalyticsManager is what the analytics system hands named events
// to; every binding is a behaviour on the system's node or below it.
//
// AnalyticsServiceManager is the game's one service: it accepts every call and does nothing, so no
// event ever leaves the machine. AnalyticsLogManager is for scene authors: bound only when the game is
// started with --analytics-log FILE, it appends each event to that file as one JSON line, so an
// author can see what a scene reports. It also counts the counted events (the service binding does
// not) and writes the milestone event when one is reached.

#include <string>

#include "engine/behaviour.h"

namespace quenfold {

class AnalyticsSystem;

class IAnalyticsManager {
 public:
  virtual ~IAnalyticsManager() = default;
  virtual void InitAnalyticsManager(AnalyticsSystem& analyticsSystem) = 0;
  virtual void SendEvent(const std::string& ev) = 0;
  virtual void OnWatchInterstitial() = 0;
  virtual void CheckEventCounter(const std::string& ev) = 0;
};

class AnalyticsServiceManager : public engine::Behaviour, public IAnalyticsManager {
  QF_BEHAVIOUR(AnalyticsServiceManager)

 public:
  void InitAnalyticsManager(AnalyticsSystem&) override {}
  void SendEvent(const std::string&) override {}
  void OnWatchInterstitial() override {}
  void CheckEventCounter(const std::string&) override {}
};

class AnalyticsLogManager : public engine::Behaviour, public IAnalyticsManager {
  QF_BEHAVIOUR(AnalyticsLogManager)

 public:
  AnalyticsLogManager() = default;
  explicit AnalyticsLogManager(std::string path) : m_path(std::move(path)) {}

  void InitAnalyticsManager(AnalyticsSystem& analyticsSystem) override { m_system = &analyticsSystem; }
  void SendEvent(const std::string& ev) override;
  void OnWatchInterstitial() override;
  void CheckEventCounter(const std::string& ev) override;

  // {"time":SECONDS,"event":"NAME"} (the time since the game started; the name escaped as JSON).
  static std::string Line(double time, const std::string& ev);
  const std::string& Path() const { return m_path; }

 private:
  void Append(const std::string& ev);

  std::string m_path;
  AnalyticsSystem* m_system = nullptr;
  bool m_failed = false;  // a failed write is logged once, then the log stays quiet
};

}  // namespace quenfold
