/*
 * Builds a ring of pictures at set-up and turns it while it is switched on. The controller copies
 * its template, gives each particle a start angle, radius and speed, and hides the whole ring. A
 * start event shows the node and sends every particle home; after that UpdateComponent passes the
 * frame time to each particle, which works out its own position. Set-up must come first, because
 * particles take their rectangle and home position from InitParticle.
 */
#include "pretend/components/circular_particles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "foundation/math_extensions.h"

namespace vantrel::pretend {

namespace {

constexpr float kTwoPi = 3.1415927f * 2.0f;

// A colour counts as white (no tint) when its squared distance from opaque white is below this.
constexpr float kWhiteEpsilon = 1e-10f;

// Alpha counts as well: white at alpha 0.5 has a squared distance of 0.25, so it is still applied
// as a colour.
bool IsWhite(const engine::Color& c) {
  const float dr = c.r - 1.0f, dg = c.g - 1.0f, db = c.b - 1.0f, da = c.a - 1.0f;
  return dr * dr + dg * dg + db * db + da * da < kWhiteEpsilon;
}

}  // namespace

// --- PtdCircularParticle ----------------------------------------------------------------------------

void PtdCircularParticle::InitParticle(engine::RectTransform&, float angle, float radius, float speed) {
  // The rectangle must be stored before ResetParticle below, which writes through it without a
  // check.
  m_uiRect = &rect();
  m_image = node()->GetBehaviour<engine::Image>();
  m_startAngle = angle;
  m_radius = radius;
  m_speed = speed;
  // With a radius of 100, angle 0 puts home at (100, 0) and a quarter turn puts it at about (0,
  // 100).
  m_originalPos = {std::cos(angle) * radius, std::sin(angle) * radius};
  m_isAnimating = false;
  node()->SetActive(false);
  ResetParticle();
}

void PtdCircularParticle::ResetParticle() {
  m_angle = m_startAngle;
  m_uiRect->anchoredPosition = m_originalPos;
  m_isAnimating = false;
}

void PtdCircularParticle::OnStart() {
  ResetParticle();
  m_isAnimating = true;
  node()->SetActive(true);
  // Only alpha is written, so the red, green and blue chosen by SetImage survive stopping and
  // starting.
  if (m_image) m_image->color.a = 1.0f;
}

void PtdCircularParticle::OnStop() {
  m_isAnimating = false;
  node()->SetActive(false);
  if (m_image) m_image->color.a = 0.0f;
}

engine::Vec2 PtdCircularParticle::GetPosByAngle() const {
  return {std::cos(m_angle) * m_radius, std::sin(m_angle) * m_radius};
}

void PtdCircularParticle::UpdateParticle(float dt) {
  if (!m_isAnimating) return;
  m_angle += m_speed * dt;
  // The position is worked out afresh from the angle instead of being shifted by a step, so
  // rounding cannot push the particle off its circle. At speed 3 a frame of 0.02 seconds turns it
  // by 0.06 radians.
  m_uiRect->anchoredPosition = GetPosByAngle();
}

// --- PtdCircularParticleController ------------------------------------------------------------------

void PtdCircularParticleController::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_sprites", m_sprites);
  f.Field("m_colors", m_colors);
  f.Field("m_template", m_template);
  f.Field("m_onStartParticleEv", m_onStartParticleEv);
  f.Field("m_onStopParticleEv", m_onStopParticleEv);
  f.Field("m_area", m_area);
  f.Field("m_total", m_total);
  f.Field("m_nativeSizeRatio", m_nativeSizeRatio);
  f.Field("m_speed", m_speed);
}

void PtdCircularParticleController::InitComponent(ISceneStarter& sceneStarter,
                                                  IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  m_rand = MathExtensions::GetRandom();
  engine::RectTransform& area = m_area ? m_area->rect() : rect();
  m_speedUsed = MathExtensions::Approximately(m_speed, 0.0f) ? kDefaultSpeed : m_speed;
  // The value -1 marks a ring without colours; SetImage tints only when the count is above zero.
  m_totalColor = m_colors.empty() ? -1 : static_cast<int>(m_colors.size());
  m_isAnimated = false;
  // The radius is read once here, so a later change of the area's width has no effect until set-up
  // runs again.
  const float radius = area.Width() / 2.0f;
  if (!m_particles.empty()) {
    // Set up again in the same scene (a restarted controller): the particles exist; only reset them.
    for (size_t i = 0; i < m_particles.size(); ++i)
      m_particles[i]->InitParticle(area, static_cast<float>(i) * kTwoPi / static_cast<float>(m_total), radius,
                                   m_speedUsed);
    // A repeated set-up ends here, so the particles keep the pictures and colours they were first
    // given and no second ring is made.
    node()->SetActive(false);
    return;
  }
  m_spriteSet.Reset(m_sprites.size());

  const std::string where = "PtdCircularParticleController on " + node()->Path();
  if (m_sprites.empty())
    engine::Log::Warning(where + " has no pictures; the particles keep the template's picture");
  engine::Node* tmpl = m_template.get();
  if (!tmpl) {
    engine::Log::Error(where + " has no particle template; it shows nothing");
  } else if (tmpl == node() || node()->IsDescendantOf(tmpl)) {
    // The template is about to be moved under this node; if it were this node or one of its
    // ancestors, the move would make a node its own ancestor.
    engine::Log::Error(where + ": the template " + tmpl->Path() +
                       " holds the controller itself; it shows nothing");
  } else if (!tmpl->GetBehaviour<engine::Image>()) {
    engine::Log::Error(where + ": the template " + tmpl->Path() + " has no Image; it shows nothing");
  } else if (m_total <= 0) {
    engine::Log::Warning(where + " makes no particles (m_total " + std::to_string(m_total) + ")");
  } else {
    // The script goes on the template before copying, because the loop further down fetches it
    // from every node and uses it unchecked.
    if (!tmpl->GetBehaviour<PtdCircularParticle>()) AddParticleScript(*tmpl);
    // Copies first, from the template as authored: none inherits particle 0's picture or tint.
    if (tmpl->parent() != node()) tmpl->SetParent(node(), false);
    // The template itself serves as particle 0, so an m_total of 8 needs only seven copies.
    std::vector<engine::Node*> nodes{tmpl};
    engine::World* world = node()->world();
    for (int i = 1; i < m_total; ++i) {
      engine::Node* copy = world ? world->Instantiate(*tmpl, node(), false) : nullptr;
      if (!copy) {
        engine::Log::Error(where + ": particle " + std::to_string(i) + " could not be copied; " +
                           std::to_string(i) + " particles made");
        // Copying stops at the first failure and the ring is left with a gap. If copy 3 of 8
        // fails, three particles remain at 0, 45 and 90 degrees.
        break;
      }
      nodes.push_back(copy);
    }
    m_particles.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
      engine::Node* particleNode = nodes[i];
      particleNode->SetName("particle" + std::to_string(i));
      engine::Image* image = particleNode->GetBehaviour<engine::Image>();
      image->catchesTouches = false;
      SetImage(*image, 0, static_cast<int>(m_sprites.size()));
      PtdCircularParticle* particle = particleNode->GetBehaviour<PtdCircularParticle>();
      // Evenly spaced by the number asked for, as authored.
      particle->InitParticle(area, static_cast<float>(i) * kTwoPi / static_cast<float>(m_total), radius,
                             m_speedUsed);
      m_particles.push_back(particle);
    }
  }
  // OnParticleStart takes a shown node to mean a running ring, so the node has to be hidden here
  // or the first start event would be ignored.
  node()->SetActive(false);
}

PtdCircularParticle* PtdCircularParticleController::AddParticleScript(engine::Node& target) const {
  return target.AddBehaviour<PtdCircularParticle>();
}

void PtdCircularParticleController::SetImage(engine::Image& image, int min, int max) {
  const int index = m_spriteSet.Apply(m_sprites, image, m_rand, min, max, m_nativeSizeRatio);
  // A negative index means no picture was chosen, so the image keeps the colour it has.
  if (index < 0) return;
  const auto at = static_cast<size_t>(index);
  // The colour list may be shorter than the picture list: with three colours and five pictures,
  // pictures 3 and 4 stay untinted.
  if (m_totalColor > 0 && index < m_totalColor && !IsWhite(m_colors[at])) image.color = m_colors[at];
}

// Start filters are tried first, so an event that matches both lists only starts the ring, and
// does not stop one that is already shown.
bool PtdCircularParticleController::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  for (const BaseReceiverEv& filter : m_onStartParticleEv) {
    if (!filter.Matches(ev, scope)) continue;
    OnParticleStart();
    return true;
  }
  for (const BaseReceiverEv& filter : m_onStopParticleEv) {
    if (!filter.Matches(ev, scope)) continue;
    OnParticleStop();
    return true;
  }
  return false;
}

void PtdCircularParticleController::OnParticleStart() {
  if (node()->activeSelf()) return;
  node()->SetActive(true);
  m_isAnimated = true;
  for (PtdCircularParticle* particle : m_particles) particle->OnStart();
}

void PtdCircularParticleController::OnParticleStop() {
  node()->SetActive(false);
  m_isAnimated = false;
  for (PtdCircularParticle* particle : m_particles) particle->OnStop();
  ParticlesDone();
}

void PtdCircularParticleController::ParticlesDone() {
  engine::Log::Info("PARTICLE DONE");
  node()->SetActive(false);
}

void PtdCircularParticleController::UpdateComponent(float dt) {
  // Both conditions are needed: the component must be active and the ring must have been started
  // by an event.
  if (!IsActive() || !m_isAnimated) return;
  for (size_t i = 0; i < m_particles.size(); ++i) m_particles[i]->UpdateParticle(dt);
}

}  // namespace vantrel::pretend
