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
  mutable std::string nativeSizeSprite_;  // the sprite path nativeSize_ was read for
  mutable Vec2 nativeSize_{100.0f, 100.0f};
  mutable bool nativeSizeKnown_ = false;
};

}  // namespace engine
