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
  explicit RecordingRenderer(engine::Vec2 screenSize = kDefaultScreen) : size_(screenSize) {}

  engine::Vec2 ScreenSize() const override { return size_; }
  void SetScreenSize(engine::Vec2 size) { size_ = size; }
  void SetResources(const engine::Resources*) override {}
  engine::TextMetrics* textMetrics() override { return &metrics_; }
  void Render(const engine::DrawList& list) override {
    last_.CopyFrom(list);
    ++frames_;
  }

  long FramesRendered() const { return frames_; }
  // What the last frame drew.
  const engine::DrawList& LastList() const { return last_; }

 private:
  engine::Vec2 size_;
  FixedAdvanceMetrics metrics_;
  engine::DrawList last_;
  long frames_ = 0;
};

}  // namespace platform::headless
