#pragma once
// The foam on the bathing character. Each scrub stroke (m_onWashBody) shows the next of a fixed set
// of foam patches at the sponge's soap place, with a random turn and size; the patches are reused in
// turn, so a patch still shown elsewhere jumps to the sponge. While the body is rinsed (between
// m_onStartCleanBody and m_onStopCleanBody) every shown patch shrinks until it vanishes; rinsing
// stopped half-way leaves the patches at their reduced size.
//
// With m_rinseArea only the patches under it shrink (the water falls there and nowhere else). When the
// body was soaped and rinsing takes away its last patch, m_onAllCleanEv is sent, once per soaping.
//
// The patches are children of this component's node: the authored template is patch 0, the others
// are copies of it made at set-up and named "bdsoap" + index. Nothing here is saved.

#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace quenfold {

class BathBodySoap;

class BathBodySoapController : public vantrel::pretend::PtdComponentActive,
                               public vantrel::pretend::IUpdateableComponent {
  QF_BEHAVIOUR(BathBodySoapController)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  void Reflect(engine::Fields& f) override;
  void InitComponent(vantrel::ISceneStarter& sceneStarter,
                     vantrel::pretend::IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  // Advances the patch in use by one, wrapping to 0 at m_total, and returns it: the first stroke uses
  // patch 1 and patch 0 comes last.
  int GetBodySoapIndex();

  // --- queries ---
  const std::vector<BathBodySoap*>& Patches() const { return m_bodySoap; }
  int IndexSelected() const { return m_indexSelected; }
  bool IsCleaning() const { return m_isCleaning; }

  // Authored.
  engine::NodeRef m_template;         // the first foam patch, also the template of the others
  engine::NodeRef m_spongeSoapPlace;  // the rect on the sponge where a new patch appears
  int32_t m_total = 0;
  BaseReceiverEv m_onWashBody;
  BaseReceiverEv m_onStartCleanBody;
  BaseReceiverEv m_onStopCleanBody;
  engine::NodeRef m_rinseArea;  // optional: only patches under it are rinsed
  BaseSenderEv m_onAllCleanEv;

  bool IsSoaped() const { return m_isSoaped; }

 private:
  void CreatePatches();

  // Made once at set-up; never changes afterwards, so the frame walk needs no guard.
  std::vector<BathBodySoap*> m_bodySoap;
  int m_indexSelected = 0;
  bool m_isCleaning = false;
  bool m_isSoaped = false;  // scrubbed since the body was last rinsed clean
};

}  // namespace quenfold
