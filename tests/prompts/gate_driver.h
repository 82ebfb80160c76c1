#pragma once
// Drives the real grown-ups' gate through the engine's pointer dispatch, as a grown-up's finger
// would: each shape of the order shown is pressed and held in turn.

#include <gtest/gtest.h>

#include "engine/app.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "platform/headless/headless_backend.h"
#include "prompts/grown_ups_gate.h"

namespace gatetest {

// 1.25 s at the headless 1/60 s frame: longer than the one-second hold.
constexpr int kHoldFrames = 75;

// The button that shows the order's shape at `step`; -1 when none does.
inline int ButtonFor(const quenfold::GrownUpsGate& gate, int step) {
  for (size_t i = 0; i < gate.ButtonShapes().size(); ++i)
    if (gate.ButtonShapes()[i] == gate.Order()[static_cast<size_t>(step)]) return static_cast<int>(i);
  return -1;
}
// A button that shows none of the order's shapes still to come at `step`.
inline int WrongButtonFor(const quenfold::GrownUpsGate& gate, int step) {
  for (size_t i = 0; i < gate.ButtonShapes().size(); ++i)
    if (static_cast<int>(i) != ButtonFor(gate, step)) return static_cast<int>(i);
  return -1;
}

inline engine::Vec2 ButtonCentre(const quenfold::GrownUpsGate& gate, int button) {
  return gate.m_buttons[static_cast<size_t>(button)]->rect().WorldPosition();
}

// Holds button `button` for `frames` frames and runs the frames until it is let go.
inline void HoldButton(engine::App& app, platform::headless::HeadlessBackend& backend,
                       const quenfold::GrownUpsGate& gate, int button, int frames = kHoldFrames) {
  const long up = backend.input.Hold(backend.input.NextFrame(), ButtonCentre(gate, button), frames);
  while (backend.input.NextFrame() <= up + 1) app.RunFrame();
}

// Holds the three shapes in order.
inline void PassGate(engine::App& app, platform::headless::HeadlessBackend& backend,
                     const quenfold::GrownUpsGate& gate) {
  ASSERT_TRUE(gate.IsShowing());
  for (int step = 0; step < 3; ++step) {
    const int button = ButtonFor(gate, step);
    ASSERT_GE(button, 0);
    HoldButton(app, backend, gate, button);
  }
}

}  // namespace gatetest
