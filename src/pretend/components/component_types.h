#pragma once

namespace engine {
class TypeRegistry;
}

namespace vantrel::pretend {

// Registers the pretend component catalogue's behaviour types under their content names.
void RegisterPretendComponentTypes(engine::TypeRegistry& registry);

}  // namespace vantrel::pretend
