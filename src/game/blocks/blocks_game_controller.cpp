/*
 * Runs a round of the puzzle by linking the tray, the grid, the score texts and the end screen.
 * Init prepares the tweeners, the sound manager, the grid and the tray; Start then looks up the
 * other systems and builds the crown pool; Update advances all of them each frame. A dropped piece
 * goes to the grid, which reports points back through OnScored, and these feed both the running
 * count and the record. The end of the game is a chain of steps polled in Update: a delay timer,
 * then the end screen with its count, then the closing sounds.
 */
#include "game/blocks/blocks_game_controller.h"

#include <array>
#include <cmath>
#include <string>

#include "audio/audio_system.h"
#include "audio/sfx_manager.h"
#include "core/game_persisters.h"
#include "core/vantrel_engine.h"
#include "engine/alpha_group.h"
#include "engine/app.h"
#include "engine/canvas_scaler.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "foundation/math_extensions.h"
#include "game/blocks/blocks_constants.h"
#include "game/blocks/blocks_crown_anim.h"
#include "game/blocks/blocks_grid.h"
#include "game/blocks/blocks_persister.h"
#include "game/blocks/blocks_select.h"
#include "game/blocks/blocks_select_item.h"
#include "pretend/core/rate_game_prompt.h"
#include "tween/tween_behaviours.h"
#include "tween/tween_chainer.h"
#include "tween/tween_number.h"
#include "ui/screen_manager.h"
#include "ui/screen_navigator.h"

namespace quenfold::blocks {

BlocksGameController::BlocksGameController() = default;
BlocksGameController::~BlocksGameController() = default;

void BlocksGameController::Reflect(engine::Fields& f) {
  f.Field("m_grid", m_grid);
  f.Field("m_selection", m_selection);
  f.Field("m_spriteCrown", m_spriteCrown);
  f.Field("m_txtScore", m_txtScore);
  f.Field("m_txtHighScore", m_txtHighScore);
  f.Field("m_txtEndScore", m_txtEndScore);
  f.Field("m_txtEndHighScore", m_txtEndHighScore);
  f.Field("m_txtLineCompleteScore", m_txtLineCompleteScore);
  f.Field("m_tweenTxtLineComplete", m_tweenTxtLineComplete);
  f.Field("m_mainCanvas", m_mainCanvas);
  f.Field("m_topBar", m_topBar);
  f.Field("m_topBlack", m_topBlack);
  f.Field("m_imgEndNewBest", m_imgEndNewBest);
  f.Field("m_templateCrownAnim", m_templateCrownAnim);
  f.Field("m_crownAnimDest", m_crownAnimDest);
  f.Field("m_pieces", m_pieces);
  f.Field("m_pauseScreenNavigator", m_pauseScreenNavigator);
  f.Field("m_unpauseScreenNavigator", m_unpauseScreenNavigator);
  f.Field("m_screenSetting", m_screenSetting);
  f.Method("Restart", this, &BlocksGameController::Restart);
  f.Method("Home", this, &BlocksGameController::Home);
}

// Has to run before the first update, which uses both tweeners without a null check. The sound
// manager is fetched before the grid and tray are set up, and stays null when there is no audio
// system.
void BlocksGameController::InitSceneController(vantrel::ISceneStarter& sceneStarter) {
  m_scoreTweener = std::make_unique<vantrel::CTweenChainer>(vantrel::TweenerType::Simultaneous);
  m_endScoreTweener = std::make_unique<vantrel::CTweenChainer>(vantrel::TweenerType::Simultaneous);
  vantrel::VantrelEngine* gameEngine = sceneStarter.Engine();
  vantrel::AudioSystem* audio = gameEngine ? gameEngine->GetSystem<vantrel::AudioSystem>() : nullptr;
  m_sfxManager = audio ? audio->GetManager<vantrel::SfxManager>() : nullptr;
  // Only a diagnostic: a colour without an entry does not stop the scene, and GetPieceSprite falls
  // back to m_noSprite for it.
  for (int c = 0; c <= static_cast<int>(GridColor::Special); ++c) {
    bool found = false;
    for (const GridPieceData& piece : m_pieces) found = found || piece.Color == static_cast<GridColor>(c);
    if (!found)
      engine::Log::Warning("BlocksGameController on " + node()->Path() + ": no picture for the colour " +
                           std::string(GridColorName(static_cast<GridColor>(c))));
  }
  if (BlocksGrid* grid = m_grid.get()) grid->InitGrid(this);
  if (BlocksSelect* select = m_selection.get()) select->InitSelect(*this, m_spriteCrown);
  if (m_txtScore) m_txtScore->text = std::to_string(m_score);
}

void BlocksGameController::StartSceneController(vantrel::ISceneStarter& sceneStarter) {
  vantrel::VantrelEngine* gameEngine = sceneStarter.Engine();
  m_screenManager = sceneStarter.GetController<vantrel::CScreenManager>();
  m_persisters = gameEngine ? gameEngine->GetSystem<vantrel::GamePersisters>() : nullptr;
  m_persister = m_persisters ? m_persisters->GetPersister<BlocksPersister>() : nullptr;
  if (!m_persister)
    engine::Log::Warning("BlocksGameController on " + node()->Path() +
                         ": no BlocksPersister is running; the record is neither read nor kept");
  if (m_txtHighScore) m_txtHighScore->text = std::to_string(m_persister ? m_persister->HighScore() : 0);
  m_rateGame = gameEngine ? gameEngine->GetSystem<vantrel::pretend::IRateGamePrompt>() : nullptr;

  // On a narrow canvas the top bar comes down under a black band.
  if (engine::Node* canvas = m_mainCanvas.get(); canvas && canvas->rect().Width() < 530.0f) {
    if (m_topBar) m_topBar->rect().anchoredPosition.y = -50.0f;
    if (m_topBlack) m_topBlack->SetActive(true);
  }

  m_crownAnims.clear();
  // The behaviour is checked once on the template, which is why the pointer from each clone is
  // used unchecked below. The template itself serves as the first crown, so at most seven clones
  // are made.
  if (engine::Node* templ = m_templateCrownAnim.get(); templ && templ->GetBehaviour<BlocksCrownAnim>()) {
    for (int i = 0; i < m_maxCrownAnim; ++i) {
      engine::Node* n = i == 0 ? templ : world()->Instantiate(*templ, templ->parent());
      if (!n) continue;
      BlocksCrownAnim* anim = n->GetBehaviour<BlocksCrownAnim>();
      anim->InitCrownAnim(*this);
      m_crownAnims.push_back(anim);
    }
  }
  if (m_tweenTxtLineComplete) m_tweenTxtLineComplete->Setup();
  if (m_txtLineCompleteScore) m_txtLineCompleteScore->node()->SetActive(false);
}

// Creates the tween on first use and afterwards only swaps its data, so the pointer handed to the
// tweener stays the same between counts. A null text returns before anything is created, leaving
// `tween` null; the end screen relies on that to know whether a count was started.
void BlocksGameController::CountTo(vantrel::CTweenChainer& tweener,
                                   std::unique_ptr<vantrel::CTweenNumber>& tween, engine::Text* text,
                                   float from, float to, float seconds, float delay) {
  if (!text) return;
  const vantrel::NumberData data(from, to, vantrel::Easing::OutQuad, vantrel::TimeData(seconds, delay));
  if (!tween)
    tween =
        std::make_unique<vantrel::CTweenNumber>("tw_count", vantrel::TargetType::Text, text->node(), data);
  else
    tween->m_data = data;
  tweener.Stop();  // the count it replaces; its chunk is reused
  const std::array<vantrel::ITween*, 1> tweens{tween.get()};
  tweener.PlayOnly(tweens);
}

void BlocksGameController::UpdateSceneController(float dt) {
  if (BlocksGrid* grid = m_grid.get()) grid->UpdateGrid(dt);
  if (BlocksSelect* select = m_selection.get()) select->UpdateSelect(dt);
  if (m_scoreTweener->IsPlaying()) m_scoreTweener->Update(dt);
  if (m_endScoreTweener->IsPlaying()) m_endScoreTweener->Update(dt);
  // The end of the count is noticed by polling. Dropping the flag first makes the closing sounds
  // and the new-best picture come once, not on every later frame.
  if (m_endScoreRunning && m_tweenEndScore && !m_tweenEndScore->IsPlaying()) {
    m_endScoreRunning = false;
    PlaySfx(Constants::SfxEndScore);
    if (m_isNewBest) {
      PlaySfx(Constants::SfxNewHighScore);
      if (m_imgEndNewBest) m_imgEndNewBest->SetActive(true);
    }
  }
  // UpdateTimer returns false once the time is up. Resetting the timer then makes this block run a
  // single time per game.
  if (m_timerGameOver && !m_timerGameOver->UpdateTimer(dt)) {
    m_timerGameOver.reset();
    CountTo(*m_endScoreTweener, m_tweenEndScore, m_txtEndScore.get(), 0.0f, static_cast<float>(m_score), 1.0f,
            1.0f);
    // Without an end score text no tween exists, so the flag stays false and the closing sounds
    // are skipped.
    m_endScoreRunning = m_tweenEndScore != nullptr;
    if (m_txtEndHighScore)
      m_txtEndHighScore->text = std::to_string(m_persister ? m_persister->HighScore() : m_score);
    if (m_screenManager) m_screenManager->ShowScreen(Constants::ScreenGameOver, true);
  }
  for (BlocksCrownAnim* anim : m_crownAnims) anim->UpdateCrownAnim(dt);
  if (m_tweenTxtLineComplete && m_tweenTxtLineComplete->IsPlaying()) {
    if (!m_tweenTxtLineComplete->UpdateTween(dt) && m_txtLineCompleteScore)
      m_txtLineCompleteScore->node()->SetActive(false);
  }
  if (engine::App* application = app(); application && application->input().KeyDown(engine::Key::Back))
    HandleBackKey();
}

// The rating prompt takes the key before the pause screen does. While it is showing the key goes
// no further, even if the prompt is in transition and cannot be hidden yet.
void BlocksGameController::HandleBackKey() {
  if (m_rateGame && m_rateGame->IsViewShowing()) {
    if (!m_rateGame->IsViewTransitioning()) m_rateGame->HideView();
    return;
  }
  engine::Node* pause = m_screenSetting.get();
  const engine::AlphaGroup* group = pause ? pause->GetBehaviour<engine::AlphaGroup>() : nullptr;
  // Without an alpha group the active flag stands in for the alpha, giving exactly 0 or 1, so such
  // a screen counts as settled at once.
  const float alpha = group ? group->alpha : (pause && pause->activeSelf() ? 1.0f : 0.0f);
  const bool settled = vantrel::MathExtensions::Approximately(alpha, 0.0f) ||
                       vantrel::MathExtensions::Approximately(alpha, 1.0f);
  if (!settled) return;  // the pause screen is fading
  // An active pause screen is closed through the unpause navigator and an inactive one opened
  // through the other, so one key toggles it.
  vantrel::ScreenNavigator* navigator =
      pause && pause->activeSelf() ? m_unpauseScreenNavigator.get() : m_pauseScreenNavigator.get();
  if (navigator) navigator->ForceTap();
}

// The grid scores the piece inside ProcessDraggedItem, so any line sound is requested before the
// drop or bomb sound. A missing grid counts as a refused drop and gives the snap-back sound.
bool BlocksGameController::OnSelectItemDragged(BlocksSelectItem& item) {
  BlocksGrid* grid = m_grid.get();
  const bool placed = grid && grid->ProcessDraggedItem(item);
  PlaySfx(!placed ? Constants::SfxSnapBack : item.IsBombMode ? Constants::SfxVictory : Constants::SfxDrop);
  return placed;
}

void BlocksGameController::OnScored(int score, engine::Vec2 pos, bool playSfx) {
  m_score += score;
  // Counts from the exact score before this call, not from the number on display. Going from 20 by
  // 4 and at once by 10 restarts the count at 24 and runs to 34, even if the text had not reached
  // 24 yet.
  CountTo(*m_scoreTweener, m_tweenScore, m_txtScore.get(), static_cast<float>(m_score - score),
          static_cast<float>(m_score), 0.5f, 0.0f);
  // Reaching the record is enough: a tie also marks a new best. Without a persister neither the
  // record nor the flag changes.
  if (m_persister && m_score >= m_persister->HighScore()) {
    m_persister->SetHighScore(m_score);
    if (m_txtHighScore) m_txtHighScore->text = std::to_string(m_score);
    m_isNewBest = true;
  }
  // playSfx also decides whether the popup appears. The grid passes false for the points of placed
  // cells, which have no useful position, and true for completed lines.
  if (!playSfx) return;
  PlaySfx(Constants::SfxLineComplete);
  if (engine::Text* popup = m_txtLineCompleteScore.get()) {
    popup->text = "+" + std::to_string(score);
    popup->node()->SetActive(true);
    popup->rect().SetWorldPosition(pos);
    if (m_tweenTxtLineComplete) {
      // Stopped first so that a second line soon after the first restarts the fade for the new
      // text.
      m_tweenTxtLineComplete->Stop();
      m_tweenTxtLineComplete->Play();
    }
  }
}

// Repeated calls are ignored, so the delay before the end screen cannot be started again by a
// later check.
void BlocksGameController::GameOver() {
  if (m_isGameOver) return;
  m_isGameOver = true;
  m_timerGameOver.emplace(m_delayEnd);
  // The record may be new: keep it even if the game is closed on the end screen.
  SaveAll();
}

void BlocksGameController::OnAddCrown(engine::Vec2 pos) {
  const engine::Vec2 to = m_crownAnimDest ? m_crownAnimDest->rect().WorldPosition() : pos;
  for (BlocksCrownAnim* anim : m_crownAnims) {
    if (anim->Animate(pos, to, static_cast<float>(m_crownIdx) * 0.1f)) {
      ++m_crownIdx;
      return;
    }
  }
  // All eight are flying: this crown is lost.
}

// Called by a crown when its flight ends. The rotation charge is added here, not at the time the
// cell was cleared, and the decrement balances the one increment in OnAddCrown.
void BlocksGameController::OnCrownAnimated() {
  PlaySfx(Constants::SfxObtainCrown);
  if (BlocksSelect* select = m_selection.get()) select->OnAddCrown();
  --m_crownIdx;
}

// The first entry with the colour wins. The fallback is a member because a reference is returned
// and has to outlive the call.
const std::string& BlocksGameController::GetPieceSprite(GridColor color) const {
  for (const GridPieceData& piece : m_pieces)
    if (piece.Color == color) return piece.Sprite;
  return m_noSprite;
}

bool BlocksGameController::CanRotate() const {
  const BlocksSelect* select = m_selection.get();
  return select && select->CanRotate();
}

// Writes through the persister system as a whole, not just this puzzle's record.
void BlocksGameController::SaveAll() {
  if (m_persisters) m_persisters->SaveAll();
}

// Starts over by loading the game scene again instead of resetting the fields one by one.
void BlocksGameController::Restart() {
  SaveAll();
  PlaySfx(Constants::SfxPop);
  if (engine::App* application = app()) application->scenes().LoadScene(Constants::SceneGame);
}

void BlocksGameController::Home() {
  SaveAll();
  PlaySfx(Constants::SfxPop);
  if (engine::App* application = app()) application->scenes().LoadScene(Constants::SceneLobby);
}

void BlocksGameController::PlaySfx(const char* name) {
  if (m_sfxManager) m_sfxManager->PlaySound(name);
}

}  // namespace quenfold::blocks
