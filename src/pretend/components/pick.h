#pragma once
// The picker strips: a scrolling strip of pictures built from one reference image and a list of
// sprites; a tap selects the picture nearest to the finger and sends an event whose id ends with the
// picture's 1-based number. PtdSelection keeps the authored layout of its strip; PtdSideSelection
// lays the pictures out in a row itself (each at most 90 units on its longer side, 100 units apart).
//
// The two components share their fields and behaviour through SelectionStrip; they are siblings in
// the component tree, not one a kind of the other.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "engine/ui_elements.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"
#include "ui/gesture_handler.h"
#include "ui/scrollable.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace vantrel::pretend {

class SelectionStrip {
 public:
  // Selects the item nearest to the tap, whether or not the component is active.
  void OnTap(engine::Vec2 pos);
  void OnBeginScroll(const SwipeEventData& data);
  void OnScroll(const SwipeEventData& data);
  void OnEndScroll(const SwipeEventData& data);

  // The item nearest to a screen point (lower index on a tie); -1 when there are no items.
  int NearestItem(engine::Vec2 screenPos) const;
  const std::vector<engine::RectTransform*>& Items() const { return m_items; }
  engine::RectTransform* SelectionArea() const { return m_selectionArea; }

  // Authored.
  SwipeAxis m_axis = SwipeAxis::Horizontal;
  engine::Vec2 m_limit;                    // lowest and highest anchored coordinate along the axis
  engine::Ref<engine::Image> m_reference;  // the first picture and the template of the others
  std::vector<std::string> m_sprites;      // resource paths, one picture per item
  bool m_hasSelectedEv = false;
  BaseSenderEv m_onSelectedEv;

 protected:
  // Side picture layout: the longer side at most this, the first at x = kFirstX, then kStepX apart.
  static constexpr float kMaxSize = 90.0f;
  static constexpr float kFirstX = 50.0f;
  static constexpr float kStepX = 100.0f;

  void ReflectStrip(engine::Fields& f);
  // The strip of `self` (the component's own rect), its scroller, its gestures and its items.
  void SetupStrip(PtdComponentActive& self, bool layOutInRow);
  void UpdateStrip(float dt);

 private:
  void BuildItems(bool layOutInRow);

  PtdComponentActive* m_self = nullptr;
  engine::RectTransform* m_selectionArea = nullptr;
  std::vector<engine::RectTransform*> m_items;
  std::optional<CScrollable> m_scrollable;
  std::array<engine::Connection, 4> m_gestureConnections;  // tap, swipe start, swiping, swipe end
};

class PtdSelection : public PtdComponentActive, public IUpdateableComponent, public SelectionStrip {
  QF_BEHAVIOUR(PtdSelection)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  void UpdateComponent(float dt) override { UpdateStrip(dt); }
};

class PtdSideSelection : public PtdComponentActive, public IUpdateableComponent, public SelectionStrip {
  QF_BEHAVIOUR(PtdSideSelection)

 public:
  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  void UpdateComponent(float dt) override { UpdateStrip(dt); }
};

}  // namespace vantrel::pretend
