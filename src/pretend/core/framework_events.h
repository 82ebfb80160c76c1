#pragma once
// Event records the framework declares for content to use: a drag phase, a press phase, a counter
// step and a screen capture, each an event like any other (sender id and event id) with its extra
// fields. The router treats them as plain events.

#include <cstdint>
#include <span>

#include "engine/fields.h"
#include "pretend/core/event_records.h"

namespace vantrel::pretend {

// Stored as their numbers (or names) in scene data.
enum class DragType : int32_t { Began = 0, Dragging = 1, Ended = 2 };
std::span<const engine::EnumEntry> EnumEntriesOf(DragType);
enum class PressType : int32_t { Hold = 0, Release = 1 };
std::span<const engine::EnumEntry> EnumEntriesOf(PressType);

class DragSenderEv : public BaseSenderEv {
 public:
  using BaseSenderEv::BaseSenderEv;
  DragType m_type = DragType::Began;
  void Reflect(engine::Fields& f) override;
};

class PressSenderEv : public BaseSenderEv {
 public:
  using BaseSenderEv::BaseSenderEv;
  PressType m_type = PressType::Hold;
  void Reflect(engine::Fields& f) override;
};

class CounterEv : public BaseSenderEv {
 public:
  using BaseSenderEv::BaseSenderEv;
  bool m_resetFirst = false;
  int32_t m_delta = 0;
  void Reflect(engine::Fields& f) override;
};

class ScreenCaptureEv : public BaseSenderEv {
 public:
  using BaseSenderEv::BaseSenderEv;
};

}  // namespace vantrel::pretend
