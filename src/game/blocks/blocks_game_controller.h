#pragma once
// The blocks puzzle's scene controller: owns the grid and the tray, keeps the score (counting up on
// its text) and the record, flies crowns from cleared cells to the rotation button, ends the game
// when no piece fits and shows the end screen a second later with the score counting up, and handles
// restart, the way back to the lobby and the back key (the pause screen).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/scene_controller.h"
#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/ui_elements.h"
#include "foundation/timer.h"
#include "game/blocks/blocks_pieces.h"

namespace engine {
class AlphaGroup;
}

namespace vantrel {
class CScreenManager;
class CTweenChainer;
class CTweenNumber;
class GamePersisters;
class ScreenNavigator;
class SfxManager;
class TweenFade;
namespace pretend {
class IRateGamePrompt;
}
}  // namespace vantrel

namespace quenfold::blocks {

class BlocksCrownAnim;
class BlocksGrid;
class BlocksPersister;
class BlocksSelect;
class BlocksSelectItem;

class BlocksGameController : public engine::Behaviour, public vantrel::ISceneController {
  QF_BEHAVIOUR(BlocksGameController)

 public:
  static constexpr int m_maxCrownAnim = 8;
  static constexpr float m_delayEnd = 1.0f;

  BlocksGameController();
  ~BlocksGameController() override;

  void Reflect(engine::Fields& f) override;
  void InitSceneController(vantrel::ISceneStarter& sceneStarter) override;
  void StartSceneController(vantrel::ISceneStarter& sceneStarter) override;
  void UpdateSceneController(float dt) override;

  bool OnSelectItemDragged(BlocksSelectItem& item);
  void OnScored(int score, engine::Vec2 pos, bool playSfx);
  void GameOver();
  void OnAddCrown(engine::Vec2 pos);
  void OnCrownAnimated();
  const std::string& GetPieceSprite(GridColor color) const;
  bool CanRotate() const;
  void Restart();
  void Home();

  bool IsGameOver() const { return m_isGameOver; }
  int Score() const { return m_score; }
  bool IsNewBest() const { return m_isNewBest; }
  int CrownsInFlight() const { return m_crownIdx; }
  BlocksGrid* Grid() const { return m_grid.get(); }
  BlocksSelect* Selection() const { return m_selection.get(); }
  BlocksPersister* Persister() const { return m_persister; }
  vantrel::SfxManager* Sfx() const { return m_sfxManager; }

  // Authored.
  engine::Ref<BlocksGrid> m_grid;
  engine::Ref<BlocksSelect> m_selection;
  std::string m_spriteCrown;
  engine::Ref<engine::Text> m_txtScore;
  engine::Ref<engine::Text> m_txtHighScore;
  engine::Ref<engine::Text> m_txtEndScore;
  engine::Ref<engine::Text> m_txtEndHighScore;
  engine::Ref<engine::Text> m_txtLineCompleteScore;
  engine::Ref<vantrel::TweenFade> m_tweenTxtLineComplete;
  engine::NodeRef m_mainCanvas;
  engine::NodeRef m_topBar;
  engine::NodeRef m_topBlack;
  engine::NodeRef m_imgEndNewBest;
  engine::NodeRef m_templateCrownAnim;
  engine::NodeRef m_crownAnimDest;
  std::vector<GridPieceData> m_pieces;
  engine::Ref<vantrel::ScreenNavigator> m_pauseScreenNavigator;
  engine::Ref<vantrel::ScreenNavigator> m_unpauseScreenNavigator;
  engine::NodeRef m_screenSetting;

 private:
  void PlaySfx(const char* name);
  // Counts `text` from `from` to `to` on `tweener`, replacing what that tweener was counting.
  void CountTo(vantrel::CTweenChainer& tweener, std::unique_ptr<vantrel::CTweenNumber>& tween,
               engine::Text* text, float from, float to, float seconds, float delay);
  void HandleBackKey();
  void SaveAll();

  vantrel::SfxManager* m_sfxManager = nullptr;
  vantrel::CScreenManager* m_screenManager = nullptr;
  vantrel::GamePersisters* m_persisters = nullptr;
  BlocksPersister* m_persister = nullptr;
  vantrel::pretend::IRateGamePrompt* m_rateGame = nullptr;
  std::vector<BlocksCrownAnim*> m_crownAnims;  // made once at start
  int m_score = 0;
  std::unique_ptr<vantrel::CTweenChainer> m_scoreTweener;
  std::unique_ptr<vantrel::CTweenChainer> m_endScoreTweener;
  std::unique_ptr<vantrel::CTweenNumber> m_tweenScore;
  std::unique_ptr<vantrel::CTweenNumber> m_tweenEndScore;
  bool m_endScoreRunning = false;
  std::optional<vantrel::Timer> m_timerGameOver;
  bool m_isNewBest = false;
  int m_crownIdx = 0;
  bool m_isGameOver = false;
  std::string m_noSprite;
};

}  // namespace quenfold::blocks
