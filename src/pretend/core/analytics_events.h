#pragma once
// What the pretend-play layer's analytics component needs from the analytics system, which is built
// in a layer above this one: the system implements this and is found among the engine's systems.
// Without one, the component reports nothing.

#include <string>

namespace vantrel::pretend {

class IAnalyticsEvents {
 public:
  virtual ~IAnalyticsEvents() = default;
  // Reports a named game event to every analytics service binding.
  virtual void SendEvent(const std::string& name) = 0;
  // Reports a counted event: each binding decides whether to count it towards its milestones.
  virtual void CheckEventCounter(const std::string& name) = 0;
};

}  // namespace vantrel::pretend
