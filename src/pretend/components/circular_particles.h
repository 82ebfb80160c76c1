#pragma once
// A ring of pictures turning around the centre of an area: the controller makes its particles at
// set-up from one template, spaced evenly on a circle whose radius is half the area's width, and
// switches the ring on and off on events. While it runs, every particle's angle grows by the speed
// (radians per second) each frame.
//
// As with the other particles, everything is made at set-up; a frame only moves the existing nodes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/math.h"
#include "foundation/random.h"
#include "pretend/components/particle_sprites.h"
#include "pretend/core/component_interfaces.h"
#include "pretend/core/event_records.h"
#include "pretend/core/ptd_component_active.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace vantrel::pretend {

// One picture of the ring. It has no authored fields.
class PtdCircularParticle : public engine::Behaviour {
  QF_BEHAVIOUR(PtdCircularParticle)

 public:
  // Home is (cos angle, sin angle) x radius; the particle is hidden and placed there.
  void InitParticle(engine::RectTransform& area, float angle, float radius, float speed);
  // Turns by speed x dt while animating.
  void UpdateParticle(float dt);
  // Back home, not animating.
  void ResetParticle();
  // Back home, animating, shown, fully opaque.
  void OnStart();
  // Not animating, hidden, transparent.
  void OnStop();
  // The position on the circle for the current angle.
  engine::Vec2 GetPosByAngle() const;

  float Angle() const { return m_angle; }
  float Radius() const { return m_radius; }
  float Speed() const { return m_speed; }
  bool IsAnimating() const { return m_isAnimating; }
  engine::Vec2 OriginalPos() const { return m_originalPos; }
  engine::Image* ParticleImage() const { return m_image; }

 private:
  engine::RectTransform* m_uiRect = nullptr;
  engine::Image* m_image = nullptr;
  engine::Vec2 m_originalPos;
  float m_startAngle = 0.0f;  // the angle of home
  float m_angle = 0.0f;       // radians
  float m_radius = 0.0f;
  float m_speed = 0.0f;
  bool m_isAnimating = false;
};

class PtdCircularParticleController : public PtdComponentActive, public IUpdateableComponent {
  QF_BEHAVIOUR(PtdCircularParticleController)

 public:
  // The turning speed used when the authored one is zero, in radians per second.
  static constexpr float kDefaultSpeed = 3.0f;

  void Reflect(engine::Fields& f) override;
  void InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) override;
  bool ReactToEvent(const BaseSenderEv& ev, EventScope scope) override;
  void UpdateComponent(float dt) override;

  // Ignored while the node is shown; otherwise shows it and starts every particle from home.
  void OnParticleStart();
  // Hides the node and every particle.
  void OnParticleStop();
  void ParticlesDone();
  const std::vector<PtdCircularParticle*>& GetParticles() const { return m_particles; }
  PtdCircularParticle* AddParticleScript(engine::Node& node) const;
  // Picture random min..max at its natural size (times m_nativeSizeRatio when above 0), tinted with
  // the colour of the same index when there is one and it is not white.
  void SetImage(engine::Image& image, int min, int max);

  bool IsAnimated() const { return m_isAnimated; }
  int TotalColor() const { return m_totalColor; }
  float Speed() const { return m_speedUsed; }

  // Authored.
  std::vector<std::string> m_sprites;
  std::vector<engine::Color> m_colors;  // paired with the pictures by index
  engine::NodeRef m_template;
  std::vector<BaseReceiverEv> m_onStartParticleEv;
  std::vector<BaseReceiverEv> m_onStopParticleEv;
  engine::NodeRef m_area;  // defaults to the component's own node
  int32_t m_total = 0;
  float m_nativeSizeRatio = 0.0f;
  float m_speed = 0.0f;  // radians per second; 0 means kDefaultSpeed

 private:
  std::vector<PtdCircularParticle*> m_particles;
  Random m_rand{0};
  bool m_isAnimated = false;
  int m_totalColor = -1;
  float m_speedUsed = kDefaultSpeed;
  ParticleSprites m_spriteSet;  // picks pictures and remembers their natural sizes
};

}  // namespace vantrel::pretend
