#pragma once
// One piece of the blocks tray: its cell images laid out for its current rotation state, dragged onto
// the grid (lifted above the finger, rising faster than it, with the grid previewing where it lands),
// sliding back when it does not fit, and rotated by a tap while the tray is in rotate mode. A piece
// may carry a crown (one in three deals) that it hands to the grid cell under its anchor.

#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/signal.h"
#include "engine/ui_elements.h"
#include "foundation/random.h"
#include "game/blocks/blocks_pieces.h"
#include "pretend/components/tap_lift.h"

namespace vantrel {
class CGestureHandler;
class SfxManager;
class TweenRotation;
struct SwipeEventData;
}  // namespace vantrel

namespace quenfold::blocks {

class BlocksGameController;
class BlocksSelect;

class BlocksSelectItem : public engine::Behaviour, public vantrel::pretend::ITapPlaceable {
  QF_BEHAVIOUR(BlocksSelectItem)

 public:
  static constexpr float m_aCell = 50.0f;               // cell pitch in the piece's own layout
  static constexpr float m_minDistanceToDrag = 100.0f;  // in rotate mode a drag starts this far out
  static constexpr float kScaleInit = 0.6f;             // cell images' scale in the tray
  static constexpr float kReturnSeconds = 0.3f;
  static constexpr float kCrownMaxSide = 30.0f;
  // Canvas units the piece jumps up when a drag starts, so the finger does not hide where it lands.
  static constexpr float kLift = 110.0f;

  BlocksSelectItem();
  ~BlocksSelectItem() override;

  void Reflect(engine::Fields& f) override;

  void InitSelectItem(BlocksGameController& controller, BlocksSelect& select, const GridSelectsData& data,
                      const std::string& crown);
  void Activate(engine::Node* parent, engine::Vec2 pos, int rotationIdx);
  void UpdateSelectItem(float dt);
  void Rotate(bool force);
  void Fade(bool flag);
  bool CanDrag() const;
  bool CanRotate() const;

  // The pointer handlers (public so a test or a tool can drive a piece directly).
  void OnPointerDown();
  void OnPointerUp();
  void OnSwiping(engine::Vec2 screenDelta, engine::Vec2 screenPos);
  void OnEndSwipe();

  // Tap to place (pretend/components/tap_lift.h): outside rotate mode, where a tap turns the piece, a
  // tap lifts it and a tap on the grid drops it with its anchor on the tapped cell, as a drag would.
  engine::RectTransform* LiftTarget() const override;
  void OnLiftChanged(bool lifted) override { m_lifted = lifted; }
  bool PlaceByTap(engine::Vec2 screenPos) override;
  bool IsLifted() const { return m_lifted; }

  const std::vector<GridItemData>& CurrentGridData() const;
  const GridSelectsData& SelectsData() const { return *m_selectsData; }
  int RotationIndex() const { return m_cur; }
  GridColor Color() const { return m_selectsData->Color; }
  const std::string& Sprite() const;
  engine::Vec2 AnchorScreenPosition() const;
  bool IsRotating() const { return m_imagesPending; }
  bool IsDragging() const { return m_isDragging; }
  bool IsReturning() const { return m_returning; }
  bool IsFaded() const { return m_faded; }

  bool IsBombMode = false;
  bool IsRotatable = false;
  bool HasCrown = false;

  // Authored.
  engine::NodeRef m_parentImages;
  engine::Ref<vantrel::TweenRotation> m_tweenBomb;
  engine::Ref<vantrel::TweenRotation> m_tweenRotate;

 private:
  engine::Vec2 CellPosition(const GridItemData& cell, engine::Vec2 offset) const;
  void OnTap();
  // Puts back what starting a drag changed, for a tap that turned out not to land.
  void UndoDragStart();

  BlocksGameController* m_controller = nullptr;
  BlocksSelect* m_select = nullptr;
  vantrel::SfxManager* m_sfxManager = nullptr;
  const GridSelectsData* m_selectsData = nullptr;  // the static piece table's entry
  std::vector<engine::Image*> m_images;            // children of m_parentImages, made once
  engine::Image* m_crown = nullptr;
  std::vector<engine::Vec2> m_imageTargets;  // laid out on the next update after a rotation
  bool m_imagesPending = false;
  int m_cur = 0;
  engine::Vec2 m_posInit{0.0f, 0.0f};
  engine::Vec2 m_returnFrom{0.0f, 0.0f};
  float m_returnTime = 0.0f;
  bool m_returning = false;
  bool m_isDragging = false;
  bool m_isTapping = false;
  bool m_canHaveCrown = false;
  bool m_faded = false;
  bool m_lifted = false;
  std::unique_ptr<vantrel::CGestureHandler> m_gestures;
  std::vector<engine::Connection> m_connections;
  vantrel::Random m_rand;
};

}  // namespace quenfold::blocks
