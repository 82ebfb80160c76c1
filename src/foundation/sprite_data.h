#pragma once
// An authored keyed sprite: the entries of sprite lists that components look up by key. The sprite is a
// resource path ("sprites/bath/sponge"), as images hold it.

#include <string>
#include <utility>

#include "engine/fields.h"

namespace vantrel {

struct SpriteData {
  std::string m_id;
  std::string m_sprite;

  SpriteData() = default;
  SpriteData(std::string id, std::string sprite) : m_id(std::move(id)), m_sprite(std::move(sprite)) {}

  void Reflect(engine::Fields& f);
};

}  // namespace vantrel
