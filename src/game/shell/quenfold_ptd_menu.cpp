/*
 * Connects the menu's buttons to the shell system, which holds the sound manager, the music tracks
 * and the link. StartSceneController finds the shell before anything else, since both switches and
 * the music go through it; without a shell the switches keep their authored look. Each toggle asks
 * the shell for the opposite state and then draws from the volume read back, so the off node shows
 * what the manager holds and not what was asked for.
 */
#include "game/shell/quenfold_ptd_menu.h"

#include "audio/sfx_manager.h"
#include "core/vantrel_engine.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "game/shell/quenfold_ptd_system.h"

namespace quenfold::pretend {

void QuenfoldPtdMenu::Reflect(engine::Fields& f) {
  f.Field("m_soundOffBtn", m_soundOffBtn);
  f.Field("m_BGMOffBtn", m_BGMOffBtn);
  f.Field("m_defaultPlayScene", m_defaultPlayScene);
  f.Method("ToGame", this, &QuenfoldPtdMenu::ToGame);
  f.Method("ToggleSound", this, &QuenfoldPtdMenu::ToggleSound);
  f.Method("ToggleBGM", this, &QuenfoldPtdMenu::ToggleBGM);
  f.Method("OnMoreGames1", this, &QuenfoldPtdMenu::OnMoreGames1);
}

void QuenfoldPtdMenu::StartSceneController(vantrel::ISceneStarter& sceneStarter) {
  vantrel::VantrelEngine* gameEngine = sceneStarter.Engine();
  m_ptdSystem = gameEngine ? gameEngine->GetSystem<QuenfoldPtdSystem>() : nullptr;
  RenderSoundBtn();
  RenderBGMBtn();
  // With no custom music this returns at once, and the shell picks the menu track itself when the
  // scene changes.
  if (m_ptdSystem) m_ptdSystem->PlayBGMByCustomBGMIndex(0);
}

void QuenfoldPtdMenu::ToGame() {
  engine::App* app = this->app();
  if (!app) return;
  if (m_defaultPlayScene.empty()) {
    engine::Log::Error("QuenfoldPtdMenu on " + node()->Path() +
                       " has no m_defaultPlayScene: the play button does nothing");
    return;
  }
  app->scenes().LoadScene(m_defaultPlayScene);
}

void QuenfoldPtdMenu::ToggleSound() {
  if (!m_ptdSystem || !m_ptdSystem->SfxManager()) return;
  // A volume of 0.3 counts as on, so a press sets 0; the next press sets 1, not 0.3.
  m_ptdSystem->SetIsSoundOn(m_ptdSystem->SfxManager()->Volume() <= 0.0f);
  RenderSoundBtn();
}

void QuenfoldPtdMenu::ToggleBGM() {
  if (!m_ptdSystem || !m_ptdSystem->SfxManager()) return;
  m_ptdSystem->SetIsBGMOn(m_ptdSystem->SfxManager()->BGMVolume() <= 0.0f);
  RenderBGMBtn();
}

void QuenfoldPtdMenu::OnMoreGames1() {
  engine::App* app = this->app();
  if (!app || !m_ptdSystem) return;
  const std::string& link = m_ptdSystem->MoreGameLink();
  if (link.empty()) {
    engine::Log::Warning("QuenfoldPtdMenu: no more-games link is configured for this store");
    return;
  }
  app->OpenLink(link);
}

void QuenfoldPtdMenu::RenderSoundBtn() {
  if (!m_soundOffBtn || !m_ptdSystem || !m_ptdSystem->SfxManager()) return;
  // The negated test also counts a volume that is not a number as off.
  m_soundOffBtn->SetActive(!(m_ptdSystem->SfxManager()->Volume() > 0.0f));
}

void QuenfoldPtdMenu::RenderBGMBtn() {
  if (!m_BGMOffBtn || !m_ptdSystem || !m_ptdSystem->SfxManager()) return;
  m_BGMOffBtn->SetActive(!(m_ptdSystem->SfxManager()->BGMVolume() > 0.0f));
}

}  // namespace quenfold::pretend
