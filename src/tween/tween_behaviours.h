#pragma once
// The property-tween behaviours that scene authors attach to nodes: each wraps one tween kind behind
// ITween under an authored id, so that a chainer can find and play it. A behaviour is inert until
// Setup (run by whoever registers it in a chainer) creates its tween from the authored fields; Setup
// again rebuilds it from the fields as they are then.

#include <memory>
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "tween/i_tween.h"
#include "tween/tween_color.h"
#include "tween/tween_data.h"
#include "tween/tween_fade.h"
#include "tween/tween_move.h"
#include "tween/tween_number.h"
#include "tween/tween_rotation.h"
#include "tween/tween_scale.h"
#include "tween/tween_target.h"

namespace vantrel {

// The fields and forwarding shared by the six behaviours.
template <class Kind>
class PropertyTweenBehaviour : public engine::Behaviour, public ITween {
 public:
  const std::string& TweenId() const override { return m_tweenData.m_id; }
  bool IsPlaying() const override { return m_tween && m_tween->IsPlaying(); }
  void Play() override {
    if (m_tween) m_tween->Play();
  }
  void Stop() override {
    if (m_tween) m_tween->Stop();
  }
  void FastForward() override {
    if (m_tween) m_tween->FastForward();
  }
  bool UpdateTween(float dt) override { return m_tween && m_tween->UpdateTween(dt); }
  engine::WeakHandle Lifetime() const override { return engine::WeakHandle::Of(this); }

  // The kind made by Setup (null before).
  Kind* GetTween() const { return m_tween.get(); }

  TweenCommonData m_tweenData;
  TargetType m_type = TargetType::Image;
  LoopData m_loopData;

 protected:
  // The node animated: the authored other target, or this behaviour's own node.
  engine::Node* TweenObject() const { return m_tweenData.GetTweenObject(node()); }

  std::unique_ptr<Kind> m_tween;
};

class TweenMove final : public PropertyTweenBehaviour<CTweenMove> {
  QF_BEHAVIOUR(TweenMove)

 public:
  void Reflect(engine::Fields& f) override;
  void Setup() override;

  std::vector<MoveData> m_moveData;
};

class TweenScale final : public PropertyTweenBehaviour<CTweenScale> {
  QF_BEHAVIOUR(TweenScale)

 public:
  void Reflect(engine::Fields& f) override;
  void Setup() override;

  std::vector<ScaleData> m_scaleData;
};

class TweenRotation final : public PropertyTweenBehaviour<CTweenRotation> {
  QF_BEHAVIOUR(TweenRotation)

 public:
  void Reflect(engine::Fields& f) override;
  void Setup() override;

  std::vector<RotationData> m_rotationData;
};

class TweenFade final : public PropertyTweenBehaviour<CTweenFade> {
  QF_BEHAVIOUR(TweenFade)

 public:
  void Reflect(engine::Fields& f) override;
  void Setup() override;

  std::vector<FadeData> m_fadeData;
  bool m_shouldFlipOnStart = false;
};

class TweenColor final : public PropertyTweenBehaviour<CTweenColor> {
  QF_BEHAVIOUR(TweenColor)

 public:
  void Reflect(engine::Fields& f) override;
  void Setup() override;

  std::vector<ColorData> m_colorData;
};

class TweenNumber final : public PropertyTweenBehaviour<CTweenNumber> {
  QF_BEHAVIOUR(TweenNumber)

 public:
  void Reflect(engine::Fields& f) override;
  void Setup() override;

  NumberData m_numData;
};

}  // namespace vantrel
