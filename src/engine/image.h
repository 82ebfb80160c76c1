#pragma once

#include <string>

#include "engine/graphic.h"
#include "engine/math.h"

namespace engine {

class Image final : public Graphic {
  QF_BEHAVIOUR(Image)

 public:
  void Reflect(Fields& f) override;
  // The sprite's natural size in canvas units (from the file; 100 x 100 when it cannot be read).
  // The file is read once per sprite path; later calls answer from a cache.
  Vec2 NativeSize() const;
  void SetNativeSize();

  std::string sprite;  // resource path ("sprites/bath/sponge"), empty draws a plain rectangle
  bool preserveAspect = false;

 private:
  mutable std::string m_nativeSizeSprite;  // the sprite path m_nativeSize was read for
  mutable Vec2 m_nativeSize{100.0f, 100.0f};
  mutable bool m_nativeSizeKnown = false;
};

}  // namespace engine
