#pragma once
// The headless renderer: draws no pixel, but keeps the last draw list the engine gave it, so tests
// can check what is drawn where (and how transparent, how clipped, how large) without SDL. Texts are
// laid out with fixed advances (FixedAdvanceMetrics), so their sizes are the same on every machine.

#include "engine/backend.h"
#include "engine/draw_list.h"
#include "platform/headless/fixed_advance_metrics.h"

namespace platform::headless {

class RecordingRenderer : public engine::Renderer {
 public:
  static constexpr engine::Vec2 kDefaultScreen{640.0f, 1136.0f};
  explicit RecordingRenderer(engine::Vec2 screenSize = kDefaultScreen) : m_size(screenSize) {}

  engine::Vec2 ScreenSize() const override { return m_size; }
  void SetScreenSize(engine::Vec2 size) { m_size = size; }
  void SetResources(const engine::Resources*) override {}
  engine::TextMetrics* textMetrics() override { return &m_metrics; }
  void Render(const engine::DrawList& list) override {
    m_last.CopyFrom(list);
    ++m_frames;
  }

  long FramesRendered() const { return m_frames; }
  // What the last frame drew.
  const engine::DrawList& LastList() const { return m_last; }

 private:
  engine::Vec2 m_size;
  FixedAdvanceMetrics m_metrics;
  engine::DrawList m_last;
  long m_frames = 0;
};

}  // namespace platform::headless
