#pragma once
// Picture particles without an engine particle system: a controller owns a fixed set of particles of
// one kind (confetti raining down, dust puffs, splashes, bursts spreading from a point, twinkles),
// all made at set-up from one template node, and starts and stops them on events.
//
// A particle lives in rounds: hidden -> waiting out its show delay -> fading in (showing) -> moving
// (playing) -> fading out (hiding) -> a new round when the controller loops, else done. When every
// particle is done the controller goes idle and hides its node.
//
// Cost: the particles, their pictures and their timers are made once at set-up; a frame only moves
// numbers on the existing nodes (no allocation, no lookups). The controller walks its fixed particle
// list by index; nothing is added to or removed from it after set-up.
//
// Random draws: "random a..b" is a uniform integer in [a, b) from the particle's (or the
// controller's) own generator; "either sign" negates a value on a fair coin.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "foundation/random.h"
#include "foundation/timer.h"
#include "pretend/components/particle_sprites.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace vantrel {
class CTweenMove;
}

namespace vantrel::pretend {

class PtdParticleController;
class PtdParticle;

// A pair of whole numbers authored for a particle range; (0, 0) means "keep the kind's default".
struct ParticleRangeCustomization {
  int32_t min = 0;
  int32_t max = 0;

  ParticleRangeCustomization() = default;
  constexpr ParticleRangeCustomization(int32_t minRange, int32_t maxRange) : min(minRange), max(maxRange) {}
  bool IsUnset() const { return min == 0 && max == 0; }

  void Reflect(engine::Fields& f);
};

// What a controller drives.
class IParticle {
 public:
  virtual ~IParticle() = default;
  virtual void InitParticle(PtdParticleController& controller, engine::RectTransform& area) = 0;
  virtual void UpdateParticle(float dt) = 0;
  virtual void ResetParticle() = 0;
  virtual void OnInitTimerShow() = 0;
  virtual void OnShow() = 0;
  virtual void OnHide() = 0;
};

// The base particle: a behaviour put on each particle node by its controller at set-up. It has no
// authored fields; everything is drawn afresh each round.
class PtdParticle : public engine::Behaviour, public IParticle {
  QF_BEHAVIOUR(PtdParticle)

 public:
  // Keeps controller and area, takes its node's rect and image, makes its generator, clears the
  // speeds and flags, hides its node and resets. Kinds then set their default ranges.
  void InitParticle(PtdParticleController& controller, engine::RectTransform& area) override;
  // In this order: the timer, the fade-in, the fade-out, the movement.
  void UpdateParticle(float dt) override;
  void ResetParticle() override {}
  // A new round: reset, fully transparent. The kinds also start their show-delay timer.
  void OnInitTimerShow() override;
  void OnShow() override;
  void OnHide() override;

  virtual void UpdateMove(float) {}
  virtual void UpdateShow(float dt);
  virtual void UpdateHide(float dt);
  virtual void UpdateTimer(float dt);
  virtual void OnDone();

  // --- state, for the controller and for checks ---
  bool IsPlaying() const { return m_isPlaying; }
  bool IsShowing() const { return m_isShowing; }
  bool IsHiding() const { return m_isHiding; }
  // The running show-delay or life timer, if any.
  const std::optional<Timer>& CurrentTimer() const { return m_timer; }
  float Alpha() const;
  float SpeedX() const { return m_speedX; }
  float SpeedY() const { return m_speedY; }
  float SpeedR() const { return m_speedR; }
  float AlphaInc() const { return m_alphaInc; }
  const ParticleRangeCustomization& ShowDelayRange() const { return m_showDelay; }
  const ParticleRangeCustomization& SpeedXRange() const { return m_speedXRange; }
  const ParticleRangeCustomization& SpeedYRange() const { return m_speedYRange; }
  engine::Image* ParticleImage() const { return m_image; }

 protected:
  // The kind's default ranges, each replaced by the controller's own pair when that is not (0, 0).
  void SetDefaults(ParticleRangeCustomization showDelay, ParticleRangeCustomization speedX,
                   ParticleRangeCustomization speedY, float alphaInc);
  // Starts the show-delay timer: (random show delay) / 100 seconds.
  void StartShowDelay();
  // Reads the area's width and height (at every reset: the area may have been resized).
  void ReadArea();
  void SetAlpha(float alpha);
  void SetPos(float x, float y);
  void SetScale(float s);
  void SetRotation(float degrees);
  int Rand(int minInclusive, int maxExclusive) { return m_rand.Next(minInclusive, maxExclusive); }
  int Rand(const ParticleRangeCustomization& range) { return m_rand.Next(range.min, range.max); }
  // v or -v on a fair coin.
  float EitherSign(float v) { return m_rand.Next(0, 2) == 0 ? -v : v; }

  engine::RectTransform* m_area = nullptr;
  engine::RectTransform* m_uiRect = nullptr;
  engine::Image* m_image = nullptr;
  Random m_rand{0};
  std::optional<Timer> m_timer;
  PtdParticleController* m_controller = nullptr;
  bool m_isPlaying = false;
  bool m_isShowing = false;
  bool m_isHiding = false;
  float m_speedX = 0.0f;
  float m_speedY = 0.0f;
  float m_speedR = 0.0f;
  float m_alphaInc = 0.0f;  // alpha change per second while fading
  ParticleRangeCustomization m_showDelay;
  ParticleRangeCustomization m_speedXRange;
  ParticleRangeCustomization m_speedYRange;
  float m_areaWidth = 0.0f;
  float m_areaHeight = 0.0f;
};

// Falls from above the area's top to below its bottom, spinning and swaying from side to side.
class PtdConfetti : public PtdParticle {
  QF_BEHAVIOUR(PtdConfetti)

 public:
  void InitParticle(PtdParticleController& controller, engine::RectTransform& area) override;
  void ResetParticle() override;
  void OnInitTimerShow() override;
  void UpdateMove(float dt) override;

  float TargetX() const { return m_targetX; }

 private:
  // A new sway: a distance of random 300..600 and a speed from the X range, both turned the same
  // way on a coin; the target is that far from where the piece is now.
  void SetXTargetAndSpeed();

  float m_targetX = 0.0f;
};

// A puff anywhere in the area that drifts and rises, living 1, 2 or 3 whole seconds.
class PtdDust : public PtdParticle {
  QF_BEHAVIOUR(PtdDust)

 public:
  void InitParticle(PtdParticleController& controller, engine::RectTransform& area) override;
  void ResetParticle() override;
  void OnInitTimerShow() override;
  void OnShow() override;
  void UpdateMove(float dt) override;

 private:
  float m_speedDistance = 0.0f;  // added to the vertical speed every frame
};

// A drop thrown up from the centre that falls back under gravity; lives exactly one second.
class PtdSplash : public PtdParticle {
  QF_BEHAVIOUR(PtdSplash)

 public:
  void InitParticle(PtdParticleController& controller, engine::RectTransform& area) override;
  void ResetParticle() override;
  void OnInitTimerShow() override;
  void OnShow() override;
  void UpdateMove(float dt) override;

 private:
  float m_gravity = 0.0f;  // taken from the vertical speed every frame
};

// Flies from the centre to a point beyond the area's edge along a move tween, then fades.
class PtdSpread : public PtdParticle {
  QF_BEHAVIOUR(PtdSpread)

 public:
  PtdSpread();
  ~PtdSpread() override;

  void InitParticle(PtdParticleController& controller, engine::RectTransform& area) override;
  void ResetParticle() override;
  void OnInitTimerShow() override;
  void UpdateMove(float dt) override;
  void OnDone() override;

  engine::Vec2 Target() const { return {m_targetX, m_targetY}; }
  // The flight's duration in seconds this round.
  float FlightTime() const { return m_flightTime; }
  bool IsFlying() const { return m_isFlying; }

 private:
  // One tween per particle, made once and replayed every round with a new target and duration.
  std::unique_ptr<CTweenMove> m_tweenMove;
  bool m_isFlying = false;  // the move tween runs (stepped only while the particle plays)
  float m_targetX = 0.0f;
  float m_targetY = 0.0f;
  float m_flightTime = 0.0f;
};

// Brightens and dims once in place, by a fixed step per frame.
class PtdTwinkle : public PtdParticle {
  QF_BEHAVIOUR(PtdTwinkle)

 public:
  void InitParticle(PtdParticleController& controller, engine::RectTransform& area) override;
  void ResetParticle() override;
  void OnInitTimerShow() override;
  void UpdateMove(float dt) override;

  float Speed() const { return m_speed; }

 private:
  float m_posX = 0.0f;
  float m_posY = 0.0f;
  float m_speed = 0.0f;  // alpha change per frame; its sign turns at full brightness
};

class PtdParticleController : public PtdComponentActive, public IUpdateableComponent {
  QF_BEHAVIOUR(PtdParticleController)

 public:
  // Stored as its number in scene data, or by name.
  enum class ParticleType : int32_t { Confetti = 0, Dust = 1, Splash = 2, Spread = 3, Twinkle = 4 };

  // Gives every particle a new picture with an index from m_limitStart to m_limitEnd, both included.
  class LimitSpriteSelectionEv : public BaseReceiverEv {
   public:
    int32_t m_limitStart = 0;
    int32_t m_limitEnd = 0;

    void Reflect(engine::Fields& f) override;
  };

  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  void OnStartGame() override {}
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  // Ignored while animating; otherwise shows the node and starts a round on every particle.
  void OnParticleStart();
  // One more particle is done; the last one ends the animation.
  void OnParticleStop();
  // Hides the node.
  void ParticlesDone();
  const std::vector<PtdParticle*>& GetParticles() const { return m_particles; }
  // Adds the particle behaviour of m_type to `node`.
  PtdParticle* AddParticleScript(engine::Node& node) const;
  // Gives `image` the picture with index random min..max, at its natural size (times
  // m_nativeSizeRatio when that is above 0). Indices outside the picture list are clamped into it.
  void SetImage(engine::Image& image, int min, int max);

  bool IsAnimated() const { return m_isAnimated; }
  bool IsLoop() const { return m_isLoop; }
  int TotalDone() const { return m_totalDone; }
  engine::RectTransform* Area() const { return m_areaRect; }

  // Authored.
  ParticleType m_type = ParticleType::Confetti;
  std::vector<std::string> m_sprites;  // picture resource paths
  engine::NodeRef m_template;
  BaseReceiverEv m_onStartParticleEv;
  BaseReceiverEv m_onStopParticleEv;
  std::vector<LimitSpriteSelectionEv> m_limitSpriteSelectionEvs;
  engine::NodeRef m_area;  // defaults to the component's own node
  bool m_isLoop = false;
  int32_t m_total = 0;
  float m_nativeSizeRatio = 0.0f;
  ParticleRangeCustomization m_showDelay;
  ParticleRangeCustomization m_speedXRange;
  ParticleRangeCustomization m_speedYRange;

 private:
  int m_totalDone = 0;
  std::vector<PtdParticle*> m_particles;
  Random m_rand{0};
  bool m_isAnimated = false;
  engine::RectTransform* m_areaRect = nullptr;
  ParticleSprites m_spriteSet;  // picks pictures and remembers their natural sizes
};

std::span<const engine::EnumEntry> EnumEntriesOf(PtdParticleController::ParticleType);

}  // namespace vantrel::pretend
