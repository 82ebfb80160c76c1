/*
 * Describes the authored fields of six tween behaviours to the engine and builds the tween that
 * each of them plays. Every Setup passes on the id, target type, resolved node, step data and loop
 * data, and puts the new tween in m_tween, to which the base class forwards Play, Stop and
 * UpdateTween. CTweenChainer::Add calls Setup before it lists a behaviour, so the tween exists by
 * the time it is played.
 */
#include "tween/tween_behaviours.h"

namespace vantrel {

void TweenMove::Reflect(engine::Fields& f) {
  f.Field("m_tweenData", m_tweenData);
  f.Field("m_type", m_type);
  f.Field("m_moveData", m_moveData);
  f.Field("m_loopData", m_loopData);
}

void TweenMove::Setup() {
  // The new tween is built before the assignment destroys the old one, so a pointer taken from
  // GetTween dangles after another Setup, while a chainer's pointer to the behaviour itself stays
  // good.
  m_tween = std::make_unique<CTweenMove>(m_tweenData.m_id, m_type, TweenObject(), m_moveData, m_loopData);
}

void TweenScale::Reflect(engine::Fields& f) {
  f.Field("m_tweenData", m_tweenData);
  f.Field("m_type", m_type);
  f.Field("m_scaleData", m_scaleData);
  f.Field("m_loopData", m_loopData);
}

void TweenScale::Setup() {
  m_tween = std::make_unique<CTweenScale>(m_tweenData.m_id, m_type, TweenObject(), m_scaleData, m_loopData);
}

void TweenRotation::Reflect(engine::Fields& f) {
  f.Field("m_tweenData", m_tweenData);
  f.Field("m_type", m_type);
  f.Field("m_rotationData", m_rotationData);
  f.Field("m_loopData", m_loopData);
}

void TweenRotation::Setup() {
  m_tween =
      std::make_unique<CTweenRotation>(m_tweenData.m_id, m_type, TweenObject(), m_rotationData, m_loopData);
}

void TweenFade::Reflect(engine::Fields& f) {
  f.Field("m_tweenData", m_tweenData);
  f.Field("m_type", m_type);
  f.Field("m_fadeData", m_fadeData);
  f.Field("m_shouldFlipOnStart", m_shouldFlipOnStart);
  f.Field("m_loopData", m_loopData);
}

void TweenFade::Setup() {
  m_tween = std::make_unique<CTweenFade>(m_tweenData.m_id, m_type, TweenObject(), m_fadeData, m_loopData,
                                         m_shouldFlipOnStart);
}

void TweenColor::Reflect(engine::Fields& f) {
  f.Field("m_tweenData", m_tweenData);
  f.Field("m_type", m_type);
  f.Field("m_colorData", m_colorData);
  f.Field("m_loopData", m_loopData);
}

void TweenColor::Setup() {
  // The constructor takes the steps by value: the tween keeps its own copy, and later edits to
  // m_colorData wait for the next Setup.
  m_tween = std::make_unique<CTweenColor>(m_tweenData.m_id, m_type, TweenObject(), m_colorData, m_loopData);
}

void TweenNumber::Reflect(engine::Fields& f) {
  f.Field("m_tweenData", m_tweenData);
  f.Field("m_type", m_type);
  f.Field("m_numData", m_numData);
  f.Field("m_loopData", m_loopData);
}

void TweenNumber::Setup() {
  m_tween = std::make_unique<CTweenNumber>(m_tweenData.m_id, m_type, TweenObject(), m_numData, m_loopData);
}

}  // namespace vantrel
