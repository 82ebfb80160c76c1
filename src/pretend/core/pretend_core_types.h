#pragma once

namespace engine {
class TypeRegistry;
}

namespace vantrel::pretend {

// Registers the pretend-play core's behaviour types under their content names.
void RegisterPretendCoreTypes(engine::TypeRegistry& registry);

}  // namespace vantrel::pretend
