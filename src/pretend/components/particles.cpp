/*
 * Runs bursts of pictures: a controller makes a fixed set of particles from one template, and an
 * event starts them all. Each particle goes through a round of reset, random delay, fade-in with
 * movement, and fade-out; then it begins again while the controller loops, or reports itself done.
 * The controller counts these reports and hides its node after the last. The particle classes
 * share the timer, fade and flags of PtdParticle and differ in where they start, how they move and
 * what ends their life. InitComponent must come first, since it fills the particle list.
 */
#include "pretend/components/particles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "foundation/math_extensions.h"
#include "foundation/ui_rect_extensions.h"
#include "tween/tween_move.h"

namespace vantrel::pretend {

namespace {

constexpr std::array<engine::EnumEntry, 5> kParticleTypeNames{{
    {"Confetti", 0},
    {"Dust", 1},
    {"Splash", 2},
    {"Spread", 3},
    {"Twinkle", 4},
}};

// round(v): to the nearest whole number, halves to the even one.
int RoundInt(float v) {
  return static_cast<int>(MathExtensions::RoundHalfEven(v));
}
// trunc(v): the fraction dropped.
int TruncInt(float v) {
  return static_cast<int>(v);
}

std::string PathOf(const engine::Node* node) {
  return node ? node->Path() : std::string("(no node)");
}

}  // namespace

std::span<const engine::EnumEntry> EnumEntriesOf(PtdParticleController::ParticleType) {
  return kParticleTypeNames;
}

void ParticleRangeCustomization::Reflect(engine::Fields& f) {
  f.Field("min", min);
  f.Field("max", max);
}

// --- PtdParticle ------------------------------------------------------------------------------------

void PtdParticle::InitParticle(PtdParticleController& controller, engine::RectTransform& area) {
  m_controller = &controller;
  m_area = &area;
  m_uiRect = &rect();
  m_image = node()->GetBehaviour<engine::Image>();
  m_rand = MathExtensions::GetRandom();
  // Clears whatever an earlier round left, since a restarted controller calls this again on
  // particles that may be in mid-flight.
  m_timer.reset();
  m_speedX = m_speedY = m_speedR = 0.0f;
  m_alphaInc = 0.0f;
  m_isPlaying = m_isShowing = m_isHiding = false;
  node()->SetActive(false);
  // A virtual call: the derived reset runs before the derived InitParticle has called SetDefaults.
  // The ranges chosen there take effect at the reset OnInitTimerShow makes when a round starts.
  ResetParticle();
}

void PtdParticle::SetDefaults(ParticleRangeCustomization showDelay, ParticleRangeCustomization speedX,
                              ParticleRangeCustomization speedY, float alphaInc) {
  // A range set on the controller wins over the class's own default; the fade speed has no such
  // override.
  m_showDelay = m_controller && !m_controller->m_showDelay.IsUnset() ? m_controller->m_showDelay : showDelay;
  m_speedXRange =
      m_controller && !m_controller->m_speedXRange.IsUnset() ? m_controller->m_speedXRange : speedX;
  m_speedYRange =
      m_controller && !m_controller->m_speedYRange.IsUnset() ? m_controller->m_speedYRange : speedY;
  m_alphaInc = alphaInc;
}

// The timer goes first, so a particle whose delay has just run out starts fading and moving in the
// same frame. Hiding goes before moving: when the fade-out ends it clears m_isPlaying, so the
// place just drawn for the next round is not moved.
void PtdParticle::UpdateParticle(float dt) {
  if (m_timer) UpdateTimer(dt);
  if (m_isShowing) UpdateShow(dt);
  if (m_isHiding) UpdateHide(dt);
  if (m_isPlaying) UpdateMove(dt);
}

void PtdParticle::UpdateTimer(float dt) {
  if (m_timer->UpdateTimer(dt)) return;
  // Dropped before the calls below, because OnShow in PtdDust and PtdSplash puts a new life timer
  // in the same member.
  m_timer.reset();
  // The same timer serves the show delay and the life: which one ran out depends on the phase.
  if (m_isPlaying)
    OnHide();
  else
    OnShow();
}

// Starts a round invisible at a fresh place. The derived versions add the show delay, whose end is
// what leads to OnShow.
void PtdParticle::OnInitTimerShow() {
  ResetParticle();
  SetAlpha(0.0f);
}

void PtdParticle::StartShowDelay() {
  // Ranges are in hundredths of a second: a draw of 250 waits 2.5 seconds.
  m_timer.emplace(static_cast<float>(Rand(m_showDelay)) / 100.0f);
}

void PtdParticle::OnShow() {
  node()->SetActive(true);
  m_isPlaying = true;
  m_isShowing = true;
}

void PtdParticle::UpdateShow(float dt) {
  // m_alphaInc is opacity per second: 4 fades in over a quarter of a second, 20 over a twentieth.
  float alpha = Alpha() + m_alphaInc * dt;
  if (alpha >= 1.0f) {
    alpha = 1.0f;
    m_isShowing = false;
  }
  SetAlpha(alpha);
}

// Sets flags only. m_isPlaying stays set, so the particle keeps moving until UpdateHide brings its
// alpha to 0.
void PtdParticle::OnHide() {
  m_isHiding = true;
  // A piece whose life ends before it has fully faded in would otherwise be raised and lowered by
  // the same amount every frame and never disappear.
  m_isShowing = false;
}

void PtdParticle::UpdateHide(float dt) {
  const float alpha = Alpha() - m_alphaInc * dt;
  if (alpha > 0.0f) {
    SetAlpha(alpha);
    return;
  }
  SetAlpha(0.0f);
  m_isHiding = false;
  m_isPlaying = false;
  // A round that ends while the controller loops is not reported to it; the report comes from the
  // first round to end after looping is switched off.
  if (m_controller && m_controller->IsLoop())
    OnInitTimerShow();
  else
    OnDone();
}

void PtdParticle::OnDone() {
  node()->SetActive(false);
  m_isPlaying = false;
  if (m_controller) m_controller->OnParticleStop();
}

float PtdParticle::Alpha() const {
  return m_image ? m_image->color.a : 0.0f;
}

void PtdParticle::SetAlpha(float alpha) {
  if (m_image) m_image->color.a = alpha;
}

void PtdParticle::SetPos(float x, float y) {
  m_uiRect->anchoredPosition = {x, y};
}

void PtdParticle::SetScale(float s) {
  UiRectExtensions::SetScale(*m_uiRect, engine::Vec2{s, s});
}

// The particle's own angle under the controller's node: particles are placed in that node's frame,
// and a world angle would cost a walk up the parents every frame.
void PtdParticle::SetRotation(float degrees) {
  m_uiRect->localEulerAngles.z = degrees;
}

void PtdParticle::ReadArea() {
  if (!m_area) return;
  const engine::Vec2 size = m_area->RectSize();
  m_areaWidth = size.x;
  m_areaHeight = size.y;
}

// --- PtdConfetti ------------------------------------------------------------------------------------

void PtdConfetti::InitParticle(PtdParticleController& controller, engine::RectTransform& area) {
  PtdParticle::InitParticle(controller, area);
  SetDefaults({1, 1}, {20, 50}, {70, 400}, 1.0f);
}

void PtdConfetti::ResetParticle() {
  ReadArea();
  // Anywhere across the width, somewhere above the top of the area.
  const float x = EitherSign(static_cast<float>(Rand(0, RoundInt(m_areaWidth / 2.0f))));
  // For an area 600 high this is 300 plus 30 to 599, so a piece starts at least 30 above the top
  // edge.
  const float y = static_cast<float>(RoundInt(m_areaHeight / 2.0f) + Rand(30, RoundInt(m_areaHeight)));
  SetPos(x, y);
  m_speedY = static_cast<float>(Rand(m_speedYRange));
  m_speedR = EitherSign(static_cast<float>(Rand(100, 200)));
  SetRotation(0.0f);
  // Comes after SetPos, because the target is measured from the current x.
  SetXTargetAndSpeed();
}

void PtdConfetti::OnInitTimerShow() {
  PtdParticle::OnInitTimerShow();
  StartShowDelay();
}

// Picks the next leg of the sway. Distance and speed change sign together so that the piece heads
// for its target. Rand leaves out its upper bound, so Rand(0, 2) is an even choice between 0 and
// 1.
void PtdConfetti::SetXTargetAndSpeed() {
  float distance = static_cast<float>(Rand(300, 600));
  float speed = static_cast<float>(Rand(m_speedXRange));
  if (Rand(0, 2) == 0) {
    distance = -distance;
    speed = -speed;
  }
  m_speedX = speed;
  m_targetX = m_uiRect->anchoredPosition.x + distance;
}

// No life timer runs for confetti: falling 30 units below the area is what ends it. OnHide is then
// called each frame of the fade, which just sets the same flags again.
void PtdConfetti::UpdateMove(float dt) {
  engine::Vec2 pos = m_uiRect->anchoredPosition;
  pos.y -= m_speedY * dt;
  m_uiRect->localEulerAngles.z += m_speedR * dt;
  // The sway: towards the target; a step that would reach or pass it stops on it and turns.
  const bool towardsRight = m_targetX >= pos.x;
  const float next = pos.x + m_speedX * dt;
  const bool reached = towardsRight ? next >= m_targetX : next <= m_targetX;
  pos.x = reached ? m_targetX : next;
  m_uiRect->anchoredPosition = pos;
  // The new leg starts from the anchored position, so that must be written first.
  if (reached) SetXTargetAndSpeed();
  // Below the bottom of the area: its life is over.
  if (pos.y < -m_areaHeight / 2.0f - 30.0f) OnHide();
}

// --- PtdDust ----------------------------------------------------------------------------------------

void PtdDust::InitParticle(PtdParticleController& controller, engine::RectTransform& area) {
  PtdParticle::InitParticle(controller, area);
  SetDefaults({0, 60}, {1, 40}, {20, 80}, 4.0f);
}

void PtdDust::ResetParticle() {
  ReadArea();
  const int halfW = RoundInt(m_areaWidth / 2.0f);
  const int halfH = RoundInt(m_areaHeight / 2.0f);
  const float x = static_cast<float>(Rand(-halfW, halfW));
  const float y = static_cast<float>(Rand(-halfH, halfH));
  SetPos(x, y);
  m_speedX = EitherSign(static_cast<float>(Rand(m_speedXRange)));
  // Negative to begin with: from -40 with an m_speedDistance of 5, UpdateMove brings the speed to
  // 0 after 8 frames, and the puff rises from then on.
  m_speedY = -static_cast<float>(Rand(m_speedYRange));
  m_speedDistance = static_cast<float>(Rand(2, 8));
  SetScale(static_cast<float>(Rand(20, 100)) / 100.0f);
  SetRotation(static_cast<float>(Rand(0, 360)));
  SetAlpha(0.0f);
}

void PtdDust::OnInitTimerShow() {
  PtdParticle::OnInitTimerShow();
  StartShowDelay();
}

// The delay timer has gone by now, so the member is free to time the life; when that runs out,
// UpdateTimer finds m_isPlaying set and calls OnHide.
void PtdDust::OnShow() {
  PtdParticle::OnShow();
  // Whole seconds: the integer division leaves 1, 2 or 3.
  m_timer.emplace(Rand(100, 400) / 100);
}

void PtdDust::UpdateMove(float dt) {
  engine::Vec2 pos = m_uiRect->anchoredPosition;
  pos.y += m_speedY * dt;
  pos.x += m_speedX * dt;
  m_uiRect->anchoredPosition = pos;
  // Per frame, not per second: the puff turns from sinking to rising.
  m_speedY += m_speedDistance;
}

// --- PtdSplash --------------------------------------------------------------------------------------

void PtdSplash::InitParticle(PtdParticleController& controller, engine::RectTransform& area) {
  PtdParticle::InitParticle(controller, area);
  SetDefaults({0, 300}, {0, 180}, {220, 400}, 4.0f);
}

void PtdSplash::ResetParticle() {
  SetPos(0.0f, 0.0f);
  m_speedX = EitherSign(static_cast<float>(Rand(m_speedXRange)));
  m_speedY = static_cast<float>(Rand(m_speedYRange));
  // Taken off the speed once per frame: a drop starting at 300 with 15 stops rising after 20
  // frames.
  m_gravity = static_cast<float>(Rand(10, 20));
  SetScale(static_cast<float>(Rand(90, 100)) / 100.0f);
  SetRotation(static_cast<float>(Rand(0, 360)));
  SetAlpha(0.0f);
}

void PtdSplash::OnInitTimerShow() {
  PtdParticle::OnInitTimerShow();
  StartShowDelay();
}

void PtdSplash::OnShow() {
  PtdParticle::OnShow();
  // (100..199) / 100 in whole numbers: always one second.
  m_timer.emplace(Rand(100, 200) / 100);
}

void PtdSplash::UpdateMove(float dt) {
  engine::Vec2 pos = m_uiRect->anchoredPosition;
  pos.y += m_speedY * dt;
  pos.x += m_speedX * dt;
  m_uiRect->anchoredPosition = pos;
  // Per frame: the drop slows, turns and falls.
  m_speedY -= m_gravity;
}

// --- PtdSpread --------------------------------------------------------------------------------------

PtdSpread::PtdSpread() = default;
PtdSpread::~PtdSpread() = default;

void PtdSpread::InitParticle(PtdParticleController& controller, engine::RectTransform& area) {
  PtdParticle::InitParticle(controller, area);
  // ResetParticle reads the x range as a flight time in hundredths of a second, so 100 to 250
  // means about 1 to 2.5 seconds in the air.
  SetDefaults({0, 200}, {100, 250}, {0, 0}, 20.0f);
}

void PtdSpread::ResetParticle() {
  ReadArea();
  SetPos(0.0f, 0.0f);
  // The half height bounds x and the half width bounds y, whichever side is chosen: the burst of a
  // tall area reaches further sideways than up and down.
  const int h = TruncInt(m_areaHeight / 2.0f);
  const int w = TruncInt(m_areaWidth / 2.0f);
  // An even choice of the axis that gets the larger minimum distance. For an area 200 wide and 400
  // high, h is 200 and w is 100: the first branch gives x 250 to 299 and y 0 to 199, each with
  // either sign.
  if (Rand(0, 2) == 0) {
    m_targetX = EitherSign(static_cast<float>(Rand(h + 50, h + 100)));
    m_targetY = EitherSign(static_cast<float>(Rand(0, w + 100)));
  } else {
    m_targetY = EitherSign(static_cast<float>(Rand(w + 50, w + 100)));
    m_targetX = EitherSign(static_cast<float>(Rand(0, h + 100)));
  }
  SetScale(static_cast<float>(Rand(20, 100)) / 100.0f);
  SetRotation(static_cast<float>(Rand(0, 360)));
  SetAlpha(0.0f);

  m_flightTime = static_cast<float>(Rand(m_speedXRange)) / 100.0f;
  // The tween is made on the first reset and reused; each later round rewrites its one step with a
  // new target and time before playing it again.
  if (!m_tweenMove) {
    m_tweenMove = std::make_unique<CTweenMove>("tw_spread", TargetType::UiRect, node(),
                                               std::vector<MoveData>{MoveData()});
  }
  MoveData& step = m_tweenMove->m_data.front();
  step.m_pos = {m_targetX, m_targetY};
  step.m_tween = TweenData(TweenType::To, Easing::Linear, TimeData(m_flightTime));
  // The tween is advanced from UpdateMove alone, so the flight waits for the show delay.
  m_tweenMove->Play();
  m_isFlying = true;
}

void PtdSpread::OnInitTimerShow() {
  PtdParticle::OnInitTimerShow();
  StartShowDelay();
}

void PtdSpread::UpdateMove(float dt) {
  if (!m_isFlying || !m_tweenMove) return;
  // A false result means the flight is over; clearing m_isFlying then keeps the later frames of
  // the fade from updating the finished tween and calling OnHide again.
  if (m_tweenMove->UpdateTween(dt)) return;
  m_isFlying = false;
  OnHide();
}

void PtdSpread::OnDone() {
  if (m_tweenMove) m_tweenMove->Stop();
  m_isFlying = false;
  PtdParticle::OnDone();
}

// --- PtdTwinkle -------------------------------------------------------------------------------------

void PtdTwinkle::InitParticle(PtdParticleController& controller, engine::RectTransform& area) {
  PtdParticle::InitParticle(controller, area);
  // The fade step is 0 because UpdateMove drives the brightness itself; UpdateShow then writes
  // back the alpha it read.
  SetDefaults({0, 250}, {11, 11}, {11, 11}, 0.0f);
}

void PtdTwinkle::ResetParticle() {
  ReadArea();
  // The range's minimum is used directly, with no draw: 11 becomes a change of 0.11 per frame.
  m_speed = static_cast<float>(m_speedXRange.min) / 100.0f;
  m_posY = EitherSign(static_cast<float>(Rand(0, TruncInt(m_areaHeight / 2.0f))));
  m_posX = EitherSign(static_cast<float>(Rand(0, TruncInt(m_areaWidth / 2.0f))));
  SetPos(m_posX, m_posY);
  SetScale(static_cast<float>(Rand(20, 100)) / 100.0f);
  SetRotation(static_cast<float>(Rand(0, 360)));
  SetAlpha(0.0f);
}

void PtdTwinkle::OnInitTimerShow() {
  PtdParticle::OnInitTimerShow();
  StartShowDelay();
}

// From 0 in steps of 0.11 the alpha is held at 1 on the 10th frame, turns, and reaches 0 on the
// 20th, which calls OnHide. UpdateHide finishes the round on the next update.
void PtdTwinkle::UpdateMove(float) {
  // A fixed step per frame (the frame time is fixed in the game): up to full brightness, then down.
  float alpha = Alpha() + m_speed;
  if (alpha >= 1.0f) {
    alpha = 1.0f;
    m_speed = -m_speed;
  } else if (alpha <= 0.0f) {
    alpha = 0.0f;
    OnHide();
  }
  SetAlpha(alpha);
}

// --- PtdParticleController --------------------------------------------------------------------------

void PtdParticleController::LimitSpriteSelectionEv::Reflect(engine::Fields& f) {
  BaseReceiverEv::Reflect(f);
  f.Field("m_limitStart", m_limitStart);
  f.Field("m_limitEnd", m_limitEnd);
}

void PtdParticleController::Reflect(engine::Fields& f) {
  PtdComponentActive::Reflect(f);
  f.Field("m_type", m_type);
  f.Field("m_sprites", m_sprites);
  f.Field("m_template", m_template);
  f.Field("m_onStartParticleEv", m_onStartParticleEv);
  f.Field("m_onStopParticleEv", m_onStopParticleEv);
  f.Field("m_limitSpriteSelectionEvs", m_limitSpriteSelectionEvs);
  f.Field("m_area", m_area);
  f.Field("m_isLoop", m_isLoop);
  f.Field("m_total", m_total);
  f.Field("m_nativeSizeRatio", m_nativeSizeRatio);
  f.Field("m_showDelay", m_showDelay);
  f.Field("m_speedXRange", m_speedXRange);
  f.Field("m_speedYRange", m_speedYRange);
}

void PtdParticleController::InitComponent(ISceneStarter& sceneStarter, IGameController& gameController) {
  PtdComponentActive::InitComponent(sceneStarter, gameController);
  node()->SetActive(false);
  m_rand = MathExtensions::GetRandom();
  // Particles are spread over the authored area, or over the controller's own rect without one.
  m_areaRect = m_area ? &m_area->rect() : &rect();
  m_isAnimated = false;
  m_totalDone = 0;
  if (!m_particles.empty()) {
    // Set up again in the same scene (a restarted controller): the particles exist; only reset them.
    for (PtdParticle* particle : m_particles) particle->InitParticle(*this, *m_areaRect);
    return;
  }
  m_spriteSet.Reset(m_sprites.size());

  const std::string where = "PtdParticleController on " + PathOf(node());
  for (const auto* range : {&m_showDelay, &m_speedXRange, &m_speedYRange})
    if (range->min > range->max)
      engine::Log::Warning(where + ": a range has its minimum " + std::to_string(range->min) +
                           " above its maximum " + std::to_string(range->max) +
                           "; every draw gives the minimum");
  if (m_sprites.empty())
    engine::Log::Warning(where + " has no pictures; the particles keep the template's picture");

  engine::Node* tmpl = m_template.get();
  if (!tmpl) {
    engine::Log::Error(where + " has no particle template; it shows nothing");
    return;
  }
  // The template is moved under the controller further down, which cannot work for a node that is
  // the controller or one of its ancestors.
  if (tmpl == node() || node()->IsDescendantOf(tmpl)) {
    engine::Log::Error(where + ": the template " + tmpl->Path() +
                       " holds the controller itself; it shows nothing");
    return;
  }
  if (!tmpl->GetBehaviour<engine::Image>()) {
    engine::Log::Error(where + ": the template " + tmpl->Path() + " has no Image; it shows nothing");
    return;
  }
  if (m_total <= 0) {
    engine::Log::Warning(where + " makes no particles (m_total " + std::to_string(m_total) + ")");
    return;
  }
  // Added to the template before copying, so the copies carry the same particle script. A script
  // already on the template is kept, and m_type is not consulted.
  if (!tmpl->GetBehaviour<PtdParticle>()) AddParticleScript(*tmpl);

  // Every copy is made from the template as authored, before any particle is set up, so no copy
  // inherits particle 0's picture or size.
  if (tmpl->parent() != node()) tmpl->SetParent(node(), false);
  std::vector<engine::Node*> nodes{tmpl};
  engine::World* world = node()->world();
  // Counts from 1 because the template itself serves as particle 0: an m_total of 5 makes 4
  // copies.
  for (int i = 1; i < m_total; ++i) {
    engine::Node* copy = world ? world->Instantiate(*tmpl, node(), false) : nullptr;
    if (!copy) {
      engine::Log::Error(where + ": particle " + std::to_string(i) + " could not be copied; " +
                         std::to_string(i) + " particles made");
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
    PtdParticle* particle = particleNode->GetBehaviour<PtdParticle>();
    particle->InitParticle(*this, *m_areaRect);
    m_particles.push_back(particle);
  }
}

PtdParticle* PtdParticleController::AddParticleScript(engine::Node& target) const {
  switch (m_type) {
    case ParticleType::Dust:
      return target.AddBehaviour<PtdDust>();
    case ParticleType::Splash:
      return target.AddBehaviour<PtdSplash>();
    case ParticleType::Spread:
      return target.AddBehaviour<PtdSpread>();
    case ParticleType::Twinkle:
      return target.AddBehaviour<PtdTwinkle>();
    case ParticleType::Confetti:
      break;
  }
  return target.AddBehaviour<PtdConfetti>();
}

void PtdParticleController::SetImage(engine::Image& image, int min, int max) {
  m_spriteSet.Apply(m_sprites, image, m_rand, min, max, m_nativeSizeRatio);
}

// Start is tried before stop, and stop before the picture limits; the first match ends the search,
// so an event is used once.
bool PtdParticleController::ReactToEvent(const BaseSenderEv& ev, EventScope scope) {
  if (m_onStartParticleEv.Matches(ev, scope)) {
    OnParticleStart();
    return true;
  }
  if (m_onStopParticleEv.Matches(ev, scope)) {
    // Running particles finish their round and then stop; nothing turns looping on again.
    m_isLoop = false;
    return true;
  }
  // Both limits are included: 2 and 4 become a draw from 2 up to but not including 5. Pictures
  // change at once, also on particles in view.
  for (const LimitSpriteSelectionEv& filter : m_limitSpriteSelectionEvs) {
    if (!filter.Matches(ev, scope)) continue;
    for (PtdParticle* particle : m_particles)
      if (engine::Image* image = particle->ParticleImage())
        SetImage(*image, filter.m_limitStart, filter.m_limitEnd + 1);
    return true;
  }
  return false;
}

void PtdParticleController::OnParticleStart() {
  // A start during a running round is ignored, so the count of finished particles stays in step
  // with the round.
  if (m_isAnimated || m_particles.empty()) return;
  node()->SetActive(true);
  m_isAnimated = true;
  m_totalDone = 0;
  for (PtdParticle* particle : m_particles) particle->OnInitTimerShow();
}

void PtdParticleController::OnParticleStop() {
  // Each particle reports once per start, when its last fade-out ends, so the count reaching the
  // list size means that all are done.
  ++m_totalDone;
  if (m_totalDone < static_cast<int>(m_particles.size())) return;
  m_isAnimated = false;
  m_totalDone = 0;
  ParticlesDone();
}

void PtdParticleController::ParticlesDone() {
  node()->SetActive(false);
  engine::Log::Info("PARTICLE DONE");
}

void PtdParticleController::UpdateComponent(float dt) {
  if (!IsActive() || !m_isAnimated) return;
  // A fixed list, walked by index; a particle finishing here may end the animation, after which
  // the remaining particles (all done) do nothing.
  for (size_t i = 0; i < m_particles.size(); ++i) m_particles[i]->UpdateParticle(dt);
}

}  // namespace vantrel::pretend
