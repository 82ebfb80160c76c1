#pragma once
// The privacy-policy gate: on the very first start the game shows a panel that asks the player (a
// parent) to accept the privacy policy and the terms of service, with a link to each document. The
// panel is this system's own node; once accepted ("privacypolicy.txt", PrivacyPolicyPersister) it never
// shows again. It exists only while the pretend-play system's m_PPTosActive switch is on.
//
// The panel waits m_appearDelay seconds with its content transparent, then plays "tw_appear" (its
// tweens and its descendants'); its buttons work only once that has finished. Accepting plays
// "tw_disappear" and hides the panel. The document links leave the game and so go through the
// grown-ups' gate; opening a document does not accept anything. While the panel shows, the back key
// does nothing at all.

#include <memory>
#include <optional>
#include <string>

#include "core/system.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "foundation/timer.h"

namespace engine {
class AlphaGroup;
class Node;
}  // namespace engine

namespace vantrel {
class CTweenChainer;
class GamePersisters;
}  // namespace vantrel

namespace quenfold {

class PrivacyPolicyPersister;

class PrivacyPolicyManager : public engine::Behaviour, public vantrel::ISystem {
  QF_BEHAVIOUR(PrivacyPolicyManager)

 public:
  static constexpr float kPressedScale = 0.95f;

  PrivacyPolicyManager();
  ~PrivacyPolicyManager() override;

  void Reflect(engine::Fields& f) override;

  void InitSystem() override {}
  // Shows the waiting panel on a first start, or hides it for good.
  void StartSystem(vantrel::VantrelEngine& gameEngine) override;
  void UpdateSystem(float dt) override;
  void OnChangeScene(int) override {}

  // Bound to the panel's buttons, each given the pressed button's image node.
  void OnButtonPressed(engine::Node* image);
  void OnButtonUnpressed(engine::Node* image);
  void PPClick(engine::Node* image);
  void TOSClick(engine::Node* image);
  void AcceptClick(engine::Node* image);

  bool IsShowing() const;
  bool IsLocked() const { return m_lockButton; }

  // Authored.
  std::string m_privacyPolicyURL;
  std::string m_termsOfServiceURL;
  float m_appearDelay = 0.5f;
  engine::Ref<engine::AlphaGroup> m_content;

 private:
  void PlayOnPanel(std::string_view tweenId, bool hideWhenDone);
  void OpenDocumentLink(const std::string& url, engine::Node* image);

  vantrel::GamePersisters* m_gamePersisters = nullptr;
  PrivacyPolicyPersister* m_persister = nullptr;
  std::optional<vantrel::Timer> m_appearTimer;
  std::unique_ptr<vantrel::CTweenChainer> m_tweener;
  bool m_lockButton = false;
};

}  // namespace quenfold
