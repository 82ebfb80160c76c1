/*
 * Turns a tap on its node into a view switch, with a sound when the switch is accepted, and
 * mirrors the target view's visibility onto a list of nodes. Setup supplies the manager and
 * connects the tap; before it, a forced tap does nothing.
 */
#include "ui/screen_navigator.h"

#include "audio/audio_system.h"
#include "audio/sfx_manager.h"
#include "core/scene_controller.h"
#include "core/vantrel_engine.h"
#include "engine/node.h"

namespace vantrel {

void ScreenNavigator::Reflect(engine::Fields& f) {
  f.Field("m_data", m_data);
  f.Field("m_listeners", m_listeners);
  f.Method("ForceTap", this, &ScreenNavigator::ForceTap);
}

void ScreenNavigator::Setup(ISceneStarter& sceneStarter, IViewManager& viewManager) {
  VantrelEngine* gameEngine = sceneStarter.Engine();
  AudioSystem* audio = gameEngine ? gameEngine->GetSystem<AudioSystem>() : nullptr;
  m_sfxManager = audio ? audio->GetManager<SfxManager>() : nullptr;
  m_viewManager = &viewManager;
  m_tapHandler = std::make_unique<CGestureHandler>(*node());
  m_tapHandler->SetTappable();
  m_tapConnection = m_tapHandler->OnTapListeners.Connect([this](engine::Vec2 pos) { OnTap(pos); });
  // With no nodes to toggle, a visibility change would have no effect here, so the manager is not
  // asked to report any.
  if (!m_listeners.empty()) viewManager.AddViewListener(this);
}

void ScreenNavigator::OnTap(engine::Vec2) {
  if (!m_viewManager || !m_viewManager->SwitchView(m_data.m_viewId, m_data.m_flag)) return;
  if (m_sfxManager) m_sfxManager->PlaySound(m_data.m_sfx);
}

void ScreenNavigator::ForceTap() {
  OnTap({});
}

void ScreenNavigator::OnChangeVisibility(const std::string& viewId, ViewState state) {
  if (viewId != m_data.m_viewId) return;
  // The nodes go on as soon as the view begins to appear; any other state switches them off.
  const bool active = state == ViewState::WillAppear || state == ViewState::DidAppear;
  for (const engine::NodeRef& n : m_listeners)
    if (n) n->SetActive(active);
}

}  // namespace vantrel
