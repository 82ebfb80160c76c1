#pragma once

namespace engine {
class TypeRegistry;
}

namespace vantrel {

// Registers the localization behaviours (the localization system, the locale scene manager and the
// localized text) under their content names.
void RegisterLocaleTypes(engine::TypeRegistry& registry);

}  // namespace vantrel
