/*
 * Plays sprite frames by giving a tween one node per clip and acting as that tween's target. Setup
 * has to come first: until it has made m_tween, Play, Stop and FastForward do nothing and
 * UpdateTween returns false. Play and SetTargetData both rely on the order of m_clips, since the
 * index of the node being played picks the clip.
 */
#include "tween/tween_sprite_anim.h"

#include "engine/node.h"
#include "engine/ui_elements.h"
#include "foundation/image_extensions.h"

namespace vantrel {

void SpriteAnimData::Reflect(engine::Fields& f) {
  f.Field("m_sprite", m_sprite);
  f.Field("m_duration", m_duration);
  f.Field("m_maxSize", m_maxSize);
}

void TweenSpriteAnim::Reflect(engine::Fields& f) {
  f.Field("m_tweenData", m_tweenData);
  f.Field("m_clips", m_clips);
  f.Field("m_clipPositions", m_clipPositions);
  f.Field("m_loopData", m_loopData);
  f.Method("Play", this, &TweenSpriteAnim::Play);
  f.Method("Stop", this, &TweenSpriteAnim::Stop);
  f.Method("FastForward", this, &TweenSpriteAnim::FastForward);
  f.Method("Replay", this, &TweenSpriteAnim::Replay);
}

void TweenSpriteAnim::Setup() {
  engine::Node* target = m_tweenData.GetTweenObject(node());
  m_image = engine::Ref<engine::Image>(target ? target->GetBehaviour<engine::Image>() : nullptr);
  // Without an image there is nothing to show: the tween gets no target and says so when played.
  m_tween = std::make_unique<CTween<TweenAnimData>>(m_image ? this : nullptr, m_tweenData.m_id);
  m_tween->SetReportContext(target, "the node has no Image");
}

void TweenSpriteAnim::Play() {
  if (!m_tween) return;
  std::vector<TweenLerpData>& nodes = m_tween->BeginChain();
  // The 0 to 1 range is only a carrier for the duration: SetTargetData looks at the node's index
  // and not at the value.
  for (const SpriteAnimData& clip : m_clips) nodes.emplace_back(0.0f, 1.0f, clip.m_duration, 0.0f);
  m_tween->PlayChain(m_loopData);
}

void TweenSpriteAnim::Stop() {
  if (m_tween) m_tween->Stop();
}

void TweenSpriteAnim::FastForward() {
  if (m_tween) m_tween->FastForward();
}

bool TweenSpriteAnim::UpdateTween(float dt) {
  return m_tween && m_tween->UpdateTween(dt);
}

void TweenSpriteAnim::Replay() {
  Stop();
  Play();
}

TweenAnimData& TweenSpriteAnim::GetTargetData(TweenAnimData& data) {
  data.TargetData = TweenValues(0.0f);
  return data;
}

void TweenSpriteAnim::SetTargetData(const TweenAnimData& data) {
  if (!m_image || data.CurIdx < 0) return;
  const auto index = static_cast<size_t>(data.CurIdx);
  // m_clips is public and may have become shorter since Play built the nodes.
  if (index >= m_clips.size()) return;
  const SpriteAnimData& clip = m_clips[index];
  // The frame is set on every update of its node; unchanged sprites are not reassigned.
  if (m_image->sprite != clip.m_sprite) m_image->sprite = clip.m_sprite;
  // Has to follow the sprite change, because the limit starts from the native size of the current
  // sprite. With 0 the image keeps the size it has.
  if (clip.m_maxSize > 0.0f) ImageExtensions::SetMaxSize(*m_image, clip.m_maxSize);
  // With three clips and two positions, the third frame (index 2) leaves the image where it is.
  if (index < m_clipPositions.size()) ImageExtensions::SetPos(*m_image, m_clipPositions[index]);
}

}  // namespace vantrel
