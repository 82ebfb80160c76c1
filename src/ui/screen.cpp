/*
 * Implements a view on top of a node, whose own active flag is the visibility state.
 */
#include "ui/screen.h"

#include "engine/node.h"
#include "tween/i_tween.h"

namespace vantrel {

void CScreen::Reflect(engine::Fields& f) {
  f.Field("m_data", m_data);
}

void CScreen::Setup(ISceneStarter&, IViewManager& viewManager) {
  m_viewManager = &viewManager;
  m_tweens = node()->GetBehavioursInChildren<ITween>(true);
  // Comes last, so the tween list is already filled when the manager receives this view.
  viewManager.AddView(this, m_data.m_isDefault);
}

bool CScreen::Visible() const {
  return node()->activeSelf();
}

void CScreen::SetVisible(bool visible) {
  node()->SetActive(visible);
}

}  // namespace vantrel
