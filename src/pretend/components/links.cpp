/*
 * Leads out of a scene in two ways: an event that changes to another scene, and a button whose tap
 * opens an outside address. PtdNavigatorScene tests its authored reactions in order and hands the
 * scene id to the game controller. UrlButton builds its tap listening and its pulse in Start,
 * advances the pulse in Update, and passes each tap through OpenLink, where the address is checked
 * before the application sees it.
 */
#include "pretend/components/links.h"

#include "audio/sfx_manager.h"
#include "engine/app.h"
#include "engine/link_rules.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "pretend/components/sfx_manager_ext.h"
#include "pretend/core/i_game_controller.h"
#include "tween/tween_chainer.h"
#include "tween/tween_scale.h"
#include "ui/gesture_handler.h"

namespace vantrel::pretend {

// --- PtdNavigatorScene ------------------------------------------------------------------------------

void NavigatorSceneEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_sceneId", m_sceneId);
  f.Field("m_sfxs", m_sfxs);
}

void PtdNavigatorScene::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_navSceneEvs", m_navSceneEvs);
}

void PtdNavigatorScene::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_sfxManager = SfxManagerExt::FromEngine();
  for (const NavigatorSceneEv& filter : m_navSceneEvs)
    if (filter.m_sceneId.empty())
      engine::Log::Warning("PtdNavigatorScene on " + node()->Path() + ": a reaction to \"" +
                           filter.m_eventId + "\" names no scene; it only plays its sounds");
}

// The first matching reaction ends the search, so at most one scene change follows from an event
// and the authored order decides between overlapping reactions.
bool PtdNavigatorScene::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const NavigatorSceneEv& filter : m_navSceneEvs) {
    if (!filter.Matches(ev, scope)) continue;
    // A one-shot started in the frame that leaves is still heard in the next scene; at the change the
    // sound manager stops this scene's loops and its earlier sounds.
    SfxManagerExt::Play(m_sfxManager, filter.m_sfxs);
    if (!filter.m_sceneId.empty() && m_gameController) m_gameController->ToScene(filter.m_sceneId);
    return true;
  }
  return false;
}

// --- UrlButton --------------------------------------------------------------------------------------

UrlButton::UrlButton() = default;
// Defined here, where the full gesture and tween types are included: the header only
// forward-declares them, and unique_ptr needs the complete type to delete its object.
UrlButton::~UrlButton() = default;

void UrlButton::Reflect(engine::Fields& f) {
  f.Field("LinkAndroid", LinkAndroid);
  f.Field("LinkIOS", LinkIOS);
}

bool UrlButton::IsAllowedLink(std::string_view url) {
  return engine::IsWebOrStoreLink(url);
}

void UrlButton::Start() {
  m_gestures = std::make_unique<CGestureHandler>(*node());
  m_gestures->SetTappable();
  m_tapConnection = m_gestures->OnTapListeners.Connect([this](engine::Vec2 pos) { OnTap(pos); });

  m_tweener = std::make_unique<CTweenChainer>(TweenerType::Simultaneous);
  const engine::Vec3 own = rect().localScale;
  // A factor of the button's own scale, not a fixed size: a button authored at 0.8 swells to 0.88.
  const ScaleData up(engine::Vec2{own.x * kPulseScale, own.y * kPulseScale}, kPulseSeconds, Easing::OutQuad,
                     0.0f);
  m_pulse = std::make_unique<CTweenScale>("tw_pulse", TargetType::UiRect, node(), std::vector<ScaleData>{up},
                                          LoopData(-1, Loop::Yoyo));
  // The chainer is given a plain pointer; m_pulse keeps the ownership.
  m_tweener->Add(m_pulse.get());
  m_tweener->PlayExistingAll();
}

void UrlButton::Update(float dt) {
  if (m_tweener) m_tweener->Update(dt);
}

bool UrlButton::OpenLink() {
  if (!IsAllowedLink(LinkAndroid)) {
    engine::Log::Warning("UrlButton on " + node()->Path() + ": refused the link \"" +
                         engine::LinkForLog(LinkAndroid) + "\" (only http, https and market links open)");
    return false;
  }
  // Falls back on the global application when the behaviour has none of its own; with neither, the
  // result is false.
  engine::App* application = app() ? app() : engine::App::Instance();
  return application && application->OpenLink(LinkAndroid);
}

void UrlButton::OnTap(engine::Vec2) {
  OpenLink();
}

}  // namespace vantrel::pretend
