/*
 * Walks depth first by recursion, finishing a child's subtree before its next sibling; an empty
 * callback visits nothing.
 */
#include "foundation/node_ext.h"

namespace vantrel {

void NodeExt::IterateChildren(engine::Node& node, const ShouldRecursive& shouldRecursive) {
  if (!shouldRecursive) return;
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    engine::Node* child = node.Child(i);
    if (shouldRecursive(child)) IterateChildren(*child, shouldRecursive);
  }
}

}  // namespace vantrel
