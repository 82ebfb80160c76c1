#include "pretend/core/sibling_order.h"

#include <algorithm>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/node.h"
#include "pretend/core/ptd_object.h"
#include "pretend/core/save_keys.h"

namespace vantrel::pretend {

namespace {

struct SavedPlace {
  size_t group = 0;  // which holder, numbered in the order the objects were registered
  size_t index = 0;  // the place asked for
  engine::Node* node = nullptr;
};

// Puts `holder`'s children in their new order: each placed node at its asked place (or the first
// free one after it, when places collide or lie beyond the end), the others in their current order
// around them. `placed` is sorted by place.
void Reorder(engine::Node& holder, std::span<const SavedPlace> placed) {
  std::unordered_set<const engine::Node*> isPlaced;
  for (const SavedPlace& p : placed) isPlaced.insert(p.node);
  std::vector<engine::Node*> others;
  others.reserve(holder.ChildCount());
  for (const auto& child : holder.children())
    if (!isPlaced.contains(child.get())) others.push_back(child.get());

  std::vector<engine::Node*> order;
  order.reserve(holder.ChildCount());
  size_t nextPlaced = 0;
  size_t nextOther = 0;
  while (order.size() < holder.ChildCount()) {
    const bool placedTurn = nextPlaced < placed.size() &&
                            (placed[nextPlaced].index <= order.size() || nextOther == others.size());
    order.push_back(placedTurn ? placed[nextPlaced++].node : others[nextOther++]);
  }
  // Front to back: the node that goes to place k sits at k or later, so the places before k stay.
  for (size_t k = 0; k < order.size(); ++k)
    if (holder.Child(k) != order[k]) order[k]->SetSiblingIndex(k);
}

}  // namespace

void RestoreSiblingOrder(std::span<PtdObject* const> objects) {
  std::vector<SavedPlace> saved;
  std::vector<engine::Node*> holders;
  std::unordered_map<const engine::Node*, size_t> groupOf;
  for (PtdObject* obj : objects) {
    int index = -1;
    if (!obj || !obj->ObjectData().TryGetInt(SaveKeys::SiblingIndex, index) || index < 0) continue;
    engine::Node* node = obj->node();
    engine::Node* holder = node ? node->parent() : nullptr;
    if (!holder) continue;
    auto [it, added] = groupOf.emplace(holder, holders.size());
    if (added) holders.push_back(holder);
    saved.push_back({it->second, static_cast<size_t>(index), node});
  }
  if (saved.empty()) return;
  // Equal places keep the registration order (hierarchy order).
  std::stable_sort(saved.begin(), saved.end(), [](const SavedPlace& a, const SavedPlace& b) {
    return a.group != b.group ? a.group < b.group : a.index < b.index;
  });
  size_t begin = 0;
  while (begin < saved.size()) {
    size_t end = begin;
    while (end < saved.size() && saved[end].group == saved[begin].group) ++end;
    Reorder(*holders[saved[begin].group], std::span<const SavedPlace>(saved.data() + begin, end - begin));
    begin = end;
  }
}

}  // namespace vantrel::pretend
