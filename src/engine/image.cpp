/*
 * Works out an image's natural size from its sprite's file, remembers the last answer, and can
 * apply it to the node's rect.
 */
#include "engine/image.h"

#include <optional>

#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/sprite_native_size.h"

namespace engine {

void Image::Reflect(Fields& f) {
  Graphic::Reflect(f);
  f.Field("sprite", sprite);
  f.Field("preserveAspect", preserveAspect);
}

Vec2 Image::NativeSize() const {
  constexpr Vec2 kFallback{100.0f, 100.0f};
  if (sprite.empty()) return kFallback;
  // Comparing the path means that assigning the public sprite field needs no explicit cache reset.
  if (m_nativeSizeKnown && m_nativeSizeSprite == sprite) return m_nativeSize;
  App* a = app() ? app() : App::Instance();
  if (!a) return kFallback;  // no resources to read from (a world without an application)
  Vec2 size = kFallback;
  const std::optional<std::string> file = a->resources().FilePath(sprite);
  if (!file) {
    Log::Warning("image " + (node() ? node()->Path() : std::string()) + ": sprite " + sprite +
                 " not found; native size 100 x 100");
  } else if (!SpriteFileNativeSize(*file, size)) {
    size = kFallback;
    Log::Warning("image sprite " + *file + " has no readable size; native size 100 x 100");
  }
  // A fallback is remembered too, so a missing sprite is not looked up and logged on each call.
  // Only one path is held: asking for A, B, then A reads A twice.
  m_nativeSizeSprite = sprite;
  m_nativeSize = size;
  m_nativeSizeKnown = true;
  return size;
}

void Image::SetNativeSize() {
  if (node()) rect().SetSize(NativeSize());
}

}  // namespace engine
