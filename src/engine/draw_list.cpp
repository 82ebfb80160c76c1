/*
 * Holds a frame's items in slots that outlive the frame: m_items only grows, and m_count marks how
 * many slots at its front are live. Add hands out the next slot, Clear resets the count, and
 * lookup, copying and comparison stop at m_count, so leftovers past it are not seen.
 */
#include "engine/draw_list.h"

#include <algorithm>

namespace engine {

ScreenBox DrawItem::VisibleBounds() const {
  ScreenBox box{corners[0], corners[0]};
  for (const Vec2& c : corners) {
    box.min.x = std::min(box.min.x, c.x), box.max.x = std::max(box.max.x, c.x);
    box.min.y = std::min(box.min.y, c.y), box.max.y = std::max(box.max.y, c.y);
  }
  // A clip beside the item leaves min above max, which ScreenBox::Empty reports as empty: corners
  // spanning x 0 to 10 with a clip from 20 to 30 give min 20, max 10.
  if (clipped) {
    box.min.x = std::max(box.min.x, static_cast<float>(clip.x0));
    box.min.y = std::max(box.min.y, static_cast<float>(clip.y0));
    box.max.x = std::min(box.max.x, static_cast<float>(clip.x1));
    box.max.y = std::min(box.max.y, static_cast<float>(clip.y1));
  }
  return box;
}

Vec2 DrawItem::DrawnSize() const {
  return {Vec2::Distance(corners[0], corners[1]), Vec2::Distance(corners[0], corners[3])};
}

bool DrawItem::SamePicture(const DrawItem& o) const {
  return kind == o.kind && corners == o.corners && uv == o.uv && color == o.color && texture == o.texture &&
         pixelSize == o.pixelSize && clipped == o.clipped && (!clipped || clip == o.clip) &&
         blend == o.blend && text == o.text;
}

void DrawList::Clear() {
  // Text blocks are let go at once, so a backend can tell which pictures nobody draws any more.
  for (size_t i = 0; i < m_count; ++i) m_items[i].text.reset();
  m_count = 0;
}

// Growing the vector may move its items, so a returned reference holds only until the next Add.
DrawItem& DrawList::Add() {
  if (m_count == m_items.size()) m_items.emplace_back();
  return m_items[m_count++];
}

const DrawItem* DrawList::FindByNode(const Node* node) const {
  for (const DrawItem& item : items())
    if (item.node == node) return &item;
  return nullptr;
}

void DrawList::CopyFrom(const DrawList& other) {
  if (this == &other) return;
  Clear();
  screenSize = other.screenSize;
  for (const DrawItem& item : other.items()) Add() = item;
}

bool DrawList::SamePicture(const DrawList& other) const {
  if (screenSize != other.screenSize || m_count != other.m_count) return false;
  for (size_t i = 0; i < m_count; ++i)
    if (!m_items[i].SamePicture(other.m_items[i])) return false;
  return true;
}

}  // namespace engine
