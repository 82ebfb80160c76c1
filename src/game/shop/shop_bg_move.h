#pragma once
// The shop's long background (the aisle) gliding sideways on its own: from where it is until its far
// edge meets the far edge of the visible area (m_targetRect), at m_speed canvas units a second
// (negative for a leftward glide). It starts when the scene starts (m_moveOnStart) or on one of its
// filters; when it arrives it says so: "ev_move_done" from the node's name for the start glide, the
// filter's own m_onMoveDone otherwise.

#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace quenfold {

class ShopBGMove : public vantrel::pretend::PtdComponentActive,
                   public vantrel::pretend::IUpdateableComponent {
  QF_BEHAVIOUR(ShopBGMove)

 public:
  using BaseReceiverEv = vantrel::pretend::BaseReceiverEv;
  using BaseSenderEv = vantrel::pretend::BaseSenderEv;
  using EventScope = vantrel::pretend::EventScope;

  static constexpr std::string_view kMoveDoneEventId = "ev_move_done";

  // A filter that starts the glide, and what it sends on arrival.
  class MoveToAnchoredTargetEv : public BaseReceiverEv {
   public:
    BaseSenderEv m_onMoveDone;
    void Reflect(engine::Fields& f) override;
  };

  void Reflect(engine::Fields& f) override;
  void InitComponent(vantrel::ISceneStarter& sceneStarter,
                     vantrel::pretend::IGameController& gameController) override;
  void OnStartGame() override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  // Sends the arrival event of the glide that arrived last.
  void GenerateMoveDoneEvent();

  bool IsMoving() const { return m_selectedEvent >= 0; }
  float TargetMove() const { return m_targetMove; }

  // Authored.
  std::vector<MoveToAnchoredTargetEv> m_moveToAnchoredTargetEvs;
  engine::NodeRef m_targetRect;  // the visible area
  bool m_moveOnStart = false;
  float m_speed = 0.0f;

 private:
  engine::RectTransform* m_uiRect = nullptr;
  float m_targetMove = 0.0f;
  bool m_decidedCanvasSize = false;
  int m_selectedEvent = -1;
  int m_arrivedEvent = -1;       // the filter whose glide arrived last
  BaseSenderEv m_startMoveDone;  // built once: the arrival of the start glide
};

}  // namespace quenfold
