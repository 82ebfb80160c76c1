#pragma once
// Copies the reflected fields of one behaviour onto another of the same type, remapping references
// that point into a copied subtree.

#include <unordered_map>

namespace engine {

class Behaviour;
class Node;

struct CopyRemap {
  std::unordered_map<const Node*, Node*> nodes;
  std::unordered_map<const Behaviour*, Behaviour*> behaviours;
};

// `target` must be of the same type as `source`. References (and authored call targets) to a node or
// behaviour in `remap` are pointed at its copy; others keep their target.
void CopyFields(Behaviour& source, Behaviour& target, const CopyRemap& remap);

}  // namespace engine
