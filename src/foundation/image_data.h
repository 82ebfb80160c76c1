#pragma once
// The authored placement of one image: which sprite, where, how big and how turned. Applied to and captured
// from an image by ImageExtensions::SetImageData and ImageExtensions::ImageData.

#include <string>
#include <utility>

#include "engine/fields.h"
#include "engine/math.h"

namespace vantrel {

struct ImageData {
  std::string m_spriteName;
  engine::Vec2 m_pos;       // anchored position
  engine::Vec2 m_size;      // width and height
  float m_rotation = 0.0f;  // degrees about the screen axis

  ImageData() = default;
  ImageData(std::string spriteName, engine::Vec2 pos, engine::Vec2 size, float rot)
      : m_spriteName(std::move(spriteName)), m_pos(pos), m_size(size), m_rotation(rot) {}
  // The other's placement under a new sprite name.
  ImageData(std::string spriteName, const ImageData& other)
      : m_spriteName(std::move(spriteName)),
        m_pos(other.m_pos),
        m_size(other.m_size),
        m_rotation(other.m_rotation) {}

  void Reflect(engine::Fields& f);
};

}  // namespace vantrel
