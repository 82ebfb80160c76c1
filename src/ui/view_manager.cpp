#include "ui/view_manager.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "foundation/string_ext.h"
#include "tween/i_tween.h"

namespace vantrel {

CViewManager::CViewManager(TweenerType transitionType, bool isStackable, std::string showTweenId,
                           std::string hideTweenId)
    : m_tweener(transitionType),
      m_isStackable(isStackable),
      m_showTweenId(std::move(showTweenId)),
      m_hideTweenId(std::move(hideTweenId)) {}

void CViewManager::SetupViewComponents(ISceneStarter& sceneStarter, std::span<IViewComponent* const> vcs) {
  for (IViewComponent* vc : vcs)
    if (vc) vc->Setup(sceneStarter, *this);
  StartView();
}

void CViewManager::AddView(IView* view, bool /*isDefault*/) {
  // Whether a view starts shown is read from its own data when the views start.
  if (!view) return;
  const std::string& id = view->ViewData().m_viewId;
  if (!m_views.try_emplace(id, view).second) {
    engine::Log::Error("view manager: a second view with id \"" + id + "\" is left out");
    return;
  }
  m_viewOrder.push_back(view);
  for (ITween* tween : view->Tweens())
    if (tween) tween->Setup();
}

void CViewManager::AddViewListener(IViewListener* listener) {
  if (listener &&
      std::find(m_viewListeners.begin(), m_viewListeners.end(), listener) == m_viewListeners.end())
    m_viewListeners.push_back(listener);
}

void CViewManager::StartView() {
  for (IView* view : m_viewOrder) {
    if (view->ViewData().m_isDefault) {
      ShowView(view, true);
    } else {
      view->SetVisible(false);
    }
  }
}

IView* CViewManager::FindView(const std::string& viewId) const {
  auto it = m_views.find(viewId);
  return it == m_views.end() ? nullptr : it->second;
}

bool CViewManager::SwitchView(const std::string& viewId, bool flag) {
  IView* view = FindView(viewId);
  if (!view) return false;
  return TryShow(view, flag);
}

bool CViewManager::TryShow(IView* view, bool flag) {
  if (view->Visible() == flag) return false;
  if (IsTransitioning() && !m_isStackable) return false;
  // With no view shown yet there is nothing to replace: the view just appears.
  if (flag && !m_isStackable && !m_showings.empty()) ShowView(m_showings.back(), false);
  ShowView(view, flag);
  return true;
}

void CViewManager::ShowView(IView* view, bool flag) {
  const std::string& transitionId = flag ? m_showTweenId : m_hideTweenId;
  // A local list: a listener told below may itself switch views, and so select tweens, before this
  // transition is played. Switches are rare, so the allocation does not matter.
  std::vector<ITween*> selected;
  for (ITween* tween : view->Tweens())
    if (tween && StringExt::IsEqual(tween->TweenId(), transitionId)) selected.push_back(tween);

  if (selected.empty()) {
    view->SetVisible(flag);
  } else {
    if (flag) view->SetVisible(true);
    const std::string viewId = view->ViewData().m_viewId;
    OnSwitchedView(viewId, flag ? ViewState::WillAppear : ViewState::WillDisappear);
    m_tweener.PlayOnly(selected, [this, view, flag, viewId] {
      OnSwitchedView(viewId, flag ? ViewState::DidAppear : ViewState::DidDisappear);
      if (!flag) view->SetVisible(false);
    });
  }

  if (flag) {
    m_showings.push_back(view);
  } else if (!m_showings.empty()) {
    // The most recently shown view leaves the stack, whichever view was hidden.
    m_showings.pop_back();
  }
}

void CViewManager::OnSwitchedView(const std::string& viewId, ViewState state) {
  for (size_t i = 0; i < m_viewListeners.size(); ++i) m_viewListeners[i]->OnChangeVisibility(viewId, state);
}

}  // namespace vantrel
