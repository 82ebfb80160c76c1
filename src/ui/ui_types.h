#pragma once

namespace engine {
class TypeRegistry;
}

namespace vantrel {

// Registers the user-interface behaviours (scrolling, following, alerts, draggables, masks, screens
// and navigators) under their content type names.
void RegisterUiTypes(engine::TypeRegistry& registry);

}  // namespace vantrel
