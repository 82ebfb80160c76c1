/*
 * Finds loops in two passes: ComponentOf numbers the strongly connected parts, then FindCycles
 * walks the vertices upward and asks ShortestCycle for one loop in each part that has one. With
 * edges 0 to 1, 1 to 2 and 2 to 1, vertices 1 and 2 form a part with path {1, 2}, and 0 is
 * dropped. Each edge target is used as an index, so it must be below edges.size().
 */
#include "graph_cycles.h"

#include <algorithm>
#include <deque>
#include <limits>

namespace quenfold {

namespace {

// Stands for "not visited", "no part yet" and "no predecessor".
constexpr size_t kNone = std::numeric_limits<size_t>::max();

// Tarjan's strongly connected components, with an explicit stack: content graphs are small, but a
// long chain of events must not recurse as deep as it is long.
std::vector<size_t> ComponentOf(const Graph& edges) {
  const size_t n = edges.size();
  std::vector<size_t> index(n, kNone), low(n, 0), component(n, kNone);
  std::vector<bool> onStack(n, false);
  std::vector<size_t> stack;
  size_t nextIndex = 0;
  size_t nextComponent = 0;
  struct Visit {
    size_t vertex;
    size_t edge;
  };
  std::vector<Visit> calls;
  for (size_t root = 0; root < n; ++root) {
    if (index[root] != kNone) continue;
    calls.push_back({root, 0});
    while (!calls.empty()) {
      // This reference dangles once calls grows, so v is copied out and the edge counter moved on
      // before the push below.
      Visit& visit = calls.back();
      const size_t v = visit.vertex;
      // Still 0 only on arrival: a vertex with edges moves the counter on at once, and one without
      // is finished in this same pass.
      if (visit.edge == 0) {
        index[v] = low[v] = nextIndex++;
        stack.push_back(v);
        onStack[v] = true;
      }
      if (visit.edge < edges[v].size()) {
        const size_t w = edges[v][visit.edge++];
        if (index[w] == kNone) {
          calls.push_back({w, 0});
        } else if (onStack[w]) {
          // A vertex off the stack belongs to a finished part; letting its index lower low[v]
          // could keep v's own part from being closed.
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      if (low[v] == index[v]) {
        size_t w = kNone;
        do {
          w = stack.back();
          stack.pop_back();
          onStack[w] = false;
          component[w] = nextComponent;
        } while (w != v);
        ++nextComponent;
      }
      calls.pop_back();
      if (!calls.empty()) low[calls.back().vertex] = std::min(low[calls.back().vertex], low[v]);
    }
  }
  return component;
}

// The shortest way from `start` back to itself through vertices of its own component.
std::vector<size_t> ShortestCycle(const Graph& edges, const std::vector<size_t>& component, size_t start) {
  std::vector<size_t> previous(edges.size(), kNone);
  std::deque<size_t> queue{start};
  std::vector<bool> seen(edges.size(), false);
  seen[start] = true;
  while (!queue.empty()) {
    const size_t v = queue.front();
    queue.pop_front();
    for (size_t w : edges[v]) {
      if (component[w] != component[start]) continue;
      // Tested before seen, which already holds start. The search is breadth first, so the first
      // edge back closes a shortest loop.
      if (w == start) {
        std::vector<size_t> path{v};
        for (size_t p = previous[v]; p != kNone; p = previous[p]) path.push_back(p);
        if (path.back() != start) path.push_back(start);
        std::reverse(path.begin(), path.end());
        return path;
      }
      if (seen[w]) continue;
      seen[w] = true;
      previous[w] = v;
      queue.push_back(w);
    }
  }
  return {};
}

}  // namespace

std::vector<GraphCycle> FindCycles(const Graph& edges) {
  const std::vector<size_t> component = ComponentOf(edges);
  std::vector<GraphCycle> cycles;
  std::vector<bool> reported(edges.size(), false);
  for (size_t v = 0; v < edges.size(); ++v) {
    const size_t c = component[v];
    if (reported[c]) continue;
    reported[c] = true;
    GraphCycle cycle;
    // v is the part's lowest vertex, as a lower one would have reported the part already, so the
    // scan can start here.
    for (size_t w = v; w < edges.size(); ++w)
      if (component[w] == c) cycle.members.push_back(w);
    // A part of one vertex is a cycle only when the vertex leads to itself.
    if (cycle.members.size() == 1 && std::find(edges[v].begin(), edges[v].end(), v) == edges[v].end())
      continue;
    cycle.path = ShortestCycle(edges, component, v);
    cycles.push_back(std::move(cycle));
  }
  return cycles;
}

}  // namespace quenfold
