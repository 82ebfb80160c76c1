#pragma once
// Drawing by stamping: a crayon (PtdDrawer) dragged over a surface (PtdCanvas) leaves coloured dots
// under its tip, one per frame in which the tip moved, taken from the canvas's fixed set of dots. The
// drawing controller finds the canvases the tip is over and asks each to draw. An erasing drawer (a
// sponge) hides the dots under its tip instead, so the paper shows through again rather than being
// painted over. Drawings last for one visit of the scene; nothing is saved.

#include <cstdint>
#include <vector>

#include "engine/fields.h"
#include "engine/image.h"
#include "engine/math.h"
#include "pretend/core/drawing_controller.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"
#include "pretend/core/ptd_component_base.h"

namespace vantrel::pretend {

// A filter that changes the drawer's ink to m_color.
class CanvasColorEv : public BaseReceiverEv {
 public:
  engine::Color m_color{1, 1, 1, 1};

  void Reflect(engine::Fields& f) override;
};

class PtdCanvas : public PtdComponentBase, public ICanvas {
  QF_BEHAVIOUR(PtdCanvas)

 public:
  void Reflect(engine::Fields& f) override;
  // Creates the dots: the reference is dot 0, the others copies of its node; all hidden, under the
  // canvas area, keeping their place on screen.
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;

  engine::RectTransform* CanvasArea() const override;
  // False when some dot, shown or hidden, already stands at pos: a crayon held still uses up no dots.
  bool CanDraw(engine::Vec2 pos) const;
  // Moves the next dot to pos (screen pixels), gives it the dot size and the colour and shows it. When
  // every dot has been used, a recyclable canvas starts again from the oldest; another keeps moving
  // its last dot.
  void Draw(engine::Vec2 pos, engine::Color color) override;
  // Hides every shown dot whose centre lies inside worldArea; its place no longer counts as drawn on.
  void Erase(const Rect& worldArea) override;
  // Hides every dot: a fresh sheet.
  void Clear();

  size_t DotCount() const { return m_renderers.size(); }
  engine::Image* Dot(size_t i) const { return i < m_renderers.size() ? m_renderers[i].get() : nullptr; }
  int NextIndex() const { return m_curIdx; }

  // Authored.
  engine::NodeRef m_canvasArea;
  engine::Ref<engine::Image> m_reference;  // the dot picture; also dot 0
  engine::Vec2 m_size{10.0f, 10.0f};
  int32_t m_maxCapacity = 0;
  bool m_isRecycleable = false;

 private:
  std::vector<engine::Ref<engine::Image>> m_renderers;  // in creation order
  // Where each dot stands on screen, kept as it is placed so that the stillness test reads no
  // transforms. The canvas does not move while it is drawn on.
  std::vector<engine::Vec2> m_dotPositions;
  int m_curIdx = 0;
};

class PtdDrawer : public PtdComponentActive, public IDrawer {
  QF_BEHAVIOUR(PtdDrawer)

 public:
  void Reflect(engine::Fields& f) override;

  engine::RectTransform* DrawArea() const override;
  engine::Color DrawColor() const override { return m_color; }
  bool Erases() const override { return m_erases; }

  // Authored.
  std::vector<CanvasColorEv> m_changeColorEvs;
  engine::NodeRef m_drawArea;  // the tip that draws
  engine::Color m_color{0, 0, 0, 1};
  bool m_erases = false;

 protected:
  // The first matching colour filter becomes the ink; dots already drawn keep theirs.
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
};

}  // namespace vantrel::pretend
