/*
 * Stamps and wipes coloured dots on a canvas, taking them from a fixed pool built once, and holds
 * the ink of the tool that draws them. InitComponent has to run first, because it fills two lists
 * that match index for index: m_renderers with the dots and m_dotPositions with their places. Draw
 * takes the next dot in turn, while CanDraw, Erase and Clear work on the same lists. The drawer
 * does not call the canvas here; it exposes its tip, its colour and whether it erases.
 */
#include "pretend/components/drawing.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/world.h"
#include "foundation/math_extensions.h"
#include "foundation/ui_rect_extensions.h"

namespace vantrel::pretend {

void CanvasColorEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_color", m_color);
}

// --- PtdCanvas --------------------------------------------------------------------------------------

void PtdCanvas::Reflect(engine::Fields& f) {
  PtdComponentBase::Reflect(f);
  f.Field("m_canvasArea", m_canvasArea);
  f.Field("m_reference", m_reference);
  f.Field("m_size", m_size);
  f.Field("m_maxCapacity", m_maxCapacity);
  f.Field("m_isRecycleable", m_isRecycleable);
}

void PtdCanvas::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentBase::InitComponent(sceneStarter, gameController);
  m_renderers.clear();
  m_dotPositions.clear();
  m_curIdx = 0;
  engine::Image* reference = m_reference.get();
  engine::Node* area = m_canvasArea.get();
  if (!reference || !area || m_maxCapacity < 1) {
    engine::Log::Warning("PtdCanvas on " + node()->Path() +
                         " needs a dot picture, a canvas area and at least " + "one dot; it draws nothing");
    return;
  }
  engine::Node* refNode = reference->node();
  engine::World* world = refNode->world();
  refNode->rect().anchoredPosition = {0.0f, 0.0f};
  m_renderers.reserve(static_cast<size_t>(m_maxCapacity));
  m_dotPositions.reserve(static_cast<size_t>(m_maxCapacity));
  m_renderers.emplace_back(reference);
  // Starts at 1 because the reference already fills slot 0: a capacity of 5 makes 4 copies.
  for (int i = 1; i < m_maxCapacity; ++i) {
    engine::Node* copy = world->Instantiate(*refNode, refNode->parent(), false);
    engine::Image* image = copy ? copy->GetBehaviour<engine::Image>() : nullptr;
    if (!image) {
      engine::Log::Warning("PtdCanvas on " + node()->Path() + " could not copy " + refNode->Path());
      // A failed copy ends the pool early but keeps the dots made so far. Draw counts m_renderers
      // rather than m_maxCapacity, so it takes turns among the dots that exist.
      break;
    }
    copy->SetName(refNode->name());
    m_renderers.emplace_back(image);
  }
  // Runs after the copying is done, so no copy is taken from a reference already hidden and moved
  // under the canvas. One position is pushed per dot, which keeps both lists the same length.
  for (const engine::Ref<engine::Image>& dot : m_renderers) {
    engine::Node* dotNode = dot->node();
    dotNode->SetParent(area, true);
    dotNode->SetActive(false);
    m_dotPositions.push_back(dotNode->rect().WorldPosition());
  }
}

engine::RectTransform* PtdCanvas::CanvasArea() const {
  engine::Node* area = m_canvasArea.get();
  return area ? &area->rect() : nullptr;
}

bool PtdCanvas::CanDraw(engine::Vec2 pos) const {
  for (const engine::Vec2& at : m_dotPositions)
    if (MathExtensions::Approximately(at.x, pos.x) && MathExtensions::Approximately(at.y, pos.y))
      return false;
  return true;
}

void PtdCanvas::Draw(engine::Vec2 pos, engine::Color color) {
  if (m_renderers.empty() || !CanDraw(pos)) return;
  const int count = static_cast<int>(m_renderers.size());
  // With 3 dots, the fourth stamp finds m_curIdx at 3. A recyclable canvas goes back to 0; another
  // uses 2, and the increment below makes it 3 again, so dot 2 is moved each time from then on.
  if (m_curIdx >= count) m_curIdx = m_isRecycleable ? 0 : count - 1;
  const size_t idx = static_cast<size_t>(m_curIdx);
  ++m_curIdx;
  engine::Image* dot = m_renderers[idx].get();
  if (!dot) return;  // destroyed by someone else: its turn passes
  engine::RectTransform& rt = dot->node()->rect();
  rt.SetWorldPosition(pos);
  UiRectExtensions::SetSize(rt, m_size);
  dot->color = color;
  dot->node()->SetActive(true);
  m_dotPositions[idx] = pos;
}

void PtdCanvas::Erase(const Rect& worldArea) {
  // worldArea.x and y are its centre, hence the halves: a width of 40 at x = 100 wipes dots from
  // 80 to 120, both ends included.
  const float halfW = worldArea.width * 0.5f;
  const float halfH = worldArea.height * 0.5f;
  for (size_t i = 0; i < m_renderers.size(); ++i) {
    engine::Image* dot = m_renderers[i].get();
    // Hidden dots must be skipped before the distance test, since their stored place may be NaN.
    // Comparisons with NaN are false, so that test would not reject them.
    if (!dot || !dot->node()->activeSelf()) continue;
    const engine::Vec2 at = m_dotPositions[i];
    if (std::abs(at.x - worldArea.x) > halfW || std::abs(at.y - worldArea.y) > halfH) continue;
    dot->node()->SetActive(false);
    // A wiped place can be drawn on again, even by a crayon held still on it.
    m_dotPositions[i] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
  }
}

void PtdCanvas::Clear() {
  for (size_t i = 0; i < m_renderers.size(); ++i) {
    if (engine::Image* dot = m_renderers[i].get()) dot->node()->SetActive(false);
    // Places of dots already hidden are forgotten too, so a stroke on the fresh sheet is not
    // refused where an old dot stood.
    m_dotPositions[i] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
  }
  // Turns start again at dot 0, which gives a canvas that does not recycle its whole pool back.
  m_curIdx = 0;
}

// --- PtdDrawer --------------------------------------------------------------------------------------

void PtdDrawer::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_changeColorEvs", m_changeColorEvs);
  f.Field("m_drawArea", m_drawArea);
  f.Field("m_color", m_color);
  f.Field("m_erases", m_erases);
}

engine::RectTransform* PtdDrawer::DrawArea() const {
  engine::Node* area = m_drawArea.get();
  return area ? &area->rect() : nullptr;
}

bool PtdDrawer::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const CanvasColorEv& filter : m_changeColorEvs) {
    if (!filter.Matches(ev, scope, false)) continue;
    m_color = filter.m_color;
    return true;
  }
  return false;
}

}  // namespace vantrel::pretend
