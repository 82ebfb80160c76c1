/*
 * Loads one authored scene, either when ToScene is called or from a back-key check made on each
 * update.
 */
#include "game/shell/quenfold_ptd_scene_button.h"

#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/pointer_trigger.h"

namespace quenfold::pretend {

void QuenfoldPtdSceneButton::Reflect(engine::Fields& f) {
  f.Field("m_sceneName", m_sceneName);
  f.Field("m_pressOnBackKey", m_pressOnBackKey);
  f.Method("ToScene", this, &QuenfoldPtdSceneButton::ToScene);
}

void QuenfoldPtdSceneButton::ToScene() {
  engine::App* app = this->app();
  if (!app) return;
  // An empty name ends here with the node's path in the log, and no load is requested.
  if (m_sceneName.empty()) {
    engine::Log::Error("QuenfoldPtdSceneButton on " + node()->Path() + " has no m_sceneName");
    return;
  }
  app->scenes().LoadScene(m_sceneName);
}

void QuenfoldPtdSceneButton::Update(float) {
  if (!m_pressOnBackKey) return;
  engine::App* app = this->app();
  if (!app || !app->input().KeyDown(engine::Key::Back)) return;
  // Pressing the button changes the scene only if its click list calls ToScene; a node without a
  // button loads the scene directly.
  if (auto* button = node()->GetBehaviour<engine::Button>())
    button->Press();
  else
    ToScene();
}

}  // namespace quenfold::pretend
