#pragma once

namespace engine {

class TypeRegistry;

// Registers the engine's own behaviour types (images, texts, masks, triggers, players...).
void RegisterEngineTypes(TypeRegistry& registry);

}  // namespace engine
