/*
 * Adds the four analytics behaviours to the given registry; the counter classes are not behaviours
 * and are reflected as fields of their owners.
 */
#include "analytics/analytics_types.h"

#include "analytics/analytic_persister.h"
#include "analytics/analytics_manager.h"
#include "analytics/analytics_system.h"
#include "engine/type_registry.h"

namespace quenfold {

void RegisterAnalyticsTypes(engine::TypeRegistry& registry) {
  registry.Register<AnalyticsSystem>();
  registry.Register<AnalyticsServiceManager>();
  registry.Register<AnalyticsLogManager>();
  registry.Register<AnalyticPersister>();
}

}  // namespace quenfold
