#pragma once
// The blocks puzzle's pieces: colours, cell addresses, the rotation states of each of the nine
// families and the bomb. Cells are (R, C) offsets from a state's anchor cell (0, 0); R grows
// downwards, C to the right. Every state fits in a three-by-three box.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"

namespace quenfold::blocks {

// Stored as its number in scene data; the name is also the clear animation's id.
enum class GridColor : int32_t {
  Red = 0,
  Green = 1,
  Blue = 2,
  Yellow = 3,
  Pink = 4,
  Orange = 5,
  DarkBlue = 6,
  White = 7,
  Purple = 8,
  Special = 9
};
std::span<const engine::EnumEntry> EnumEntriesOf(GridColor);
std::string_view GridColorName(GridColor color);

struct GridItemData {
  int32_t R = 0;
  int32_t C = 0;

  GridItemData() = default;
  GridItemData(int32_t r, int32_t c) : R(r), C(c) {}

  bool IsEqual(const GridItemData& other) const { return R == other.R && C == other.C; }
  int32_t& operator[](int index) { return index == 0 ? R : C; }
  int32_t operator[](int index) const { return index == 0 ? R : C; }
  std::string ToString() const;
};

// One rotation state: its cells (the first is the anchor) and the shift, in cells, of its drawing in
// the tray.
struct GridSelectData {
  std::vector<GridItemData> Cells;
  engine::Vec2 Offset{0.0f, 0.0f};
};

// One family: its states in rotation order and its colour.
struct GridSelectsData {
  std::vector<GridSelectData> Selects;
  GridColor Color = GridColor::Red;

  // The largest number of cells over all states (0 without states).
  size_t GetMaxCount() const;
};

// A colour's cell picture, authored on the scene controller.
struct GridPieceData {
  GridColor Color = GridColor::Red;
  std::string Sprite;
  void Reflect(engine::Fields& f);
};

// The nine families, in table order, and the bomb. Built once.
struct ItemData {
  static const std::vector<GridSelectsData>& Items();
  static const GridSelectsData& BombItem();
};

}  // namespace quenfold::blocks
