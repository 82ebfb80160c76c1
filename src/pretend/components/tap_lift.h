#pragma once
// Tap to place: a child who cannot drag yet taps a draggable object to lift it, then taps the place
// it should go. TapLift is the scene's one holder of a lifted object. It lives on an invisible node
// spread over the whole scene screen, switched on only while something is lifted, so the next touch
// anywhere reaches it and nothing under it reacts by accident:
//
//   a tap on a place      the object is put there by the same drag its component runs for a finger
//                         (ITapPlaceable::PlaceByTap), so the drop rules are the drag's own
//   a tap anywhere else   (the lifted object included) it glides back to where it was lifted from
//   a drag, a second finger, the back key, or five seconds without a touch: it glides back too
//
// A touch that starts in the bottom band of the screen (engine::kRestingWristBandMm) is a wrist
// resting on the edge while a finger taps, as small children's do: it neither puts the object back
// nor counts as a second finger, so the finger's tap on the place still places.
//
// While lifted the object rises a little, grows, wobbles and is ringed by a soft glow; its owner counts as
// in action, so idle animations and other controllers leave it alone. What is saved meanwhile is the
// place it was lifted from (the drag components ask LiftOrigin), never the lifted pose.

#include <vector>

#include "engine/behaviour.h"
#include "engine/fields.h"
#include "engine/math.h"
#include "engine/pointer_trigger.h"
#include "engine/signal.h"

namespace engine {
class Image;
class Node;
class RectTransform;
}  // namespace engine

namespace vantrel::pretend {

// What a tap can lift: the drag components (drag.h), and any other piece a finger drags to a place.
class ITapPlaceable {
 public:
  virtual ~ITapPlaceable() = default;
  // The rect that is lifted and dragged.
  virtual engine::RectTransform* LiftTarget() const = 0;
  // Lifted or not any more: while lifted it is busy, so nothing else moves it.
  virtual void OnLiftChanged(bool lifted) = 0;
  // With the object back in its pose: runs the drag from where it is to `screenPos` and true, or
  // false (nothing moved) when a drop there would not land.
  virtual bool PlaceByTap(engine::Vec2 screenPos) = 0;
  // Whether it keeps its place among its siblings while lifted (else it is drawn above them).
  virtual bool KeepsSiblingOrder() const { return false; }
};

class TapLift : public engine::Behaviour {
  QF_BEHAVIOUR(TapLift)

 public:
  // How the lifted look is made, in canvas units, degrees and seconds.
  static constexpr float kRise = 26.0f;
  static constexpr float kGrow = 0.14f;  // added to the scale
  static constexpr float kWobbleDegrees = 5.0f;
  static constexpr float kWobblePeriod = 0.7f;
  static constexpr float kLiftTime = 0.15f;
  static constexpr float kPutBackTime = 0.25f;
  // Without a touch for this long the object is put back.
  static constexpr float kIdleTimeout = 5.0f;
  static constexpr const char* kNodeName = "TapLift";

  // The scene's holder: found as the node named kNodeName beside `objectRoot` (under its parent, so it
  // is drawn and hit in front of every object), or made there on first use.
  static TapLift* ForScene(engine::RectTransform& objectRoot);

  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // Lifts `drag`'s object. Refused (false) while another object is lifted; an object still gliding
  // back from an earlier lift is settled at once first.
  bool Lift(ITapPlaceable& drag);
  // Ends the lift with the glide back (nothing when nothing is lifted).
  void PutBack();
  // Ends the lift at once, the object at its origin: a finger has taken it for a real drag.
  void Release();

  bool IsLifted(const ITapPlaceable& drag) const;
  bool IsLifting() const { return m_lifted.get() != nullptr && !m_puttingBack; }
  // The anchored position the object was lifted from (under the node it still lies under).
  engine::Vec2 LiftOrigin() const { return m_origin; }

 private:
  void OnClick(const engine::PointerEventData& data);
  void OnDown(const engine::PointerEventData& data);
  void OnBeginDrag(const engine::PointerEventData& data);
  // Whether the touch `data` belongs to started as a resting wrist; a press in the band marks it.
  bool IsRestingWrist(const engine::PointerEventData& data) const;
  bool PressedInWristBand(engine::Vec2 screenPos) const;
  // Lays the pose for `amount` of the look (0: as lifted from, 1: fully lifted) at `time`.
  void Pose(float amount, float time);
  // Puts the object exactly as it was and forgets it.
  void Settle();
  // Whether touches stop here: only while an object is lifted, not while it glides back.
  void CatchTouches(bool catches);
  void FollowWithGlow();

  engine::Ref<ITapPlaceable> m_lifted;  // reads as null once the object is gone
  engine::RectTransform* m_rect = nullptr;
  engine::Image* m_catcher = nullptr;
  engine::Node* m_glow = nullptr;  // a child of this node laid over the lifted object
  engine::Vec2 m_origin;
  engine::Vec3 m_originScale{1.0f, 1.0f, 1.0f};
  float m_originAngle = 0.0f;
  float m_time = 0.0f;      // since the lift
  float m_idle = 0.0f;      // since the last touch
  float m_amount = 0.0f;    // how lifted the object looks, 0 to 1
  float m_backFrom = 0.0f;  // the look the glide back started from
  float m_backLeft = 0.0f;  // the part of the glide back still to go, 1 to 0
  bool m_puttingBack = false;
  bool m_ignoreGesture = false;  // the current touch already put the object back
  unsigned long long m_presses = 0;
  std::vector<int> m_wristPointers;  // pointers that went down in the wrist band and may still be down
  engine::Connection m_click, m_down, m_beginDrag;
};

}  // namespace vantrel::pretend
