/*
 * Hands each tween behaviour type to the registry by template argument alone, so a further tween
 * kind needs its own line here and its header included above.
 */
#include "tween/tween_types.h"

#include "engine/type_registry.h"
#include "tween/tween_behaviours.h"
#include "tween/tween_chainer_behaviour.h"
#include "tween/tween_sprite_anim.h"

namespace vantrel {

void RegisterTweenTypes(engine::TypeRegistry& registry) {
  registry.Register<TweenMove>();
  registry.Register<TweenScale>();
  registry.Register<TweenRotation>();
  registry.Register<TweenFade>();
  registry.Register<TweenColor>();
  registry.Register<TweenNumber>();
  registry.Register<TweenSpriteAnim>();
  registry.Register<TweenChainer>();
}

}  // namespace vantrel
