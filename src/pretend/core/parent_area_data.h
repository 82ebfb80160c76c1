#pragma once
// A data provider's answer to the question which of its areas holds a reloaded child object: the
// loaded child's node is re-parented under m_area.

namespace engine {
class RectTransform;
}

namespace vantrel::pretend {

struct ParentAreaData {
  engine::RectTransform* m_area = nullptr;
};

}  // namespace vantrel::pretend
