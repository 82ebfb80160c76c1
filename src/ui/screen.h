#pragma once
// CScreen: a panel of the scene's user interface, shown and hidden as a whole by a screen manager.
// Its transitions are the tween behaviours on its node and below whose ids are the manager's show
// and hide ids; it is visible exactly while its node is active.

#include <vector>

#include "engine/fields.h"
#include "ui/view_component.h"
#include "ui/view_data.h"

namespace vantrel {

class CScreen : public ViewComponent, public IView {
  QF_BEHAVIOUR(CScreen)

 public:
  void Reflect(engine::Fields& f) override;

  // Keeps the manager, collects the tween behaviours of its subtree (inactive ones included), and
  // registers itself with the manager.
  void Setup(ISceneStarter& sceneStarter, IViewManager& viewManager) override;
  const vantrel::ViewData& ViewData() const override { return m_data; }
  const std::vector<ITween*>& Tweens() const override { return m_tweens; }
  bool Visible() const override;
  void SetVisible(bool visible) override;

  // Authored.
  vantrel::ViewData m_data;

 private:
  IViewManager* m_viewManager = nullptr;
  std::vector<ITween*> m_tweens;
};

}  // namespace vantrel
