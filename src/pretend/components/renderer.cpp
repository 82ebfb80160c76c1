/*
 * Puts copies of a stamp picture where the owner is tapped. Base set-up hides the template and
 * connects the tap signal; each tap then goes through the virtual OnTap, which obtains a stamp and
 * hands it to Place to be positioned, shown and announced. PtdRenderer gets every stamp from
 * MakeStamp, while PtdFoodRenderer moves stamps between two stacks, m_renderers and m_showings,
 * and calls MakeStamp only when no usable ready stamp is left.
 */
#include "pretend/components/renderer.h"

#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/world.h"
#include "foundation/ui_rect_extensions.h"
#include "pretend/core/ptd_object.h"
#include "ui/gesture_handler.h"

namespace vantrel::pretend {

namespace {

constexpr const char* kStampName = "renderer";

}  // namespace

// --- PtdRenderer ------------------------------------------------------------------------------------

void PtdRenderer::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_reference", m_reference);
  f.Field("m_parentArea", m_parentArea);
  f.Field("m_hasRenderedEv", m_hasRenderedEv);
  f.Field("m_onRenderedEv", m_onRenderedEv);
}

void PtdRenderer::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  if (engine::Image* reference = m_reference.get())
    reference->node()->SetActive(false);
  else
    engine::Log::Warning(std::string(TypeName()) + " on " + node()->Path() +
                         " has no stamp picture; it stamps nothing");
  PtdObject* owner = Owner();
  if (!owner) return;
  owner->InitGestureHandler();
  if (!owner->Gestures()) return;
  owner->Gestures()->SetTappable();
  // Bound once; OnTap is virtual, so the food renderer's own answers.
  m_tapConnection = owner->Gestures()->OnTapListeners.Connect([this](engine::Vec2 pos) { OnTap(pos); });
}

// Without an authored area, or once that node is gone, stamps go beside the template, under its
// current parent.
engine::Node* PtdRenderer::ParentArea() const {
  if (engine::Node* area = m_parentArea.get()) return area;
  engine::Image* reference = m_reference.get();
  return reference ? reference->node()->parent() : nullptr;
}

engine::Image* PtdRenderer::MakeStamp() const {
  engine::Image* reference = m_reference.get();
  if (!reference) return nullptr;
  engine::Node* refNode = reference->node();
  engine::Node* copy = refNode->world()->Instantiate(*refNode, ParentArea(), false);
  if (!copy) return nullptr;
  copy->SetName(kStampName);
  return copy->GetBehaviour<engine::Image>();
}

// Serves new and reused stamps alike, so parent, position and scale are all set afresh. The
// position follows the parent change so that the tapped point is what finally holds, and the event
// comes last, when the stamp is already shown.
void PtdRenderer::Place(engine::Image& stamp, engine::Vec2 pos) {
  engine::Node* stampNode = stamp.node();
  engine::Node* area = ParentArea();
  if (area && stampNode->parent() != area) stampNode->SetParent(area, true);
  stampNode->rect().SetWorldPosition(pos);
  UiRectExtensions::SetScale(stampNode->rect(), engine::Vec2{1.0f, 1.0f});
  stampNode->SetActive(true);
  if (m_hasRenderedEv) BroadcastEvent(m_onRenderedEv);
}

void PtdRenderer::OnTap(engine::Vec2 pos) {
  if (!IsActive()) return;
  // Every tap makes a new copy: the stamps of one visit are few, and they go with the scene.
  if (engine::Image* stamp = MakeStamp()) Place(*stamp, pos);
}

// --- PtdFoodRenderer --------------------------------------------------------------------------------

void PtdFoodRenderer::Reflect(engine::Fields& f) {
  PtdRenderer::Reflect(f);
  f.Field("m_flushEvs", m_flushEvs);
}

// The base call hides the template before it goes on the ready stack. The first tap therefore
// shows the template itself, and a second tap makes the first copy.
void PtdFoodRenderer::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdRenderer::InitComponent(sceneStarter, gameController);
  m_renderers.clear();
  m_showings.clear();
  if (engine::Image* reference = m_reference.get()) m_renderers.emplace_back(reference);
}

void PtdFoodRenderer::OnTap(engine::Vec2 pos) {
  if (!IsActive()) return;
  engine::Image* stamp = nullptr;
  // Ready stamps that were destroyed meanwhile are passed over.
  while (!stamp && !m_renderers.empty()) {
    stamp = m_renderers.back().get();
    m_renderers.pop_back();
  }
  if (!stamp) stamp = MakeStamp();
  if (!stamp) return;
  // Listed before Place, which may broadcast: if a reaction flushes the stamps, this one must
  // already be among those shown.
  m_showings.emplace_back(stamp);
  Place(*stamp, pos);
}

// Moving from back to back reverses the order: with A then B shown, B is pushed first and A ends
// on top, so the next tap reuses A. Stamps destroyed meanwhile drop out of both stacks.
void PtdFoodRenderer::Flush() {
  while (!m_showings.empty()) {
    engine::Log::Info("AA");
    engine::Ref<engine::Image> stamp = m_showings.back();
    m_showings.pop_back();
    if (!stamp) continue;
    stamp->node()->SetActive(false);
    m_renderers.push_back(stamp);
  }
}

bool PtdFoodRenderer::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const RendererEv& filter : m_flushEvs) {
    if (!filter.Matches(ev, scope, false)) continue;
    Flush();
    return true;
  }
  return false;
}

}  // namespace vantrel::pretend
