#pragma once
// The invisible hit area of a small picture: a small finger must be able to hit a small object, so
// the touch-catching image (m_target) is made at least as large as the framework's tap-area threshold
// while the visible picture (m_reference) keeps its size.

#include "engine/fields.h"
#include "engine/ui_elements.h"

namespace vantrel::pretend {

class ResizeableImage {
 public:
  engine::Ref<engine::Image> m_reference;  // the visible picture
  engine::Ref<engine::Image> m_target;     // the hit area to size

  void Reflect(engine::Fields& f);

  // Gives m_target the size of m_reference with each side raised to at least the threshold (larger
  // sides are kept): a 30 x 80 picture gets a 50 x 80 hit area. Nothing when either image is missing.
  void Resize();
};

}  // namespace vantrel::pretend
