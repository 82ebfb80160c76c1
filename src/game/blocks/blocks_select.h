#pragma once
// The tray of the blocks puzzle: a pool of 27 pieces (three of each family) and one bomb. Three pieces
// at a time are dealt from the shuffled pool and slide in from the right; when the third is placed, a
// new deal comes, one time in nine the bomb alone. Rotate mode (a spent charge) lets every dealt piece
// be rotated until the next placement. When no dealt piece fits anywhere, the game is over.

#include <memory>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "foundation/random.h"

namespace vantrel {
class CTweenMove;
class CTweenChainer;
class SfxManager;
}  // namespace vantrel

namespace quenfold::blocks {

class BlocksGameController;
class BlocksSelectItem;
class BlocksSelectRotator;

class BlocksSelect : public engine::Behaviour {
  QF_BEHAVIOUR(BlocksSelect)

 public:
  static constexpr int m_maxClonedPerItem = 3;
  static constexpr int m_maxActiveItem = 3;
  static constexpr float kSlideFrom = 500.0f;

  BlocksSelect();
  ~BlocksSelect() override;

  void Reflect(engine::Fields& f) override;

  void InitSelect(BlocksGameController& controller, const std::string& crown);
  void UpdateSelect(float dt);
  void Activate();
  void OnPlaced(BlocksSelectItem& item);
  bool OnRotate();
  bool CanRotate() const;
  void OnAddCrown();
  void SetBombMode(bool flag);
  void RetainPool(BlocksSelectItem& item);
  void ResetAll();

  const std::vector<BlocksSelectItem*>& Actives() const { return m_actives; }
  const std::vector<BlocksSelectItem*>& Pool() const { return m_pool; }
  BlocksSelectItem* Bomb() const { return m_bomb; }
  bool IsBombMode() const { return m_isBombMode; }
  bool IsRotateMode() const { return m_isRotateMode; }
  BlocksSelectRotator* Rotator() const { return m_rotator.get(); }

  // Authored.
  engine::NodeRef m_parentPool;
  engine::NodeRef m_parentActive;
  engine::NodeRef m_parentBomb;
  engine::Ref<BlocksSelectRotator> m_rotator;
  engine::NodeRef m_templateItem;

 private:
  BlocksGameController* m_controller = nullptr;
  vantrel::SfxManager* m_sfxManager = nullptr;
  std::vector<BlocksSelectItem*> m_pool;
  std::vector<BlocksSelectItem*> m_actives;
  BlocksSelectItem* m_bomb = nullptr;
  std::unique_ptr<vantrel::CTweenChainer> m_tweener;
  std::unique_ptr<vantrel::CTweenMove> m_tweenParentActive;
  bool m_isBombMode = false;
  bool m_isRotateMode = false;
  vantrel::Random m_rand;
};

}  // namespace quenfold::blocks
