/*
 * Turns a list of sprites into a strip of pictures that can be dragged and tapped. Both components
 * call SetupStrip after their base set-up; it makes the scroller, connects the owner's gestures
 * and builds the items from the reference image. Swipes then go to the scroller, which UpdateStrip
 * steps, while a tap goes through NearestItem and leaves as a numbered event. An item's index in
 * m_items equals its sprite's index in m_sprites, and the number sent rests on that.
 */
#include "pretend/components/pick.h"

#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "foundation/image_extensions.h"
#include "foundation/ui_rect_extensions.h"
#include "pretend/core/ptd_object.h"

namespace vantrel::pretend {

// --- SelectionStrip ---------------------------------------------------------------------------------

void SelectionStrip::ReflectStrip(engine::Fields& f) {
  f.Field("m_axis", m_axis);
  f.Field("m_limit", m_limit);
  f.Field("m_reference", m_reference);
  f.Field("m_sprites", m_sprites);
  f.Field("m_hasSelectedEv", m_hasSelectedEv);
  f.Field("m_onSelectedEv", m_onSelectedEv);
}

void SelectionStrip::SetupStrip(PtdComponentActive& self, bool layOutInRow) {
  m_self = &self;
  m_selectionArea = &self.node()->rect();
  const engine::Vec3 rootScale = self.node()->Root()->rect().localScale;
  m_scrollable.emplace(m_selectionArea, static_cast<int32_t>(m_axis), m_limit,
                       engine::Vec2{rootScale.x, rootScale.y});

  // Without an owner no gestures are connected, yet the items are still built. The callbacks
  // capture this strip's address, so it must neither move nor be destroyed while they are
  // connected.
  if (PtdObject* owner = self.Owner()) {
    owner->InitGestureHandler();
    CGestureHandler* gestures = owner->Gestures();
    gestures->SetTappable();
    gestures->SetDraggable();
    m_gestureConnections = {
        gestures->OnTapListeners.Connect([this](engine::Vec2 pos) { OnTap(pos); }),
        gestures->OnStartSwipeListeners.Connect([this](SwipeEventData d) { OnBeginScroll(d); }),
        gestures->OnSwipingListeners.Connect([this](SwipeEventData d) { OnScroll(d); }),
        gestures->OnEndSwipeListeners.Connect([this](SwipeEventData d) { OnEndScroll(d); }),
    };
  }
  BuildItems(layOutInRow);
}

void SelectionStrip::BuildItems(bool layOutInRow) {
  m_items.clear();
  if (m_sprites.empty()) return;
  engine::Image* reference = m_reference.get();
  if (!reference) {
    engine::Log::Warning(std::string(m_self->TypeName()) + " on " + m_self->node()->Path() +
                         " has no reference image; its strip stays empty");
    return;
  }
  engine::Node* referenceNode = reference->node();
  engine::World* world = referenceNode->world();
  m_items.reserve(m_sprites.size());
  for (size_t i = 0; i < m_sprites.size(); ++i) {
    // Item 0 is the reference itself, so three sprites need two copies.
    engine::Image* image = reference;
    if (i > 0) {
      engine::Node* copy = world->Instantiate(*referenceNode, m_selectionArea->node(), false);
      image = copy ? copy->GetBehaviour<engine::Image>() : nullptr;
      if (!image) {
        engine::Log::Warning(std::string(m_self->TypeName()) + " on " + m_self->node()->Path() +
                             ": could not copy its reference image for item " + std::to_string(i));
        // Stopping instead of skipping keeps the indices of items and sprites equal; the items
        // made so far still work.
        break;
      }
      copy->SetName(referenceNode->name() + std::to_string(i));
    }
    // The strip takes the touches: a tap anywhere on it picks the nearest picture.
    image->catchesTouches = false;
    image->sprite = m_sprites[i];
    if (layOutInRow) {
      ImageExtensions::SetMaxSize(*image, kMaxSize);
      // For example, item 2 lands at x = 50 + 100 * 2 = 250.
      UiRectExtensions::SetX(image->rect(), kFirstX + kStepX * static_cast<float>(i));
    }
    m_items.push_back(&image->rect());
  }
}

// Measures from the tap to each pivot with no upper limit, so a tap far from the pictures still
// picks one. With pivots at x 50, 150 and 250 on one line, a tap at 190 is 140, 40 and 60 away and
// gives index 1.
int SelectionStrip::NearestItem(engine::Vec2 screenPos) const {
  if (m_items.empty() || !m_selectionArea) return -1;
  engine::Vec2 tap;
  if (!m_selectionArea->ScreenPointToLocal(screenPos, tap)) return -1;
  int best = -1;
  float bestDistance = 0.0f;
  for (size_t i = 0; i < m_items.size(); ++i) {
    // Each item's pivot in the strip's frame, whatever nodes sit between them.
    engine::Vec2 at;
    if (!m_selectionArea->ScreenPointToLocal(m_items[i]->WorldPosition(), at)) continue;
    const float d = engine::Vec2::Distance(tap, at);
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

void SelectionStrip::OnTap(engine::Vec2 pos) {
  const int picked = NearestItem(pos);
  if (picked < 0 || !m_hasSelectedEv || !m_self) return;
  // The suffix goes on a copy, so the authored id stays as it was: with id "pick", index 2 sends
  // "pick3" and a later index 0 sends "pick1", not "pick31".
  BaseSenderEv ev(m_onSelectedEv);
  ev.m_eventId += std::to_string(picked + 1);
  m_self->BroadcastEvent(ev);
}

void SelectionStrip::OnBeginScroll(const SwipeEventData&) {
  if (m_scrollable) m_scrollable->OnBeginScroll();
}

void SelectionStrip::OnScroll(const SwipeEventData& data) {
  if (m_scrollable) m_scrollable->OnScroll(data.Delta);
}

void SelectionStrip::OnEndScroll(const SwipeEventData&) {
  if (m_scrollable) m_scrollable->OnEndScroll();
}

void SelectionStrip::UpdateStrip(float dt) {
  // There is no scroller before SetupStrip, so an earlier frame does nothing.
  if (m_scrollable) m_scrollable->UpdateScroll(dt);
}

// --- PtdSelection / PtdSideSelection ----------------------------------------------------------------

void PtdSelection::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  ReflectStrip(f);
}

void PtdSelection::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  // With false, BuildItems sets neither size nor position on the pictures.
  SetupStrip(*this, false);
}

void PtdSideSelection::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  ReflectStrip(f);
}

void PtdSideSelection::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  SetupStrip(*this, true);
}

}  // namespace vantrel::pretend
