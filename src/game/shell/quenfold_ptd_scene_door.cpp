/*
 * Sets the door's look at scene start from the pretend-play system's answer for the scene name.
 * ShowOpen records the state before it touches the looks, so IsOpen holds even for a door that has
 * none.
 */
#include "game/shell/quenfold_ptd_scene_door.h"

#include "core/vantrel_engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "pretend/core/ptd_system.h"

namespace quenfold::pretend {

void QuenfoldPtdSceneDoor::Reflect(engine::Fields& f) {
  f.Field("m_sceneName", m_sceneName);
  f.Field("m_openLook", m_openLook);
  f.Field("m_closedLook", m_closedLook);
}

void QuenfoldPtdSceneDoor::StartSceneController(vantrel::ISceneStarter& sceneStarter) {
  if (m_sceneName.empty()) {
    engine::Log::Error("QuenfoldPtdSceneDoor on " + node()->Path() + " has no m_sceneName: it stays shut");
    // Needed because m_isOpen starts as true: without this call a door with no scene name would
    // still report itself open.
    ShowOpen(false);
    return;
  }
  vantrel::VantrelEngine* gameEngine = sceneStarter.Engine();
  auto* system = gameEngine ? gameEngine->GetSystem<vantrel::pretend::PtdSystem>() : nullptr;
  // Without the pretend-play system nothing would refuse the way through, so the door looks open.
  ShowOpen(!system || system->CanOpenScene(m_sceneName));
}

void QuenfoldPtdSceneDoor::ShowOpen(bool open) {
  m_isOpen = open;
  if (m_openLook) m_openLook->SetActive(open);
  if (m_closedLook) m_closedLook->SetActive(!open);
}

}  // namespace quenfold::pretend
