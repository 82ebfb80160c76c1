#pragma once
// CScreenManager: the scene controller that owns a scene's view manager. At initialisation it creates
// the manager and sets up its authored screens and navigators in order, which shows the default
// screens; every frame it advances the transitions.

#include <memory>
#include <string>
#include <vector>

#include "core/scene_controller.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "tween/tween_chainer.h"
#include "ui/view_component.h"
#include "ui/view_manager.h"

namespace vantrel {

class CScreenManager : public engine::Behaviour, public ISceneController {
  QF_BEHAVIOUR(CScreenManager)

 public:
  void Reflect(engine::Fields& f) override;

  void InitSceneController(ISceneStarter& sceneStarter) override;
  void StartSceneController(ISceneStarter&) override {}
  void UpdateSceneController(float dt) override;

  // False when the switch is refused (unknown id, already in that state, or a transition running in
  // a switching manager), and before the controller has been initialised.
  bool ShowScreen(const std::string& screenId, bool flag);
  bool ShowScreen(const ViewNavigatorData& navData);
  void AddScreenListener(IViewListener* listener);

  // Null before InitSceneController.
  CViewManager* ViewManager() const { return m_viewManager.get(); }
  bool IsTransitioning() const { return m_viewManager && m_viewManager->IsTransitioning(); }

  // Authored.
  TweenerType m_transitionType = TweenerType::Simultaneous;
  std::vector<engine::Ref<ViewComponent>> m_viewComponents;
  bool m_isStackable = false;
  std::string m_onShowTweenId = "onshowscreen";
  std::string m_onHideTweenId = "onhidescreen";

 private:
  std::unique_ptr<CViewManager> m_viewManager;
};

}  // namespace vantrel
