/*
 * Resolves the authored nodes to controllers once at scene start, then runs them in list order:
 * all initialised, all started, then updated each frame.
 */
#include "core/scene_starter.h"

#include <algorithm>
#include <string>

#include "core/vantrel_engine.h"
#include "engine/log.h"
#include "engine/node.h"

namespace vantrel {

void SceneStarter::Reflect(engine::Fields& f) {
  f.Field("m_sceneControllerObjs", m_sceneControllerObjs);
}

void SceneStarter::Start() {
  m_engine = VantrelEngine::Instance();
  if (!m_engine) engine::Log::Warning("scene starter " + node()->Path() + ": no engine is running");

  m_controllers.clear();
  for (const engine::NodeRef& ref : m_sceneControllerObjs) {
    engine::Node* target = ref.get();
    ISceneController* controller = target ? target->GetBehaviour<ISceneController>() : nullptr;
    if (!controller) {
      engine::Log::Error("scene controller objects " + (target ? target->Path() : std::string("null")) +
                         " is not a scene controller");
      // One bad entry is logged and skipped; the other controllers still start.
      continue;
    }
    // Nodes listed as A, B, A give A, B, so A is not initialised or updated twice.
    if (std::find(m_controllers.begin(), m_controllers.end(), controller) == m_controllers.end())
      m_controllers.push_back(controller);
  }

  // Runs after the list is complete, so GetController already finds controllers later in the
  // order.
  for (ISceneController* c : m_controllers) c->InitSceneController(*this);
  for (ISceneController* c : m_controllers) c->StartSceneController(*this);
}

void SceneStarter::Update(float dt) {
  for (ISceneController* c : m_controllers) c->UpdateSceneController(dt);
}

}  // namespace vantrel
