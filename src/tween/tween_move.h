#pragma once
// Moving a UI rect (or an image's rect): each step ends at an anchored position (To) or at the running
// position plus an offset (By); the chain starts wherever the rect is when the tween is played.

#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/math.h"
#include "foundation/range_data.h"
#include "tween/tween_base.h"

namespace vantrel {

struct MoveData {
  engine::Vec2 m_pos;  // anchored position (To) or offset (By)
  TweenData m_tween;

  MoveData() = default;
  MoveData(engine::Vec2 pos, const TweenData& tween) : m_pos(pos), m_tween(tween) {}
  MoveData(engine::Vec2 pos, float duration, TweenType tweenType, Easing ease, float delay)
      : m_pos(pos), m_tween(tweenType, ease, TimeData(duration, delay)) {}
  // A duration range and no delay. This form is always To: `tweenType` is accepted for symmetry with
  // the form above and not used, as in the content made with it.
  MoveData(engine::Vec2 pos, const RangeData& range, TweenType /*tweenType*/, Easing ease)
      : m_pos(pos), m_tween(TweenType::To, ease, TimeData(range)) {}

  void Reflect(engine::Fields& f);
};

class CTweenMove : public CTweenBase<TweenMoveData> {
 public:
  // One To step without delay.
  CTweenMove(std::string id, engine::Node* node, engine::Vec2 pos, float duration, Easing ease,
             TargetType type);
  CTweenMove(engine::Node* node, engine::Vec2 pos, float duration, Easing ease, TargetType type);
  CTweenMove(engine::Node* node, engine::Vec2 pos, const RangeData& range, Easing ease, TargetType type);
  CTweenMove(engine::Node* node, std::vector<MoveData> moves, TargetType type);
  CTweenMove(TargetType type, engine::Node* node, const MoveData& moveData);
  CTweenMove(std::string id, TargetType type, engine::Node* node, std::vector<MoveData> moveData);
  CTweenMove(std::string id, TargetType type, engine::Node* node, std::vector<MoveData> moveData,
             const LoopData& loop);

  void Play() override;

  std::vector<MoveData> m_data;
};

}  // namespace vantrel
