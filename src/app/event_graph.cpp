#include "event_graph.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>

#include "event_loops.h"

extern char** environ;

namespace quenfold {

namespace {

constexpr std::string_view kNobodyReceives = "nobody receives";
constexpr std::string_view kNobodySends = "nobody sends";
constexpr std::string_view kMarkStyle = "color=red, fontcolor=red, style=dashed";

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\n') {
      out += "\\n";  // a line break in a DOT label
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

// The behaviour type a record belongs to: its path starts with it ("PtdTappable.m_tapData[0]").
std::string_view TypeOf(const EventRecordUse& use) {
  const std::string_view record = use.record;
  return record.substr(0, record.find('.'));
}

// The place of a node for people: its path, with the file in front when it is not the scene's own.
std::string Place(const std::string& file, std::string_view node, std::string_view sceneFile) {
  return file == sceneFile ? std::string(node) : file + ": " + std::string(node);
}

struct Component {
  std::string name;   // the vertex name
  std::string label;  // what the box says
};

struct Cluster {
  std::string label;
  std::vector<size_t> components;  // behaviour keys, in order of appearance
};

// An arrow, once per pair of vertices and event id (ids compare ignoring case, as the router does).
struct Arrow {
  std::string from;
  std::string to;
  std::string eventId;
  bool mark = false;
};

// Whether `receiver` may hear what `sender` sends: as the router decides (MayReceive), and besides, a
// collider's trigger is handed to the object on the other side of the collision as that object's own
// event, so an Internal filter of another object may hear it (which object collides is known only at
// run time).
bool MayHear(const EventRecordUse& receiver, const EventRecordUse& sender) {
  if (MayReceive(receiver, sender)) return true;
  if (receiver.sender || !sender.sender || receiver.owner.empty() || sender.owner.empty()) return false;
  return sender.record.starts_with("PtdCollider.m_collisionTriggers") &&
         receiver.scope == vantrel::pretend::EventScope::Internal && receiver.owner != sender.owner &&
         SentIdMayMatch(sender, receiver.eventId, receiver.compare);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::string EventGraphDot(std::string_view title, const std::vector<EventRecordUse>& events) {
  // Components and the objects they belong to, in the order the census met them.
  std::map<size_t, Component> components;
  std::map<std::string, Cluster> clusters;
  std::vector<std::string> clusterOrder;
  std::map<std::string, int> typesOnNode;  // "place:Type" -> how many such components seen
  for (const EventRecordUse& use : events) {
    if (use.owner.empty() || components.contains(use.behaviour)) continue;
    const std::string base = Place(use.file, use.node, title) + ":" + std::string(TypeOf(use));
    const int nth = ++typesOnNode[base];
    Component component;
    component.name = nth == 1 ? base : base + "#" + std::to_string(nth);
    // A component on a child node of its object says which child.
    const std::string ownerNode = use.owner.substr(use.owner.find('\n') + 1);
    component.label = std::string(TypeOf(use));
    if (use.node != ownerNode) component.label += "\n(" + use.node.substr(ownerNode.size() + 1) + ")";
    components.emplace(use.behaviour, std::move(component));
    auto [it, inserted] = clusters.try_emplace(use.owner);
    if (inserted) {
      it->second.label = Place(use.owner.substr(0, use.owner.find('\n')), ownerNode, title);
      clusterOrder.push_back(use.owner);
    }
    it->second.components.push_back(use.behaviour);
  }

  std::vector<Arrow> arrows;
  std::set<std::tuple<std::string, std::string, std::string>> seen;
  auto addArrow = [&](const std::string& from, const std::string& to, const std::string& id, bool mark) {
    if (seen.emplace(from, to, Lower(id)).second) arrows.push_back({from, to, id, mark});
  };
  bool anyUnreceived = false;
  bool anyUnsent = false;
  for (const EventRecordUse& sender : events) {
    if (!sender.sender || sender.owner.empty()) continue;
    const std::string& from = components.at(sender.behaviour).name;
    bool received = false;
    for (const EventRecordUse& receiver : events) {
      if (!MayHear(receiver, sender)) continue;
      received = true;
      addArrow(from, components.at(receiver.behaviour).name, sender.eventId, false);
    }
    if (!received) {
      anyUnreceived = true;
      addArrow(from, std::string(kNobodyReceives), sender.eventId, true);
    }
  }
  for (const EventRecordUse& receiver : events) {
    if (receiver.sender || receiver.owner.empty()) continue;
    // A filter left at its defaults (an empty id to match) waits for nothing: no mark.
    if (receiver.compare == vantrel::ComparisonType::Match && receiver.eventId.empty()) continue;
    bool sent = false;
    for (const EventRecordUse& sender : events) sent = sent || MayHear(receiver, sender);
    if (!sent) {
      anyUnsent = true;
      addArrow(std::string(kNobodySends), components.at(receiver.behaviour).name, receiver.eventId, true);
    }
  }

  std::string out = "digraph " + Quoted(title) + " {\n";
  out += "  label=" + Quoted(std::string(title) + ": event wiring") + ";\n  labelloc=t;\n  rankdir=LR;\n";
  out += "  fontname=\"Helvetica\";\n";
  out += "  node [shape=box, style=\"rounded,filled\", fillcolor=\"#fff4d6\", fontname=\"Helvetica\"];\n";
  out += "  edge [fontname=\"Helvetica\", fontsize=10];\n";
  for (size_t i = 0; i < clusterOrder.size(); ++i) {
    const Cluster& cluster = clusters.at(clusterOrder[i]);
    out += "  subgraph cluster_" + std::to_string(i) + " {\n";
    out += "    label=" + Quoted(cluster.label) + ";\n    style=\"rounded\";\n    color=\"#6a8fb5\";\n";
    for (const size_t key : cluster.components) {
      const Component& component = components.at(key);
      out += "    " + Quoted(component.name) + " [label=" + Quoted(component.label) + "];\n";
    }
    out += "  }\n";
  }
  if (anyUnreceived)
    out += "  " + Quoted(kNobodyReceives) + " [shape=octagon, " + std::string(kMarkStyle) + "];\n";
  if (anyUnsent) out += "  " + Quoted(kNobodySends) + " [shape=octagon, " + std::string(kMarkStyle) + "];\n";
  for (const Arrow& arrow : arrows) {
    out += "  " + Quoted(arrow.from) + " -> " + Quoted(arrow.to) + " [label=" + Quoted(arrow.eventId);
    if (arrow.mark) out += ", " + std::string(kMarkStyle);
    out += "];\n";
  }
  out += "}\n";
  return out;
}

std::string RenderDotToSvg(const std::string& dot, const std::string& outPath, const std::string& program) {
  // dot reads the graph from a file beside the picture, removed afterwards.
  const std::string dotPath = outPath + ".dot";
  {
    std::ofstream file(dotPath, std::ios::binary | std::ios::trunc);
    file << dot;
    if (!file.flush()) return "cannot write " + dotPath;
  }
  std::vector<std::string> args{program, "-Tsvg", "-o", outPath, dotPath};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  std::string error;
  if (spawned != 0) {
    error = spawned == ENOENT ? "Graphviz's " + program +
                                    " is not installed (it is the Debian package graphviz; tools/deps.sh "
                                    "installs it)"
                              : "cannot start " + program + ": " + std::strerror(spawned);
  } else {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      error =
          program + " failed on the graph" +
          (WIFEXITED(status) ? " (exit status " + std::to_string(WEXITSTATUS(status)) + ")" : std::string());
  }
  std::error_code ec;
  std::filesystem::remove(dotPath, ec);
  return error;
}

}  // namespace quenfold
