#pragma once
// ScreenNavigator: a tappable element that switches a screen (shows or hides it) and, when the
// switch happens, plays its sound. It can also keep nodes of its own (a highlight, a badge) active
// exactly while its screen is appearing or shown.

#include <memory>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "ui/gesture_handler.h"
#include "ui/view_component.h"
#include "ui/view_data.h"

namespace vantrel {

class SfxManager;

class ScreenNavigator : public ViewComponent, public IViewListener {
  QF_BEHAVIOUR(ScreenNavigator)

 public:
  void Reflect(engine::Fields& f) override;

  // Finds the sound-effect manager through the engine, keeps the manager, listens for taps on its own node,
  // and, when it has listener nodes, listens for visibility changes.
  void Setup(ISceneStarter& sceneStarter, IViewManager& viewManager) override;
  // Switches; only a switch that happens plays the sound.
  void OnTap(engine::Vec2 pos);
  // The same as a tap, for code that switches screens on its own.
  void ForceTap();
  // For its own view id (compared exactly): activates the listener nodes while the view appears or
  // is shown, deactivates them while it disappears or is hidden.
  void OnChangeVisibility(const std::string& viewId, ViewState state) override;

  CGestureHandler* TapHandler() const { return m_tapHandler.get(); }

  // Authored.
  ViewNavigatorData m_data;
  std::vector<engine::NodeRef> m_listeners;

 private:
  IViewManager* m_viewManager = nullptr;
  std::unique_ptr<CGestureHandler> m_tapHandler;
  engine::Connection m_tapConnection;
  SfxManager* m_sfxManager = nullptr;  // null without an audio system: the navigator is silent
};

}  // namespace vantrel
