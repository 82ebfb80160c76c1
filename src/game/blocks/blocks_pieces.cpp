/*
 * Supplies the fixed shape tables of the puzzle and the text forms of its colours and addresses.
 * State and Square build the cell lists, BuildItems gathers them into families, and ItemData hands
 * out references to tables built on first use and kept from then on. The cells of a state are
 * listed top row first, left to right, which makes the anchor the leftmost cell of the top row;
 * columns can therefore be negative, rows cannot.
 */
#include "game/blocks/blocks_pieces.h"

#include <algorithm>
#include <array>

namespace quenfold::blocks {

namespace {
// Names are looked up by value, not by position; a value missing here gets an empty name from
// GridColorName, and so an empty animation id.
constexpr std::array<engine::EnumEntry, 10> kColors{{{"Red", 0},
                                                     {"Green", 1},
                                                     {"Blue", 2},
                                                     {"Yellow", 3},
                                                     {"Pink", 4},
                                                     {"Orange", 5},
                                                     {"DarkBlue", 6},
                                                     {"White", 7},
                                                     {"Purple", 8},
                                                     {"Special", 9}}};

GridSelectData State(std::initializer_list<GridItemData> cells, engine::Vec2 offset = {0.0f, 0.0f}) {
  return GridSelectData{std::vector<GridItemData>(cells), offset};
}

// The full three-by-three block, anchored at its top-left cell. The DarkBlue family and the bomb
// share it, so they cover the same nine cells and differ only in colour.
std::vector<GridItemData> Square() {
  std::vector<GridItemData> cells;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) cells.emplace_back(r, c);
  return cells;
}

std::vector<GridSelectsData> BuildItems() {
  using C = GridColor;
  std::vector<GridSelectsData> items;
  items.push_back({{State({{0, 0}}, {1, 1})}, C::Red});
  items.push_back({{State({{0, 0}, {0, 1}, {1, 1}}, {0.5f, 0}), State({{0, 0}, {1, -1}, {1, 0}}, {0.5f, 0}),
                    State({{0, 0}, {1, 0}, {1, 1}}, {0.5f, 0}), State({{0, 0}, {0, 1}, {1, 0}}, {0.5f, 0})},
                   C::Green});
  // With the anchor on row 3, column 4, the first state takes (3,4), (4,3), (4,4) and (4,5): the
  // -1 reaches one column left of the anchor.
  items.push_back(
      {{State({{0, 0}, {1, -1}, {1, 0}, {1, 1}}, {1, 0}), State({{0, 0}, {1, 0}, {1, 1}, {2, 0}}, {0.5f, 0}),
        State({{0, 0}, {0, 1}, {0, 2}, {1, 1}}), State({{0, 0}, {1, -1}, {1, 0}, {2, 0}}, {1, 0})},
       C::Blue});
  items.push_back({{State({{0, 0}, {1, 0}, {2, 0}}, {1, 0}), State({{0, 0}, {0, 1}, {0, 2}})}, C::Yellow});
  items.push_back(
      {{State({{0, 0}, {1, 0}, {1, 1}, {1, 2}}), State({{0, 0}, {0, 1}, {1, 0}, {2, 0}}),
        State({{0, 0}, {0, 1}, {0, 2}, {1, 2}}), State({{0, 0}, {1, 0}, {2, -1}, {2, 0}}, {0.5f, 0})},
       C::Pink});
  items.push_back(
      {{State({{0, 0}, {1, -2}, {1, -1}, {1, 0}}, {1.5f, 0}), State({{0, 0}, {1, 0}, {2, 0}, {2, 1}}),
        State({{0, 0}, {0, 1}, {0, 2}, {1, 0}}), State({{0, 0}, {0, 1}, {1, 1}, {2, 1}})},
       C::Purple});
  items.push_back(
      {{State({{0, 0}, {0, 1}, {1, 1}, {1, 2}}), State({{0, 0}, {1, -1}, {1, 0}, {2, -1}}, {1, 0})},
       C::Orange});
  items.push_back(
      {{State({{0, 0}, {0, 1}, {1, -1}, {1, 0}}, {1, 0}), State({{0, 0}, {1, 0}, {1, 1}, {2, 1}})},
       C::White});
  items.push_back({{GridSelectData{Square(), {0, 0}}}, C::DarkBlue});
  return items;
}
}  // namespace

std::span<const engine::EnumEntry> EnumEntriesOf(GridColor) {
  return kColors;
}

std::string_view GridColorName(GridColor color) {
  for (const engine::EnumEntry& e : kColors)
    if (e.value == static_cast<int32_t>(color)) return e.name;
  return "";
}

std::string GridItemData::ToString() const {
  return "r=" + std::to_string(R) + ",c=" + std::to_string(C);
}

// Scans all the states, so the result is enough for whichever rotation is shown: 4 for Pink, 9 for
// the bomb.
size_t GridSelectsData::GetMaxCount() const {
  size_t most = 0;
  for (const GridSelectData& s : Selects) most = std::max(most, s.Cells.size());
  return most;
}

void GridPieceData::Reflect(engine::Fields& f) {
  f.Field("Color", Color);
  f.Field("Sprite", Sprite);
}

const std::vector<GridSelectsData>& ItemData::Items() {
  static const std::vector<GridSelectsData> items = BuildItems();
  return items;
}

const GridSelectsData& ItemData::BombItem() {
  static const GridSelectsData bomb{{GridSelectData{Square(), {0, 0}}}, GridColor::Special};
  return bomb;
}

}  // namespace quenfold::blocks
