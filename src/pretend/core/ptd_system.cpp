/*
 * Exposes the system's switches as reflected fields and lets optional conditions decide whether a
 * scene may open.
 */
#include "pretend/core/ptd_system.h"

namespace vantrel::pretend {

void PtdSystem::Reflect(engine::Fields& f) {
  f.Field("IsAmazon", IsAmazon);
  f.Field("m_PPTosActive", m_PPTosActive);
  f.Field("m_adConsentActive", m_adConsentActive);
}

bool PtdSystem::CanOpenScene(const std::string& id) {
  if (OpenSceneConditions) return OpenSceneConditions(id);
  return true;
}

}  // namespace vantrel::pretend
