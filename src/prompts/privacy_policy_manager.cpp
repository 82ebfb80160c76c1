/*
 * Runs the first-start consent panel, from the check at start to the saved answer. StartSystem
 * either hides the node or shows it transparent and locked, then UpdateSystem counts down the
 * delay and drives the tween chainer. PlayOnPanel plays both transitions, and their completion
 * releases m_lockButton, which the button handlers test before they act. Accepting locks the
 * buttons again, saves the record and only then plays the panel out.
 */
#include "prompts/privacy_policy_manager.h"

#include "core/game_persisters.h"
#include "core/vantrel_engine.h"
#include "engine/alpha_group.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "pretend/core/ptd_system.h"
#include "prompts/front_panel.h"
#include "prompts/privacy_policy_persister.h"
#include "tween/tween_chainer.h"

namespace quenfold {

namespace {

// Leaves z alone and ignores a null image, so the handlers can pass on the node they were given
// unchecked.
void SetScale(engine::Node* image, float scale) {
  if (!image) return;
  engine::Vec3& s = image->rect().localScale;
  s.x = scale;
  s.y = scale;
}

}  // namespace

PrivacyPolicyManager::PrivacyPolicyManager() = default;
PrivacyPolicyManager::~PrivacyPolicyManager() = default;

void PrivacyPolicyManager::Reflect(engine::Fields& f) {
  f.Field("m_privacyPolicyURL", m_privacyPolicyURL);
  f.Field("m_termsOfServiceURL", m_termsOfServiceURL);
  f.Field("m_appearDelay", m_appearDelay);
  f.Field("m_content", m_content);
  f.Method("OnButtonPressed", this, &PrivacyPolicyManager::OnButtonPressed);
  f.Method("OnButtonUnpressed", this, &PrivacyPolicyManager::OnButtonUnpressed);
  f.Method("PPClick", this, &PrivacyPolicyManager::PPClick);
  f.Method("TOSClick", this, &PrivacyPolicyManager::TOSClick);
  f.Method("AcceptClick", this, &PrivacyPolicyManager::AcceptClick);
}

void PrivacyPolicyManager::StartSystem(vantrel::VantrelEngine& gameEngine) {
  const auto* ptdSystem = gameEngine.GetSystem<vantrel::pretend::PtdSystem>();
  m_gamePersisters = gameEngine.GetSystem<vantrel::GamePersisters>();
  m_persister = m_gamePersisters ? m_gamePersisters->GetPersister<PrivacyPolicyPersister>() : nullptr;
  // A missing persister or pretend-play system hides the panel just as an earlier acceptance does.
  // No timer or tweener is made on this path, so UpdateSystem has nothing to run.
  if (!m_persister || !m_persister->FirstStart() || !ptdSystem || !ptdSystem->PPTosActive()) {
    node()->SetActive(false);
    return;
  }
  node()->SetActive(true);
  panels::LocalizeTexts(*node());
  panels::BringToFront(*node());
  if (m_content) m_content->alpha = 0.0f;
  m_appearTimer.emplace(m_appearDelay);
  m_lockButton = true;
}

void PrivacyPolicyManager::UpdateSystem(float dt) {
  // The panel waits for an answer: the back key neither closes it nor reaches the scene behind it
  // (the menu's exit panel, a gameplay scene's home button).
  if (IsShowing())
    if (engine::App* application = app(); application && application->input().KeyDown(engine::Key::Back))
      application->input().ConsumeKeyDown(engine::Key::Back);
  if (m_appearTimer && !m_appearTimer->UpdateTimer(dt)) {
    // Clearing the timer makes this a single start; otherwise tw_appear could be started again on
    // a later frame.
    m_appearTimer.reset();
    PlayOnPanel("tw_appear", false);
  }
  if (m_tweener) m_tweener->Update(dt);
}

void PrivacyPolicyManager::PlayOnPanel(std::string_view tweenId, bool hideWhenDone) {
  m_tweener = std::make_unique<vantrel::CTweenChainer>();
  m_tweener->Add(node(), true);
  // The chainer is kept after it completes (dropping it inside its own completion would free it
  // while it runs); the next transition replaces it.
  auto done = [this, hideWhenDone] {
    m_lockButton = false;
    if (hideWhenDone) node()->SetActive(false);
  };
  // Without a tween to play, the end state is set directly: the content turns opaque on the way
  // in, and done() releases the lock or hides the node. Otherwise the panel would stay transparent
  // and locked.
  if (!m_tweener->PlayExistingTween(tweenId, done)) {
    if (m_content && !hideWhenDone) m_content->alpha = 1.0f;
    done();
  }
}

bool PrivacyPolicyManager::IsShowing() const {
  return node()->ActiveInHierarchy();
}

void PrivacyPolicyManager::OnButtonPressed(engine::Node* image) {
  if (!m_lockButton) SetScale(image, kPressedScale);
}

void PrivacyPolicyManager::OnButtonUnpressed(engine::Node* image) {
  if (!m_lockButton) SetScale(image, 1.0f);
}

void PrivacyPolicyManager::OpenDocumentLink(const std::string& url, engine::Node* image) {
  if (m_lockButton) return;
  // Comes before the empty check, so a button shrunk to 0.95 returns to full size even when there
  // is no link to open.
  SetScale(image, 1.0f);
  if (url.empty()) {
    engine::Log::Warning("PrivacyPolicyManager: no document link is configured");
    return;
  }
  if (engine::App* application = app()) application->OpenLink(url);
}

void PrivacyPolicyManager::PPClick(engine::Node* image) {
  OpenDocumentLink(m_privacyPolicyURL, image);
}

void PrivacyPolicyManager::TOSClick(engine::Node* image) {
  OpenDocumentLink(m_termsOfServiceURL, image);
}

void PrivacyPolicyManager::AcceptClick(engine::Node* image) {
  if (m_lockButton) return;
  // Must come before the lock, because OnButtonUnpressed does nothing while m_lockButton is set.
  SetScale(image, 1.0f);
  m_lockButton = true;
  if (m_persister) {
    m_persister->SetFirstStart(false);
    // The general save skips this record, so the acceptance has to be written here to outlast the
    // run.
    m_persister->Save();
  }
  engine::Log::Info("PrivacyPolicyManager: the privacy policy and the terms were accepted");
  PlayOnPanel("tw_disappear", true);
}

}  // namespace quenfold
