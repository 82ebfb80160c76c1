#pragma once

namespace engine {
class TypeRegistry;
}

namespace vantrel::pretend {

// Registers the particle, effect, audio-visual and link behaviours under their content names (the
// particle kinds too: controllers put them on their particle nodes and copy those nodes).
void RegisterPretendEffectTypes(engine::TypeRegistry& registry);

}  // namespace vantrel::pretend
