#include "engine/authored_call.h"

#include <string>

#include "engine/behaviour.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/type_registry.h"
#include "engine/world.h"

namespace engine {

namespace {
// Walks a behaviour's Reflect for its methods only; fields are ignored.
class MethodFinder final : public FieldsVisitorBase {
 public:
  MethodFinder(std::string_view name, CallArgKind kind) : m_name(name), m_kind(kind) {}
  MethodInvoker found;

 protected:
  bool WantsMethods() const override { return true; }
  void MethodEntry(std::string_view name, CallArgKind kind, MethodInvoker invoker) override {
    if (!found && kind == m_kind && name == m_name) found = std::move(invoker);
  }

 private:
  std::string_view m_name;
  CallArgKind m_kind;
};

class MethodLister final : public FieldsVisitorBase {
 public:
  std::vector<MethodInfo> methods;

 protected:
  bool WantsMethods() const override { return true; }
  void MethodEntry(std::string_view name, CallArgKind kind, MethodInvoker) override {
    methods.push_back({std::string(name), kind});
  }
};

bool SameCall(const AuthoredCallLevel& a, const AuthoredCallLevel& b) {
  return a.target == b.target && *a.method == *b.method;
}

std::string CallLabel(const AuthoredCallLevel& level) {
  const Node* node = level.target->node();
  return std::string(level.target->TypeName()) + "." + *level.method + " on " +
         (node ? node->Path() : std::string("(no node)"));
}

void WarnCallLoop(const NestingCap<AuthoredCallLevel>& nesting, const AuthoredCallLevel& refused) {
  Log::Warning("authored calls nested more than " + std::to_string(kMaxNesting) +
               " deep, so the chain is stopped: " + nesting.DescribeLoop(refused, SameCall, CallLabel));
}
}  // namespace

std::string_view CallArgKindName(CallArgKind kind) {
  switch (kind) {
    case CallArgKind::None:
      return "none";
    case CallArgKind::Text:
      return "text";
    case CallArgKind::Int:
      return "int";
    case CallArgKind::Float:
      return "float";
    case CallArgKind::Bool:
      return "bool";
    case CallArgKind::Reference:
      return "ref";
  }
  return "?";
}

MethodInvoker FindMethod(Behaviour& behaviour, std::string_view name, CallArgKind argKind) {
  MethodFinder finder(name, argKind);
  behaviour.Reflect(finder);
  return std::move(finder.found);
}

std::vector<MethodInfo> MethodsOf(Behaviour& behaviour) {
  MethodLister lister;
  behaviour.Reflect(lister);
  return std::move(lister.methods);
}

bool TypeHasMethod(const TypeRegistry& registry, std::string_view typeName, std::string_view name,
                   CallArgKind argKind) {
  // A fresh, unattached instance: Reflect only declares, so nothing of it runs.
  std::unique_ptr<Behaviour> probe = registry.Create(typeName);
  return probe && FindMethod(*probe, name, argKind) != nullptr;
}

void CallList::Invoke() const {
  // By index, looking the call up afresh each time: a called method may append calls to this list.
  for (size_t i = 0; i < calls.size(); ++i) {
    const AuthoredCall& call = calls[i];
    Behaviour* target = call.target.get();
    if (!target) {
      Log::Error("authored call " + call.method + ": its target is missing");
      continue;
    }
    MethodInvoker invoker = FindMethod(*target, call.method, call.arg.kind);
    if (!invoker) {
      const Node* node = target->node();
      Log::Error("authored call: " + std::string(target->TypeName()) + " on " +
                 (node ? node->Path() : std::string("(no node)")) + " has no method " + call.method +
                 " taking " + std::string(CallArgKindName(call.arg.kind)));
      continue;
    }
    // A call may run further call lists (a button pressing another button); content can close that
    // into a loop, which the world's nesting cap stops here, with one warning per loop.
    World* world = target->world();
    if (!world) {
      invoker(calls[i].arg);
      continue;
    }
    // The name is copied: the level outlives `call` if the method appends to this list.
    const std::string method = call.method;
    const AuthoredCallLevel level{target, &method};
    NestingCap<AuthoredCallLevel>::Scope nesting(world->callNesting(), level, SameCall);
    if (nesting.entry() == NestingCap<AuthoredCallLevel>::Entry::Refused)
      WarnCallLoop(world->callNesting(), level);
    if (nesting.entry() != NestingCap<AuthoredCallLevel>::Entry::Entered) continue;
    invoker(calls[i].arg);
  }
}

}  // namespace engine
