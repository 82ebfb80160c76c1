/*
 * Works out the height by which an object is ordered in depth, and moves the object in front of
 * its siblings. InitComponent settles the layer area once, the authored one or else the owner's
 * root rect; Pivot measures from that choice and SortLayer acts on the owner's node.
 */
#include "pretend/components/layerable.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "foundation/ui_rect_extensions.h"
#include "pretend/core/ptd_object.h"

namespace vantrel::pretend {

void PtdLayerable::Reflect(engine::Fields& f) {
  PtdComponentBase::Reflect(f);
  f.Field("m_layerableArea", m_layerableArea);
}

void PtdLayerable::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  m_layerArea = m_layerableArea;
  if (m_layerArea) return;
  if (Owner() && Owner()->RootUiRect()) m_layerArea = engine::NodeRef(Owner()->RootUiRect()->node());
  engine::Log::Warning("PtdLayerable on " + node()->Path() +
                       " has no layer area; the object's own rect gives its foot line");
}

engine::RectTransform* PtdLayerable::LayerArea() const {
  return m_layerArea ? &m_layerArea->rect() : nullptr;
}

float PtdLayerable::Pivot() const {
  const engine::RectTransform* root = Owner() ? Owner()->RootUiRect() : nullptr;
  if (!root) return 0.0f;
  const engine::RectTransform* area = LayerArea();
  // With y 100 and an area 80 high the foot line is 100 - 40 = 60; with no area it is y itself.
  const float halfHeight = area ? UiRectExtensions::Height(*area) * 0.5f : 0.0f;
  return UiRectExtensions::Y(*root) - halfHeight;
}

void PtdLayerable::SortLayer() {
  // When siblings are sorted in turn, the one sorted last ends up in front.
  if (Owner() && Owner()->node()) Owner()->node()->SetAsLastSibling();
}

}  // namespace vantrel::pretend
