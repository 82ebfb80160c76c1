/*
 * Picks a random picture for an image and sizes the image to it, asking for the natural size just
 * the first time each index comes up.
 */
#include "pretend/components/particle_sprites.h"

#include <algorithm>

#include "engine/rect_transform.h"
#include "engine/ui_elements.h"

namespace vantrel::pretend {

void ParticleSprites::Reset(size_t count) {
  m_sizes.assign(count, engine::Vec2{});
  m_known.assign(count, false);
}

int ParticleSprites::Apply(const std::vector<std::string>& sprites, engine::Image& image, Random& rand,
                           int min, int max, float sizeRatio) {
  if (sprites.empty()) return -1;
  if (m_sizes.size() != sprites.size()) Reset(sprites.size());
  const int last = static_cast<int>(sprites.size()) - 1;
  // Three pictures and a draw of 5 give index 2.
  const int index = std::clamp(rand.Next(min, max), 0, last);
  const auto at = static_cast<size_t>(index);
  // The picture must be in place before NativeSize is read below.
  image.sprite = sprites[at];
  if (!m_known[at]) {
    m_sizes[at] = image.NativeSize();
    m_known[at] = true;
  }
  engine::Vec2 size = m_sizes[at];
  if (sizeRatio > 0.0f) size = {size.x * sizeRatio, size.y * sizeRatio};
  image.rect().SetSize(size);
  return index;
}

}  // namespace vantrel::pretend
