#pragma once
// The contracts between views (screens), the manager that switches them, the listeners told of
// their visibility changes, and the scene parts the manager sets up.

#include <string>
#include <vector>

#include "ui/view_data.h"

namespace vantrel {

class ISceneStarter;
class ITween;
class IViewManager;

class IView {
 public:
  virtual ~IView() = default;
  virtual const vantrel::ViewData& ViewData() const = 0;
  // The view's tweens, among which the manager picks the show and hide transitions by id.
  virtual const std::vector<ITween*>& Tweens() const = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
};

class IViewListener {
 public:
  virtual ~IViewListener() = default;
  virtual void OnChangeVisibility(const std::string& viewId, ViewState state) = 0;
};

class IViewManager {
 public:
  virtual ~IViewManager() = default;
  // A transition is running.
  virtual bool IsTransitioning() const = 0;
  virtual void AddView(IView* view, bool isDefault) = 0;
  virtual void AddViewListener(IViewListener* listener) = 0;
  // False, and nothing changes, when the switch is refused.
  virtual bool SwitchView(const std::string& viewId, bool flag) = 0;
  // Tells every listener.
  virtual void OnSwitchedView(const std::string& viewId, ViewState state) = 0;
  virtual void UpdateViewManager(float dt) = 0;
};

class IViewComponent {
 public:
  virtual ~IViewComponent() = default;
  virtual void Setup(ISceneStarter& sceneStarter, IViewManager& viewManager) = 0;
};

}  // namespace vantrel
