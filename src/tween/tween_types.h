#pragma once

namespace engine {
class TypeRegistry;
}

namespace vantrel {

// Registers the tween behaviours (TweenMove, TweenScale, TweenRotation, TweenFade, TweenColor,
// TweenNumber, TweenSpriteAnim, TweenChainer) under their content type names.
void RegisterTweenTypes(engine::TypeRegistry& registry);

}  // namespace vantrel
