#pragma once
// Finding the methods that authored calls name. A behaviour declares them in Reflect next to its
// fields (f.Method("Play", this, &AudioPlayer::Play)); a call matches a method by its name and by the
// kind of argument the call carries.

#include <string>
#include <string_view>
#include <vector>

#include "engine/fields.h"

namespace engine {

class Behaviour;
class TypeRegistry;

struct MethodInfo {
  std::string name;
  CallArgKind argKind = CallArgKind::None;
};

// The invoker of `behaviour`'s method `name` taking an argument of `argKind`; empty when it has none.
MethodInvoker FindMethod(Behaviour& behaviour, std::string_view name, CallArgKind argKind);
// Every method `behaviour` declares, in declaration order.
std::vector<MethodInfo> MethodsOf(Behaviour& behaviour);
// Whether the registered type `typeName` declares method `name` taking `argKind` (the scene checker
// asks this without a live behaviour). False for an unknown type.
bool TypeHasMethod(const TypeRegistry& registry, std::string_view typeName, std::string_view name,
                   CallArgKind argKind);
// "none", "text", "int", "float", "bool" or "ref", for log lines.
std::string_view CallArgKindName(CallArgKind kind);

}  // namespace engine
