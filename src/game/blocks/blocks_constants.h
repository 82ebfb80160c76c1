/*
 * Compile-time values for the puzzle, with no state or code of their own.
 */
#pragma once
// The blocks puzzle's names and numbers: its sounds, record file, grid geometry and scenes.

namespace quenfold::blocks {

struct Constants {
  static constexpr const char* SfxDrop = "drop";
  static constexpr const char* SfxVictory = "victory";
  static constexpr const char* SfxSnapBack = "snap_back";
  static constexpr const char* SfxLineComplete = "line_complete";
  static constexpr const char* SfxObtainCrown = "rotate_upgrade";
  static constexpr const char* SfxButtonRotate = "button_rotate";
  static constexpr const char* SfxBlockRotate = "block_rotate";
  static constexpr const char* SfxEndScore = "end_score";
  static constexpr const char* SfxNewHighScore = "big_win";
  static constexpr const char* SfxPop = "pop";
  static constexpr const char* SavedFileName = "blocksdata.txt";
  static constexpr int GridSize = 8;
  // Distance between neighbouring cell centres in the grid's own units: eight cells span 488.
  static constexpr float GridCellSize = 61.0f;
  // Multiplied by the line count that the grid derives from the cleared cells: a row and a column
  // completed by one cell give 20.
  static constexpr int GridLineScore = 10;
  static constexpr const char* SceneGame = "minigame_blocks_puzzle";
  static constexpr const char* SceneLobby = "minigame_lobby";
  static constexpr const char* ScreenGameOver = "end";
};

}  // namespace quenfold::blocks
