#pragma once
// Scene-node helpers: a child node carrying a new behaviour, and a child walk whose descent the caller
// decides node by node.

#include <functional>
#include <string>

#include "engine/node.h"

namespace vantrel {

// Called for each child by NodeExt::IterateChildren; true descends into that child.
using ShouldRecursive = std::function<bool(engine::Node*)>;

class NodeExt {
 public:
  // A new node named `name` under `node` (with its own local placement: centred, zero size), carrying a new
  // T, which is returned.
  template <class T>
  static T* AddChildComponent(engine::Node& node, std::string name) {
    engine::Node* child = node.AddChild(std::move(name));
    return child->AddBehaviour<T>();
  }

  // For each direct child in sibling order: calls shouldRecursive(child) and descends into the child, with
  // the same rule, only when it returns true. The walk goes by index and re-reads the child count, so the
  // rule may append children (they are visited too) but must not remove or reorder them.
  static void IterateChildren(engine::Node& node, const ShouldRecursive& shouldRecursive);
};

}  // namespace vantrel
