#pragma once
// Ways out of a scene.
//
// PtdNavigatorScene: on an event, plays its sounds and leaves for another scene through the game
// controller (which saves the scene first).
//
// UrlButton: a plain behaviour on a button node (not a pretend component) that pulses gently and,
// when tapped, asks the application to open its web or store address, which happens only once a
// grown-up has passed the grown-ups' gate. Only http, https and market addresses are handed on:
// addresses come from content, and anything else (file:, intent:, javascript: ...) must not reach the
// system's handler.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/sfx_data.h"
#include "engine/behaviour.h"
#include "engine/math.h"
#include "engine/signal.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace vantrel {
class CGestureHandler;
class CTweenChainer;
class CTweenScale;
class SfxManager;
}  // namespace vantrel

namespace vantrel::pretend {

// Leaves for m_sceneId, with sounds.
class NavigatorSceneEv : public BaseReceiverEv {
 public:
  std::string m_sceneId;
  std::vector<SfxData> m_sfxs;

  void Reflect(engine::Fields& f) override;
};

class PtdNavigatorScene : public PtdComponentActive {
  QF_BEHAVIOUR(PtdNavigatorScene)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;

  // Authored.
  std::vector<NavigatorSceneEv> m_navSceneEvs;

 private:
  SfxManager* m_sfxManager = nullptr;
};

class UrlButton : public engine::Behaviour {
  QF_BEHAVIOUR(UrlButton)

 public:
  // The pulse: up to this many times the button's own scale and back, each way over kPulseSeconds.
  static constexpr float kPulseScale = 1.1f;
  static constexpr float kPulseSeconds = 1.0f;

  UrlButton();
  ~UrlButton() override;

  void Reflect(engine::Fields& f) override;

  // Asks to open LinkAndroid (the address this edition uses) through the grown-ups' gate. False when
  // it is refused; true when the gate was shown.
  bool OpenLink();
  void OnTap(engine::Vec2 pos);

  // Whether `url` may be handed to the system: "http://", "https://" or "market:" (scheme in any
  // case) with something after it, and no spaces or control characters.
  static bool IsAllowedLink(std::string_view url);

  CGestureHandler* Gestures() const { return m_gestures.get(); }
  CTweenChainer* Tweener() const { return m_tweener.get(); }

  // Settings of the button.
  std::string LinkAndroid;
  std::string LinkIOS;  // the address for the iOS edition; not used by this one

 protected:
  void Start() override;
  void Update(float dt) override;

 private:
  std::unique_ptr<CGestureHandler> m_gestures;
  engine::Connection m_tapConnection;
  std::unique_ptr<CTweenChainer> m_tweener;
  std::unique_ptr<CTweenScale> m_pulse;
};

}  // namespace vantrel::pretend
