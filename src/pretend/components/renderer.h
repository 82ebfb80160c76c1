#pragma once
// Stamping pictures where the child taps: PtdRenderer makes a new copy of its stamp on every tap
// (sprinkles on a cake); PtdFoodRenderer keeps its stamps in a pool (spoonfuls of food) and wipes them
// all on an event, reusing them for later taps. Stamps last for one visit of the scene; nothing is
// saved.

#include <vector>

#include "engine/fields.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/signal.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel::pretend {

class PtdRenderer : public PtdComponentActive {
  QF_BEHAVIOUR(PtdRenderer)

 public:
  void Reflect(engine::Fields& f) override;
  // Listens to the owner's taps and hides the stamp template.
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  // While active: a new shown copy of the template, named "renderer", at the tapped screen position,
  // under the parent area.
  virtual void OnTap(engine::Vec2 pos);

  // Authored.
  engine::Ref<engine::Image> m_reference;  // the stamp template
  engine::NodeRef m_parentArea;            // where stamps are put
  bool m_hasRenderedEv = false;
  BaseSenderEv m_onRenderedEv;

 protected:
  // A new hidden copy of the template, named "renderer", under the parent area; null without one.
  engine::Image* MakeStamp() const;
  // Puts the stamp at the screen position under the parent area, at scale 1, shows it and sends
  // m_onRenderedEv when authored.
  void Place(engine::Image& stamp, engine::Vec2 pos);
  engine::Node* ParentArea() const;

 private:
  engine::Connection m_tapConnection;
};

class PtdFoodRenderer : public PtdRenderer {
  QF_BEHAVIOUR(PtdFoodRenderer)

 public:
  // A filter without fields of its own: a match wipes every stamp.
  class RendererEv : public BaseReceiverEv {};

  void Reflect(engine::Fields& f) override;
  // As the renderer, and the hidden template is the first stamp ready for use.
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  // While active: a ready stamp (a new copy when none is ready) at the tapped position.
  void OnTap(engine::Vec2 pos) override;
  // Hides every shown stamp and makes it ready again, the last shown first.
  void Flush();

  size_t ReadyCount() const { return m_renderers.size(); }
  size_t ShownCount() const { return m_showings.size(); }
  // The shown stamps, the oldest first.
  const std::vector<engine::Ref<engine::Image>>& Shown() const { return m_showings; }

  // Authored.
  std::vector<RendererEv> m_flushEvs;

 protected:
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

 private:
  // Stacks: the top is the back of each vector.
  std::vector<engine::Ref<engine::Image>> m_renderers;  // hidden stamps ready for use
  std::vector<engine::Ref<engine::Image>> m_showings;   // shown stamps
};

}  // namespace vantrel::pretend
