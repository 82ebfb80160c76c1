#pragma once
// How far the shower's water falls: from this node (the nozzle) straight down to the first surface
// below it (the water in the tub, the tub's rim, the floor), so drops never fall through the tub onto
// the floor and the splash sits where they land. Every frame the column's height is set to that
// distance (at most m_maxLength, which is also the length when nothing is below), the fill nodes
// (the drops' area) take the same height, and the splash moves to the column's foot. A nozzle held
// under the water sprays nothing.
//
// The column and the splash are expected below this node, centred on it; heights are in this node's
// units.

#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"

namespace quenfold {

class BathSprayReach : public engine::Behaviour {
  QF_BEHAVIOUR(BathSprayReach)

 public:
  void Reflect(engine::Fields& f) override;
  void Update(float dt) override;

  // The fall height of the last update.
  float Length() const { return m_length; }
  // Where the water would land now, and how far it falls: recomputed, not cached.
  float ComputeLength() const;

  // Authored.
  engine::NodeRef m_column;             // the stream's own rect (the spray's mask)
  std::vector<engine::NodeRef> m_fill;  // rects that take the column's height (the drops' area)
  engine::NodeRef m_splash;             // moved to the foot of the column
  std::vector<engine::NodeRef> m_surfaces;
  float m_maxLength = 380.0f;

 private:
  float m_length = -1.0f;
};

}  // namespace quenfold
