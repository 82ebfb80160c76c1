#pragma once
// Cycles of a small directed graph, for the scene checker's loop reports.

#include <cstddef>
#include <vector>

namespace quenfold {

// Vertices are 0 .. edges.size() - 1; edges[v] lists the vertices v leads to.
using Graph = std::vector<std::vector<size_t>>;

// One cycle per strongly connected part of the graph that has one (every cycle of the graph lies in
// exactly one such part): the shortest cycle through the part's lowest vertex, starting there, and
// every vertex of the part. Parts are in the order of their lowest vertex.
struct GraphCycle {
  std::vector<size_t> path;     // v0, v1, ..., each leading to the next and the last back to v0
  std::vector<size_t> members;  // every vertex of the part, ascending
};
std::vector<GraphCycle> FindCycles(const Graph& edges);

}  // namespace quenfold
