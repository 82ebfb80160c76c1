#pragma once
// The pictures of a particle controller: one is drawn at random for each particle, shown at its
// natural size (read once per picture, since every round reuses them) times an optional ratio.

#include <string>
#include <vector>

#include "engine/math.h"
#include "foundation/random.h"

namespace engine {
class Image;
}

namespace vantrel::pretend {

class ParticleSprites {
 public:
  // Forgets the sizes read so far; called when the controller is set up with `count` pictures.
  void Reset(size_t count);
  // Gives `image` picture random min..max of `sprites` (indices clamped into the list) at its natural
  // size, times `sizeRatio` when that is above 0. Returns the index used, or -1 with no pictures.
  int Apply(const std::vector<std::string>& sprites, engine::Image& image, Random& rand, int min, int max,
            float sizeRatio);

 private:
  std::vector<engine::Vec2> m_sizes;
  std::vector<bool> m_known;
};

}  // namespace vantrel::pretend
