#pragma once
// CViewManager: registers a scene's views, shows the default ones at start, and switches views with
// their authored show and hide transitions, which it runs in its own tween chainer. A switching
// manager shows one view at a time and refuses switches while a transition runs; a stackable one
// opens views on top of each other at any time (pop-ups).

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "tween/tween_chainer.h"
#include "ui/i_view.h"

namespace vantrel {

class CViewManager final : public IViewManager {
 public:
  CViewManager(TweenerType transitionType, bool isStackable, std::string showTweenId,
               std::string hideTweenId);
  CViewManager(const CViewManager&) = delete;
  CViewManager& operator=(const CViewManager&) = delete;

  // Setup(sceneStarter, this) on each component in order, then StartView().
  void SetupViewComponents(ISceneStarter& sceneStarter, std::span<IViewComponent* const> vcs);

  bool IsTransitioning() const override { return m_tweener.IsPlaying(); }
  // Registers the view under its id and sets up each of its tweens. A second view with an id already
  // registered is logged and left out.
  void AddView(IView* view, bool isDefault) override;
  void AddViewListener(IViewListener* listener) override;
  bool SwitchView(const std::string& viewId, bool flag) override;
  void OnSwitchedView(const std::string& viewId, ViewState state) override;
  void UpdateViewManager(float dt) override { m_tweener.Update(dt); }

  // Every registered view in registration order: the defaults are shown, the others hidden at once.
  void StartView();
  // Refuses (false) a view already in the requested state, and any switch of a switching manager
  // during a transition; a switching manager hides the top view before it shows another.
  bool TryShow(IView* view, bool flag);
  // Plays the view's transition (or changes its visibility at once when it has none) and pushes it
  // on, or pops the top off, the shown stack.
  void ShowView(IView* view, bool flag);

  IView* FindView(const std::string& viewId) const;
  // Shown views, most recent last.
  const std::vector<IView*>& Showings() const { return m_showings; }
  CTweenChainer& Tweener() { return m_tweener; }
  bool IsStackable() const { return m_isStackable; }

 private:
  // Ids compare exactly here (a dictionary of screens); transitions are picked by the id rule.
  std::unordered_map<std::string, IView*> m_views;
  std::vector<IView*> m_viewOrder;  // registration order, for StartView
  std::vector<IView*> m_showings;   // a stack: the top is the back
  // Told in the order they were added, each once. Walked by index, so a listener added while the
  // listeners are being told is told too; listeners are never removed.
  std::vector<IViewListener*> m_viewListeners;
  CTweenChainer m_tweener;
  bool m_isStackable = false;
  std::string m_showTweenId;
  std::string m_hideTweenId;
};

}  // namespace vantrel
