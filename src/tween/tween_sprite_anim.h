#pragma once
// A frame-by-frame sprite animation played by the tween machinery: one node per frame, each from 0 to
// 1 over the frame's duration; the behaviour is its own target and shows the frame of the node being
// played. The last frame stays shown when the animation ends; Restart loops go back to the first
// frame, Yoyo loops play the frames backwards on the way back.

#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "tween/i_tween.h"
#include "tween/tween.h"
#include "tween/tween_data.h"
#include "tween/tween_target.h"

namespace engine {
class Image;
}

namespace vantrel {

// One frame.
struct SpriteAnimData {
  std::string m_sprite;     // sprite resource path
  float m_duration = 0.0f;  // seconds the frame shows
  float m_maxSize = 0.0f;   // above 0: native size, then the larger side at most this many units

  void Reflect(engine::Fields& f);
};

class TweenSpriteAnim final : public engine::Behaviour, public ITween, public ITweenTarget<TweenAnimData> {
  QF_BEHAVIOUR(TweenSpriteAnim)

 public:
  void Reflect(engine::Fields& f) override;

  const std::string& TweenId() const override { return m_tweenData.m_id; }
  bool IsPlaying() const override { return m_tween && m_tween->IsPlaying(); }
  // Takes the image of the target node and makes the tween, with this behaviour as its target.
  void Setup() override;
  void Play() override;
  void Stop() override;
  void FastForward() override;
  bool UpdateTween(float dt) override;
  engine::WeakHandle Lifetime() const override { return engine::WeakHandle::Of(this); }
  // Stop, then Play.
  void Replay();

  TweenAnimData& GetTargetData(TweenAnimData& data) override;
  // Shows frame data.CurIdx: its sprite, its size limit and, when there is one, its position.
  void SetTargetData(const TweenAnimData& data) override;
  // As a target it lives as long as the image it shows frames on.
  engine::WeakHandle TargetLifetime() const override { return m_image.handle(); }

  TweenCommonData m_tweenData;
  std::vector<SpriteAnimData> m_clips;
  std::vector<engine::Vec2> m_clipPositions;  // anchored position per frame; later frames keep theirs
  LoopData m_loopData;

 private:
  std::unique_ptr<CTween<TweenAnimData>> m_tween;
  engine::Ref<engine::Image> m_image;
};

}  // namespace vantrel
