#pragma once

namespace engine {
class TypeRegistry;
}

namespace vantrel::pretend {

// Registers the components of falling, surfaces, path movement, layering, drawing and stamping under
// their content names.
void RegisterPretendGroundAndDrawingTypes(engine::TypeRegistry& registry);

}  // namespace vantrel::pretend
