/*
 * Adds the particle, audio-visual, link and achievement behaviours to the registry it is handed,
 * one call per type, with no state or branching of its own.
 */
#include "pretend/components/effect_types.h"

#include "engine/type_registry.h"
#include "pretend/components/achievements.h"
#include "pretend/components/audio_visual.h"
#include "pretend/components/circular_particles.h"
#include "pretend/components/links.h"
#include "pretend/components/particles.h"
#include "pretend/components/show_game_particle.h"

namespace vantrel::pretend {

// Each type is passed only as a template argument, so its header has to be included above. A new
// behaviour of these groups needs both that include and a line here; callers need only the forward
// declaration of the registry.
void RegisterPretendEffectTypes(engine::TypeRegistry& registry) {
  // Particles and effects.
  registry.Register<PtdParticleController>();
  registry.Register<PtdParticle>();
  registry.Register<PtdConfetti>();
  registry.Register<PtdDust>();
  registry.Register<PtdSplash>();
  registry.Register<PtdSpread>();
  registry.Register<PtdTwinkle>();
  registry.Register<PtdCircularParticleController>();
  registry.Register<PtdCircularParticle>();
  registry.Register<PtdShowGameParticle>();
  // Audio-visual reactions and links.
  registry.Register<PtdAudioVisual>();
  registry.Register<PtdChangeBGM>();
  registry.Register<PtdNavigatorScene>();
  registry.Register<UrlButton>();
  // Links to the achievement system.
  registry.Register<PtdAchievementTask>();
  registry.Register<PtdAchievable>();
}

}  // namespace vantrel::pretend
