/*
 * Copies the animations into a map by id and, as Play is fed time, shows the frames of the chosen
 * one on the image. Until SetAnim has found an id, Play returns at once and the timer does not
 * advance.
 */
#include "foundation/animations.h"

#include "engine/log.h"
#include "engine/ui_elements.h"
#include "foundation/image_extensions.h"

namespace vantrel {

CAnimations::CAnimations(std::span<const AnimData> anims, engine::Image* image, float duration)
    : m_timer(duration), m_duration(duration), m_image(image) {
  for (const AnimData& anim : anims)
    if (!m_anims.emplace(anim.Id, anim).second)
      engine::Log::Warning("CAnimations: animation id '" + anim.Id + "' is used twice; the first is kept");
}

void CAnimations::SetDuration(float duration) {
  m_duration = duration;
  m_timer = Timer(duration);
  m_curIdx = 0;
}

void CAnimations::SetAnim(const std::string& id) {
  auto it = m_anims.find(id);
  if (it == m_anims.end()) return;
  // Points into this object's own map, so the entry must stay there while it is current.
  m_curAnim = &it->second;
  m_curIdx = 0;
}

void CAnimations::Play(float dt) {
  if (!m_curAnim) return;
  const int frames = static_cast<int>(m_curAnim->Sprites.size());
  // At most one frame is stepped per call, however large dt is.
  if (!m_timer.UpdateTimer(dt)) {
    m_timer.Reset();
    ++m_curIdx;
    if (m_curIdx >= frames) m_curIdx = 0;
  }
  if (!m_image || frames == 0) return;
  const std::string& frame = m_curAnim->Sprites[static_cast<size_t>(m_curIdx)];
  if (m_image->sprite != frame) m_image->sprite = frame;  // no copy while a frame stays up
  if (m_curAnim->MaxSize > 0.0f) ImageExtensions::SetMaxSize(*m_image, m_curAnim->MaxSize);
}

}  // namespace vantrel
