#pragma once
// Makes a dragged drawing tool draw: between the start and the end of an interaction with an object
// that carries a drawer, every canvas whose area overlaps the drawer's tip on screen is asked, each
// frame, to draw a dot at the tip in the drawer's colour; an erasing drawer (a sponge) instead has
// them wipe the dots under its whole tip, back to the bare surface.
//
// The canvas and the drawer are components of the catalogue built above this layer, so they are
// known here by the two roles below (PtdCanvas is an ICanvas, PtdDrawer an IDrawer).

#include <vector>

#include "engine/math.h"
#include "foundation/rect_ext.h"
#include "pretend/core/i_component_controller.h"

namespace engine {
class RectTransform;
}

namespace vantrel::pretend {

class IComponent;

// A drawing surface.
class ICanvas {
 public:
  virtual ~ICanvas() = default;
  // The surface (m_canvasArea); null when it was not authored.
  virtual engine::RectTransform* CanvasArea() const = 0;
  // Places a dot at worldPos (screen pixels) in the given colour.
  virtual void Draw(engine::Vec2 worldPos, engine::Color color) = 0;
  // Takes away the dots standing inside worldArea (a centred rectangle in screen pixels); a surface
  // that keeps what is drawn on it does nothing.
  virtual void Erase(const Rect& /*worldArea*/) {}
};

// A drawing tool.
class IDrawer {
 public:
  virtual ~IDrawer() = default;
  // The tip that draws (m_drawArea); null when it was not authored.
  virtual engine::RectTransform* DrawArea() const = 0;
  // The current ink (m_color).
  virtual engine::Color DrawColor() const = 0;
  // True for a tool that wipes what is drawn rather than drawing.
  virtual bool Erases() const { return false; }
};

class PtdDrawingController final : public IComponentController {
 public:
  PtdDrawingController() = default;

  // The object's drawer (the first in its component list) becomes the current one, or none.
  void BeginInteraction(PtdObject* obj) override;
  // The drag ended: nothing draws any more.
  void ProcessInteraction(PtdObject* obj) override;
  // Keeps every canvas.
  void RetainComponent(IComponent* comp) override;
  void OnProcessedComponent(IComponent*) override {}
  void OnComponentDestroyed(IComponent* comp) override;
  void OnObjectDestroyed(PtdObject*) override {}
  void UpdateController(float dt) override;
  void OnStartGame() override {}
  void OnExitGame() override {}

  const std::vector<ICanvas*>& Canvases() const { return m_canvases; }
  IDrawer* Drawer() const { return m_drawer; }

 private:
  // Every canvas of the scene, in registration order; filled at object init only and left only by
  // destroyed canvases.
  std::vector<ICanvas*> m_canvases;
  IDrawer* m_drawer = nullptr;
};

}  // namespace vantrel::pretend
