/*
 * Clamps the alpha of the image on its own node in response to two events, each correcting just
 * one end of the range. The image is looked up once at set-up; without it events are still matched
 * and taken, but change nothing.
 */
#include "game/care/bath_soap_alpha_controller.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui_elements.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

void BathSoapAlphaController::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_onSoapStart", m_onSoapStart);
  f.Field("m_onDrag", m_onDrag);
}

void BathSoapAlphaController::InitComponent(vantrel::ISceneStarter& sceneStarter,
                                            vantrel::pretend::IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_image = node()->GetBehaviour<engine::Image>();
  if (!m_image)
    engine::Log::Warning("BathSoapAlphaController on " + node()->Path() +
                         " has no image on its node to keep in range");
}

bool BathSoapAlphaController::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  if (m_onSoapStart.Matches(ev, scope)) {
    // An alpha of -0.3 becomes 0 here, while 1.4 is left for the drag event. This filter is tested
    // first, so an event matching both gets only this correction.
    if (m_image && m_image->color.a < 0.0f) m_image->color.a = 0.0f;
    return true;
  }
  if (m_onDrag.Matches(ev, scope)) {
    if (m_image && m_image->color.a > 1.0f) m_image->color.a = 1.0f;
    return true;
  }
  return false;
}

}  // namespace quenfold
