/*
 * Turns wash and rinse events into foam patches that appear and shrink. InitComponent clears the
 * state and builds the patches; ReactToEvent shows a patch or switches m_isCleaning;
 * UpdateComponent does the shrinking frame by frame and reports when the last patch has gone.
 */
#include "game/care/bath_body_soap_controller.h"

#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/world.h"
#include "game/care/bath_body_soap.h"
#include "game/care/screen_box.h"

namespace quenfold {

using vantrel::pretend::PtdComponentActive;

void BathBodySoapController::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_template", m_template);
  f.Field("m_spongeSoapPlace", m_spongeSoapPlace);
  f.Field("m_total", m_total);
  f.Field("m_onWashBody", m_onWashBody);
  f.Field("m_onStartCleanBody", m_onStartCleanBody);
  f.Field("m_onStopCleanBody", m_onStopCleanBody);
  f.Field("m_rinseArea", m_rinseArea);
  f.Field("m_onAllCleanEv", m_onAllCleanEv);
}

void BathBodySoapController::InitComponent(vantrel::ISceneStarter& sceneStarter,
                                           vantrel::pretend::IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_indexSelected = 0;
  m_isCleaning = false;
  m_isSoaped = false;
  CreatePatches();
}

void BathBodySoapController::CreatePatches() {
  m_bodySoap.clear();
  engine::Node* templ = m_template.get();
  if (!templ) {
    if (m_total > 0)
      engine::Log::Warning("BathBodySoapController on " + node()->Path() + " has no foam template");
    return;
  }
  if (templ == node() || node()->IsDescendantOf(templ)) {
    engine::Log::Warning("BathBodySoapController on " + node()->Path() +
                         ": the foam template cannot be the controller's own node or above it");
    return;
  }
  // The template carries the patch behaviour before it is copied, so every copy carries one too.
  if (!templ->GetBehaviour<BathBodySoap>()) templ->AddBehaviour<BathBodySoap>();
  // A negative m_total must not reach the cast, where it would turn into an enormous size.
  m_bodySoap.reserve(m_total > 0 ? static_cast<size_t>(m_total) : 0);
  for (int i = 0; i < m_total; ++i) {
    // Patch 0 is the template itself, moved under this node; a failed copy ends the loop, leaving
    // fewer patches than m_total.
    engine::Node* patch = i == 0 ? templ : world()->Instantiate(*templ, node());
    if (!patch) break;  // Instantiate has logged why
    patch->SetName("bdsoap" + std::to_string(i));
    if (i == 0) patch->SetParent(node(), false);
    BathBodySoap* soap = patch->GetBehaviour<BathBodySoap>();
    soap->InitBodySoap(*this);
    m_bodySoap.push_back(soap);
  }
}

int BathBodySoapController::GetBodySoapIndex() {
  if (m_total <= 0) return 0;
  ++m_indexSelected;
  if (m_indexSelected >= m_total) m_indexSelected = 0;
  return m_indexSelected;
}

bool BathBodySoapController::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  if (m_onWashBody.Matches(ev, scope)) {
    if (m_bodySoap.empty() || !m_spongeSoapPlace) return true;
    const int index = GetBodySoapIndex();
    // The index wraps at m_total, not at the number of patches made. With m_total 5 and 3 patches,
    // strokes on 3 and 4 show nothing.
    if (index < static_cast<int>(m_bodySoap.size())) {
      m_bodySoap[static_cast<size_t>(index)]->Show(m_spongeSoapPlace->rect());
      m_isSoaped = true;
    }
    return true;
  }
  if (m_onStartCleanBody.Matches(ev, scope)) {
    m_isCleaning = true;
    return true;
  }
  if (m_onStopCleanBody.Matches(ev, scope)) {
    m_isCleaning = false;
    return true;
  }
  return false;
}

void BathBodySoapController::UpdateComponent(float dt) {
  if (!IsActive() || !m_isCleaning) return;
  const engine::Node* rinse = m_rinseArea.get();
  const ScreenBox water = rinse ? ScreenBox::Of(rinse->rect()) : ScreenBox{};
  bool anyLeft = false;
  for (BathBodySoap* patch : m_bodySoap) {
    if (!patch->IsActive()) continue;
    // Without a rinse area each shown patch shrinks. At 0.2 per second, one of scale 0.7 lasts 3.5
    // seconds under water.
    if (!rinse || ScreenBox::Of(patch->rect()).Overlaps(water)) patch->UpdateBodySoap(dt);
    // Asked again after shrinking, which may just have hidden the patch. Patches outside the water
    // count as left too.
    anyLeft = anyLeft || patch->IsActive();
  }
  if (m_isSoaped && !anyLeft) {
    // Cleared before the broadcast, so a wash event raised in response can set it again without
    // being overwritten.
    m_isSoaped = false;
    BroadcastEvent(m_onAllCleanEv);
  }
}

}  // namespace quenfold
