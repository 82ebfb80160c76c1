#pragma once
// One cell of the blocks grid: empty, filled (with the piece's picture, maybe a crown) or being
// cleared (its colour's frame animation and the tween "scored" run; it stays unavailable until they
// end, but counts as free for the "does a piece fit" test).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/ui_elements.h"
#include "foundation/anim_data.h"
#include "game/blocks/blocks_pieces.h"

namespace vantrel {
class CAnimations;
class CTweenChainer;
}  // namespace vantrel

namespace quenfold::blocks {

class BlocksGameController;

class BlocksGridItem : public engine::Behaviour {
  QF_BEHAVIOUR(BlocksGridItem)

 public:
  static constexpr float kFrameTime = 0.05f;

  BlocksGridItem();
  ~BlocksGridItem() override;

  void Reflect(engine::Fields& f) override;

  void InitGridItem(BlocksGameController* gameController, int r, int c, engine::Vec2 pos);
  void UpdateGridItem(float dt);
  void SetFilled(bool flag, const std::string& filled, bool hasCrown);
  void SetCanFill(bool flag, const std::string& filled);
  void SetHelper(bool flag);
  void SetScored(const std::string& filled, GridColor color);

  bool IsAvailable() const { return m_isAvailable; }
  bool IsAvailableSoon() const { return m_isAvailableSoon; }
  bool HasCrown() const { return m_hasCrown; }
  // The preview is shown, or the cell is taken.
  bool CanFill() const;
  bool IsHelperShown() const;
  const GridItemData& Address() const { return m_gridItemData; }
  engine::RectTransform& UiRect() { return rect(); }

  // Authored.
  engine::Ref<engine::Image> m_imgFilled;
  engine::Ref<engine::Image> m_imgCanFill;
  engine::Ref<engine::Image> m_imgHelper;
  engine::Ref<engine::Image> m_imgCrown;
  engine::Ref<engine::Image> m_imgAnim;
  std::vector<vantrel::AnimData> m_animOnScored;  // one per colour name

 private:
  void OnScoredDone();

  BlocksGameController* m_gameController = nullptr;
  std::unique_ptr<vantrel::CTweenChainer> m_tweener;
  std::unique_ptr<vantrel::CAnimations> m_animations;
  GridItemData m_gridItemData;
  bool m_isAvailable = true;
  bool m_isAvailableSoon = true;
  bool m_hasCrown = false;
};

}  // namespace quenfold::blocks
