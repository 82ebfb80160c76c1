/*
 * Builds a view manager from the authored settings and forwards switches, listeners and frame
 * updates to it. The manager exists only once InitSceneController has run: until then updates do
 * nothing, switches return false and listeners are dropped with a warning, so add listeners after
 * initialisation.
 */
#include "ui/screen_manager.h"

#include "engine/log.h"
#include "engine/node.h"

namespace vantrel {

void CScreenManager::Reflect(engine::Fields& f) {
  f.Field("m_transitionType", m_transitionType);
  f.Field("m_viewComponents", m_viewComponents);
  f.Field("m_isStackable", m_isStackable);
  f.Field("m_onShowTweenId", m_onShowTweenId);
  f.Field("m_onHideTweenId", m_onHideTweenId);
}

void CScreenManager::InitSceneController(ISceneStarter& sceneStarter) {
  m_viewManager =
      std::make_unique<CViewManager>(m_transitionType, m_isStackable, m_onShowTweenId, m_onHideTweenId);
  std::vector<IViewComponent*> vcs;
  vcs.reserve(m_viewComponents.size());
  // An empty reference is logged with its authored index and left out, while the others keep their
  // order: for A, null, B the log names index 1 and the manager sets up A, then B.
  for (size_t i = 0; i < m_viewComponents.size(); ++i) {
    if (ViewComponent* vc = m_viewComponents[i].get()) {
      vcs.push_back(vc);
    } else {
      engine::Log::Error("screen manager " + node()->Path() + ": m_viewComponents[" + std::to_string(i) +
                         "] is not a screen or navigator; skipped");
    }
  }
  m_viewManager->SetupViewComponents(sceneStarter, vcs);
}

void CScreenManager::UpdateSceneController(float dt) {
  if (m_viewManager) m_viewManager->UpdateViewManager(dt);
}

bool CScreenManager::ShowScreen(const std::string& screenId, bool flag) {
  return m_viewManager && m_viewManager->SwitchView(screenId, flag);
}

bool CScreenManager::ShowScreen(const ViewNavigatorData& navData) {
  return ShowScreen(navData.m_viewId, navData.m_flag);
}

void CScreenManager::AddScreenListener(IViewListener* listener) {
  if (m_viewManager) {
    m_viewManager->AddViewListener(listener);
  } else {
    engine::Log::Warning("screen manager " + node()->Path() +
                         ": a listener added before initialisation is ignored");
  }
}

}  // namespace vantrel
