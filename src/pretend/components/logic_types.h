#pragma once

namespace engine {
class TypeRegistry;
}

namespace vantrel::pretend {

// Registers the bookkeeping and choice components (picture arrays, sequences, random numbers,
// puzzles, counters, recorders, trackers, texts) under their content names.
void RegisterPretendLogicTypes(engine::TypeRegistry& registry);

}  // namespace vantrel::pretend
