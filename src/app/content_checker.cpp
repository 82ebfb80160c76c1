#include "content_checker.h"

#include <simdjson.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/audio_player.h"
#include "engine/authored_call.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/resources.h"
#include "engine/scene_loader.h"
#include "engine/ui_elements.h"
#include "engine/world.h"
#include "event_loops.h"
#include "foundation/string_ext.h"
#include "graph_cycles.h"
#include "locale/locale_text.h"
#include "pretend/core/ptd_object.h"

namespace quenfold {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kScenesFolder = "scenes";
constexpr std::string_view kPrefabsFolder = "prefabs";
constexpr std::string_view kLocaleFolder = "locale";
constexpr std::string_view kTablePrefix = "locale_";
constexpr std::string_view kDefaultTable = "locale/locale_en";
constexpr std::string_view kBuildOrder = "build";

// Authored texts that start with one of these folders are resource paths (a sprite swapped in by a
// component, a prefab the engine object instantiates, a folder of pictures) and must name something.
constexpr std::array<std::string_view, 6> kAssetFolders{"sprites/", "audio/",  "prefabs/",
                                                        "scenes/",  "locale/", "fonts/"};

constexpr std::array<std::string_view, 2> kPictureExtensions{".svg", ".png"};
constexpr std::array<std::string_view, 2> kClipExtensions{".ogg", ".wav"};

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool LooksLikeAssetPath(std::string_view value) {
  if (std::any_of(value.begin(), value.end(),
                  [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
    return false;
  return std::any_of(kAssetFolders.begin(), kAssetFolders.end(), [&](std::string_view folder) {
    return value.size() > folder.size() && StartsWith(value, folder);
  });
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

template <size_t N>
bool HasExtension(std::string_view extension, const std::array<std::string_view, N>& allowed) {
  const std::string lower = Lower(extension);
  return std::find(allowed.begin(), allowed.end(), lower) != allowed.end();
}

// The loader's messages start with the file they are about ("scenes/menu.json: Canvas: ..."); the
// report keeps the file apart so every line has the same shape.
void AddLoaderMessage(CheckReport& report, CheckSeverity severity, const std::string& fallbackFile,
                      const std::string& text) {
  const size_t colon = text.find(": ");
  if (colon != std::string::npos) {
    const std::string_view head(text.data(), colon);
    const bool isFile = head.find(' ') == std::string_view::npos && head.find('.') != std::string_view::npos;
    if (isFile) {
      report.Add(severity, std::string(head), "", "", text.substr(colon + 2));
      return;
    }
  }
  report.Add(severity, fallbackFile, "", "", text);
}

// Lines the load logged besides the errors the loader returns (a number out of range, a warning of a
// behaviour's reader): the load went on, but the content is not what its author meant.
void AddLoggedLines(CheckReport& report, const std::string& file, const engine::LogCapture& capture,
                    const std::vector<std::string>& loaderErrors) {
  for (const engine::LogLine& line : capture.Lines()) {
    if (line.level == engine::LogLevel::Info) continue;
    if (std::find(loaderErrors.begin(), loaderErrors.end(), line.text) != loaderErrors.end()) continue;
    AddLoaderMessage(report,
                     line.level == engine::LogLevel::Error ? CheckSeverity::Error : CheckSeverity::Warning,
                     file, line.text);
  }
}

// --- the field walk --------------------------------------------------------------------------------

// Walks one behaviour's Reflect list and collects what the checker looks at: every authored text with
// its field path, every list of authored calls, and every event record. A record is told apart by its
// field names, as the event records declare them: m_senderId and m_eventId without m_compareEvType is
// an event being sent; m_eventId with m_compareEvType is a receiver's filter.
class FieldWalker final : public engine::FieldsVisitorBase {
 public:
  using FieldsVisitorBase::Field;

  struct Text {
    std::string field;
    const std::string* value;
  };
  struct Calls {
    std::string field;
    const engine::CallList* list;
  };
  struct Event {
    bool sender;
    std::string record;  // the record's own path
    std::string field;   // the record's m_eventId
    std::string eventId;
    std::string senderId;
    vantrel::ComparisonType compare;
    vantrel::ComparisonType compareSender;
    vantrel::pretend::EventScope scope;
  };

  explicit FieldWalker(std::string typeName) { m_frames.emplace_back(std::move(typeName)); }

  // Call once Reflect has returned: the behaviour itself may be an event record.
  void Finish() {
    while (!m_frames.empty()) Pop();
  }

  std::vector<Text> texts;
  std::vector<Calls> calls;
  std::vector<Event> events;

  void Field(std::string_view name, std::string& v) override {
    const std::string path = Child(name);
    texts.push_back({path, &v});
    Frame& top = m_frames.back();
    if (top.isList) return;
    if (name == "m_senderId") {
      top.hasSenderId = true;
      top.senderId = &v;
    }
    if (name == "m_eventId") {
      top.eventId = &v;
      top.eventIdPath = path;
    }
  }
  void Field(std::string_view name, engine::CallList& v) override { calls.push_back({Child(name), &v}); }
  void Field(std::string_view name, engine::RefBase&) override { Child(name); }

 protected:
  void EnumField(std::string_view name, int& value, std::span<const engine::EnumEntry>) override {
    Child(name);
    Frame& top = m_frames.back();
    if (top.isList) return;
    if (name == "m_compareEvType") {
      top.hasCompare = true;
      top.compare = value;
    } else if (name == "m_compareSenderType") {
      top.compareSender = value;
    } else if (name == "m_type") {
      top.scope = value;
    }
  }
  bool BeginRecord(std::string_view name) override {
    m_frames.emplace_back(Child(name));
    return true;
  }
  void EndRecord() override { Pop(); }
  bool BeginList(std::string_view name, size_t&) override {
    Frame list(Child(name));
    list.isList = true;
    m_frames.push_back(std::move(list));
    return true;  // the size is left as it is: the walk reads, it never resizes
  }
  void EndList() override { Pop(); }

 private:
  struct Frame {
    explicit Frame(std::string p) : path(std::move(p)) {}
    std::string path;
    bool isList = false;
    size_t nextIndex = 0;
    bool hasSenderId = false;
    bool hasCompare = false;
    int compare = 0;
    int compareSender = 0;
    int scope = 0;
    const std::string* eventId = nullptr;
    const std::string* senderId = nullptr;
    std::string eventIdPath;
  };

  // The path of the next field of the innermost record, or of the next element of the innermost list.
  std::string Child(std::string_view name) {
    Frame& top = m_frames.back();
    if (top.isList && name.empty()) return top.path + "[" + std::to_string(top.nextIndex++) + "]";
    return top.path + "." + std::string(name);
  }

  void Pop() {
    const Frame frame = std::move(m_frames.back());
    m_frames.pop_back();
    if (frame.isList || !frame.eventId) return;
    if (!frame.hasCompare && !frame.hasSenderId) return;
    events.push_back({!frame.hasCompare, frame.path, frame.eventIdPath, *frame.eventId,
                      frame.senderId ? *frame.senderId : std::string(),
                      static_cast<vantrel::ComparisonType>(frame.compare),
                      static_cast<vantrel::ComparisonType>(frame.compareSender),
                      static_cast<vantrel::pretend::EventScope>(frame.scope)});
  }

  std::vector<Frame> m_frames;
};

std::string MethodList(engine::Behaviour& behaviour) {
  const std::vector<engine::MethodInfo> methods = engine::MethodsOf(behaviour);
  if (methods.empty()) return "it declares no methods";
  std::string out = "it declares";
  for (size_t i = 0; i < methods.size(); ++i) {
    out += i ? ", " : " ";
    out += methods[i].name;
    out += "(";
    if (methods[i].argKind != engine::CallArgKind::None) out += engine::CallArgKindName(methods[i].argKind);
    out += ")";
  }
  return out;
}

// The pretend object whose components include those on `behaviour`'s node: the nearest one at or above
// it, as "file\nnode path"; empty when there is none.
std::string OwnerOf(const engine::Behaviour& behaviour, const std::string& file) {
  for (const engine::Node* n = behaviour.node(); n; n = n->parent())
    if (n->GetBehaviour<vantrel::pretend::PtdObject>()) return file + '\n' + n->Path();
  return {};
}

// Methods that run call lists of their own target: a call to one of them from a list of the target
// itself, directly or through other such calls, is a loop.
struct ListRunningMethod {
  std::string_view type;
  std::string_view method;
};
constexpr std::array<ListRunningMethod, 1> kListRunningMethods{{{"Button", "Press"}}};

bool RunsCallLists(const engine::Behaviour& target, std::string_view method) {
  return std::any_of(kListRunningMethods.begin(), kListRunningMethods.end(), [&](const ListRunningMethod& m) {
    return m.type == target.TypeName() && m.method == method;
  });
}

std::string CallLabel(const engine::Behaviour& target, std::string_view method) {
  const engine::Node* node = target.node();
  return std::string(target.TypeName()) + "." + std::string(method) + " on " +
         (node ? node->Path() : std::string("?"));
}

bool ReceiverCanMatchAnything(const EventRecordUse& r) {
  // An empty Match filter is a record left at its defaults: it matches nothing under the id rule.
  return !(r.compare == vantrel::ComparisonType::Match && r.eventId.empty());
}

}  // namespace

// =================================================================================================

ContentChecker::ContentChecker(const engine::Resources& resources) : m_resources(resources) {}

std::string ContentChecker::Label(std::string_view path) const {
  return std::string(path) + m_resources.Extension(path);
}

CheckReport ContentChecker::Run() {
  CheckReport report;
  m_tables.clear();
  m_prefabCensus.clear();
  m_eventPlaces.clear();
  m_behaviourCount = 0;
  m_achievements = AchievementCensus();

  CheckBuildOrder(report);
  ReadLanguageTables(report);
  report.languageTables = m_tables.size();
  m_textFit.reset();
  if (m_textMetrics) {
    m_textFit = std::make_unique<TextFitCheck>(m_resources, *m_textMetrics);
    m_textFit->ReadLanguages();
  }

  report.prefabs = CheckPrefabs(report);

  for (const std::string& path : m_resources.List(kScenesFolder)) {
    if (m_resources.Extension(path) != ".json") continue;
    CheckScene(path, report);
    ++report.scenes;
  }
  ReportEvents(report);
  m_achievements.Report(report, [this](const std::string& id) {
    return !m_hasDefaultTable || m_tables.at(std::string(kDefaultTable)).contains(id);
  });
  return report;
}

std::optional<std::vector<EventRecordUse>> ContentChecker::SceneEvents(std::string_view scene,
                                                                       CheckReport& report) {
  m_prefabCensus.clear();
  m_eventPlaces.clear();
  m_behaviourCount = 0;
  m_textFit.reset();
  CheckPrefabs(report);
  std::string path(scene);
  if (!StartsWith(path, std::string(kScenesFolder) + "/")) path = std::string(kScenesFolder) + "/" + path;
  if (!m_resources.Exists(path)) {
    report.Add(CheckSeverity::Error, path + ".json", "", "", "no such scene");
    return std::nullopt;
  }
  return CheckScene(path, report);
}

size_t ContentChecker::CheckPrefabs(CheckReport& report) {
  // The resource listing is flat per folder, so the folders are found on disk.
  std::vector<std::string> prefabs;
  const fs::path prefabDir = fs::path(m_resources.contentDir()) / kPrefabsFolder;
  std::error_code ec;
  if (fs::is_directory(prefabDir, ec)) {
    for (fs::recursive_directory_iterator it(prefabDir, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
      const fs::path relative = it->path().lexically_relative(m_resources.contentDir());
      std::string path = relative.generic_string();
      path.resize(path.size() - 5);  // ".json"
      if (m_resources.Exists(path)) prefabs.push_back(std::move(path));
    }
  }
  std::sort(prefabs.begin(), prefabs.end());
  for (const std::string& path : prefabs) CheckPrefab(path, report);
  return prefabs.size();
}

// --- build order and language tables -----------------------------------------------------------------

namespace {
struct BuildOrderFile {
  std::vector<std::string> scenes;
  void Reflect(engine::Fields& f) { f.Field("scenes", scenes); }
};
}  // namespace

void ContentChecker::CheckBuildOrder(CheckReport& report) {
  const std::string label = "build.json";
  const std::optional<std::string> text = m_resources.LoadText(kBuildOrder);
  if (!text) {
    report.Add(CheckSeverity::Error, label, "", "", "missing: the game needs the order of its scenes");
    return;
  }
  BuildOrderFile file;
  std::string error;
  if (!engine::FromJson(*text, file, error)) {
    report.Add(CheckSeverity::Error, label, "", "", error);
    return;
  }
  if (file.scenes.empty()) report.Add(CheckSeverity::Error, label, "", "scenes", "lists no scenes");
  std::set<std::string> seen;
  for (size_t i = 0; i < file.scenes.size(); ++i) {
    const std::string& name = file.scenes[i];
    const std::string field = "scenes[" + std::to_string(i) + "]";
    if (name.empty()) {
      report.Add(CheckSeverity::Error, label, "", field, "empty scene name");
    } else if (!seen.insert(name).second) {
      report.Add(CheckSeverity::Error, label, "", field, "scene " + name + " is listed twice");
    } else if (!m_resources.Exists(std::string(kScenesFolder) + "/" + name)) {
      report.Add(CheckSeverity::Error, label, "", field,
                 "scene " + name + " has no file scenes/" + name + ".json");
    }
  }
}

void ContentChecker::ReadLanguageTables(CheckReport& report) {
  for (const std::string& path : m_resources.List(kLocaleFolder)) {
    const std::string_view name = std::string_view(path).substr(kLocaleFolder.size() + 1);
    if (!StartsWith(name, kTablePrefix)) continue;
    const std::string label = Label(path);
    const std::optional<std::string> text = m_resources.LoadText(path);
    engine::JsonDocument doc;
    std::string error;
    if (!text) {
      report.Add(CheckSeverity::Error, label, "", "", "cannot read the language table");
      continue;
    }
    if (!doc.Parse(*text, engine::JsonLimits{}, error)) {
      report.Add(CheckSeverity::Error, label, "", "", error);
      continue;
    }
    simdjson::dom::object object;
    if (doc.root().get_object().get(object) != simdjson::SUCCESS) {
      report.Add(CheckSeverity::Error, label, "", "", "expected a map of text ids to texts");
      continue;
    }
    std::set<std::string>& ids = m_tables[path];
    for (auto [key, value] : object) {
      if (!value.is_string()) {
        report.Add(CheckSeverity::Error, label, "", std::string(key), "expected a text");
        continue;
      }
      ids.emplace(key);
    }
  }
  m_hasDefaultTable = m_tables.contains(std::string(kDefaultTable));
  if (!m_hasDefaultTable)
    report.Add(CheckSeverity::Error, std::string(kDefaultTable) + ".json", "", "",
               "missing: the default language table, which every other language falls back to");

  // Every table should hold the ids any other one holds: a missing one shows the fallback language.
  std::set<std::string> all;
  for (const auto& [path, ids] : m_tables) all.insert(ids.begin(), ids.end());
  for (const auto& [path, ids] : m_tables) {
    for (const std::string& id : all) {
      if (ids.contains(id)) continue;
      std::string holder;
      if (m_hasDefaultTable && m_tables.at(std::string(kDefaultTable)).contains(id)) {
        holder = std::string(kDefaultTable);
      } else {
        for (const auto& [otherPath, otherIds] : m_tables)
          if (otherIds.contains(id)) {
            holder = otherPath;
            break;
          }
      }
      report.Add(CheckSeverity::Error, Label(path), "", "",
                 "missing text id " + id + " (" + Label(holder) + " has it)");
    }
  }
}

// --- scenes and prefabs ------------------------------------------------------------------------------

void ContentChecker::CheckPrefab(const std::string& path, CheckReport& report) {
  const std::string label = Label(path);
  engine::World world;
  engine::SceneLoader loader(world, m_resources);
  engine::Node* root = nullptr;
  {
    // The loader logs what it refuses; the report says it once, in its own words.
    engine::LogCapture capture;
    root = loader.BuildPrefab(path, nullptr);
    AddLoggedLines(report, label, capture, loader.errors());
  }
  if (!root) {
    for (const std::string& error : loader.errors())
      AddLoaderMessage(report, CheckSeverity::Error, label, error);
    return;
  }
  FileCensus& census = m_prefabCensus[path];
  WalkNode(*root, label, census, report);
  ReportCallLoops(label, census, report);
  if (m_textFit) m_textFit->CheckTree(world, {root}, label, report);
}

std::optional<std::vector<EventRecordUse>> ContentChecker::CheckScene(const std::string& path,
                                                                      CheckReport& report) {
  const std::string label = Label(path);
  engine::World world;
  engine::SceneLoader loader(world, m_resources);
  std::vector<engine::Node*> roots;
  bool built = false;
  {
    engine::LogCapture capture;
    built = loader.BuildScene(path, roots);
    AddLoggedLines(report, label, capture, loader.errors());
  }
  if (!built) {
    for (const std::string& error : loader.errors())
      AddLoaderMessage(report, CheckSeverity::Error, label, error);
    return std::nullopt;
  }
  FileCensus census;
  for (engine::Node* root : roots) WalkNode(*root, label, census, report);

  // The scene's event census: its own records, and those of the prefabs it has instantiated at run
  // time (the engine object's systems), as far as the content names them.
  std::vector<EventRecordUse> events = census.events;
  std::set<std::string> seen;
  for (const std::string& templatePath : census.templates) CollectTemplateEvents(templatePath, seen, events);
  MatchSceneEvents(events);
  ReportEventLoops(label, events, report);
  ReportCallLoops(label, census, report);
  if (m_textFit) m_textFit->CheckTree(world, roots, label, report);
  return events;
}

void ContentChecker::CollectTemplateEvents(const std::string& prefabPath, std::set<std::string>& seen,
                                           std::vector<EventRecordUse>& out) const {
  if (!seen.insert(prefabPath).second) return;
  auto it = m_prefabCensus.find(prefabPath);
  if (it == m_prefabCensus.end()) return;  // not a prefab, or one that did not build (reported already)
  out.insert(out.end(), it->second.events.begin(), it->second.events.end());
  for (const std::string& inner : it->second.templates) CollectTemplateEvents(inner, seen, out);
}

void ContentChecker::WalkNode(engine::Node& node, const std::string& file, FileCensus& census,
                              CheckReport& report) {
  const std::string path = node.Path();
  for (const auto& behaviour : node.behaviours()) CheckBehaviour(*behaviour, file, path, census, report);
  for (const auto& child : node.children()) WalkNode(*child, file, census, report);
}

void ContentChecker::CheckAssetPath(const std::string& value, const std::string& file,
                                    const std::string& node, const std::string& field,
                                    CheckReport& report) const {
  // A folder of assets (pictures a component picks from) counts as well as a single file.
  if (m_resources.Exists(value) || !m_resources.List(value).empty()) return;
  report.Add(CheckSeverity::Error, file, node, field, "missing asset " + value);
}

void ContentChecker::CheckBehaviour(engine::Behaviour& behaviour, const std::string& file,
                                    const std::string& nodePath, FileCensus& census, CheckReport& report) {
  const std::string type(behaviour.TypeName());
  m_achievements.Take(behaviour, file, nodePath);
  FieldWalker walker(type);
  behaviour.Reflect(walker);
  walker.Finish();

  // Pictures and clips the engine draws and plays: they must exist and be of the right kind.
  std::set<std::string> checkedFields;
  auto checkTyped = [&](const std::string& value, const std::string& field, std::string_view kind,
                        const auto& extensions) {
    checkedFields.insert(field);
    if (value.empty()) return;
    if (!m_resources.Exists(value)) {
      report.Add(CheckSeverity::Error, file, nodePath, field, "missing asset " + value);
      return;
    }
    const std::string extension = m_resources.Extension(value);
    if (!HasExtension(extension, extensions))
      report.Add(CheckSeverity::Error, file, nodePath, field,
                 value + " is not " + std::string(kind) + " (" +
                     (extension.empty() ? "no extension" : extension) + ")");
  };
  if (const auto* image = dynamic_cast<const engine::Image*>(&behaviour))
    checkTyped(image->sprite, type + ".sprite", "a picture", kPictureExtensions);
  if (const auto* player = dynamic_cast<const engine::AudioPlayer*>(&behaviour))
    checkTyped(player->clip(), type + ".m_clip", "a sound clip", kClipExtensions);

  if (const auto* localized = dynamic_cast<const vantrel::ILocaleText*>(&behaviour)) {
    const std::string field = type + ".m_textId";
    const std::string& id = localized->LocId();
    if (id.empty()) {
      report.Add(CheckSeverity::Warning, file, nodePath, field, "no text id: the text stays as authored");
    } else if (m_hasDefaultTable && !m_tables.at(std::string(kDefaultTable)).contains(id)) {
      report.Add(CheckSeverity::Error, file, nodePath, field,
                 "missing text id " + id + " in " + Label(kDefaultTable));
    }
  }

  for (const FieldWalker::Text& text : walker.texts) {
    if (checkedFields.contains(text.field) || !LooksLikeAssetPath(*text.value)) continue;
    CheckAssetPath(*text.value, file, nodePath, text.field, report);
    if (StartsWith(*text.value, "prefabs/") && m_resources.Exists(*text.value))
      census.templates.insert(*text.value);
  }

  for (const FieldWalker::Calls& entry : walker.calls) {
    for (size_t i = 0; i < entry.list->calls.size(); ++i) {
      const engine::AuthoredCall& call = entry.list->calls[i];
      const std::string field = entry.field + "[" + std::to_string(i) + "]";
      engine::Behaviour* target = call.target.get();
      if (call.method.empty()) {
        report.Add(CheckSeverity::Error, file, nodePath, field, "authored call without a method name");
      } else if (!target) {
        report.Add(CheckSeverity::Error, file, nodePath, field,
                   "authored call " + call.method + " has no target");
      } else if (engine::FindMethod(*target, call.method, call.arg.kind)) {
        if (RunsCallLists(*target, call.method))
          census.calls.push_back({&behaviour, target, call.method, nodePath, field});
      } else {
        // The live target is asked, as the call is at run time: a derived type's methods count too.
        const engine::Node* targetNode = target->node();
        report.Add(CheckSeverity::Error, file, nodePath, field,
                   std::string(target->TypeName()) + " on " +
                       (targetNode ? targetNode->Path() : std::string("?")) + " has no method " +
                       call.method + " taking " + std::string(engine::CallArgKindName(call.arg.kind)) + " (" +
                       MethodList(*target) + ")");
      }
    }
  }

  const std::string owner = OwnerOf(behaviour, file);
  const size_t behaviourKey = ++m_behaviourCount;
  std::vector<EventRecordUse> records;
  for (FieldWalker::Event& event : walker.events) {
    if (event.sender && event.eventId.empty()) continue;  // nothing to pair: the router drops such events
    EventRecordUse use;
    use.sender = event.sender;
    use.eventId = std::move(event.eventId);
    use.senderId = std::move(event.senderId);
    use.compare = event.sender ? vantrel::ComparisonType::Match : event.compare;
    use.compareSender = event.compareSender;
    use.scope = event.scope;
    use.file = file;
    use.node = nodePath;
    use.field = std::move(event.field);
    use.record = std::move(event.record);
    use.owner = owner;
    use.behaviour = behaviourKey;
    records.push_back(std::move(use));
  }
  LinkReactions(type, records);
  census.events.insert(census.events.end(), std::make_move_iterator(records.begin()),
                       std::make_move_iterator(records.end()));
}

// --- events ------------------------------------------------------------------------------------------

void ContentChecker::MatchSceneEvents(const std::vector<EventRecordUse>& events) {
  for (const EventRecordUse& use : events) {
    bool reported = false;
    bool matched = false;
    if (use.sender) {
      reported = true;
      matched = std::any_of(events.begin(), events.end(), [&](const EventRecordUse& r) {
        return !r.sender && ReceiverCanMatchAnything(r) && SentIdMayMatch(use, r.eventId, r.compare);
      });
    } else if (use.compare == vantrel::ComparisonType::Match && !use.eventId.empty()) {
      // Filters that compare otherwise (contains, starts with, not equal) are patterns, not ids: they
      // only help senders find a receiver.
      reported = true;
      matched = std::any_of(events.begin(), events.end(), [&](const EventRecordUse& s) {
        // A sender that appends a number (a random number) may send this id.
        return s.sender && SentIdMayMatch(s, use.eventId, use.compare);
      });
    }
    if (!reported) continue;
    const std::string key = use.file + '\n' + use.node + '\n' + use.field;
    auto [it, inserted] = m_eventPlaces.try_emplace(key, EventPlace{use, matched});
    if (!inserted) it->second.matched = it->second.matched || matched;
  }
}

void ContentChecker::ReportEventLoops(const std::string& file, const std::vector<EventRecordUse>& events,
                                      CheckReport& report) {
  for (const EventLoop& loop : FindEventLoops(events)) {
    const EventRecordUse& first = *loop.senders.front();
    std::string message = "events answer each other in a loop: " + DescribeEventLoop(loop);
    if (loop.moreSenders > 0)
      message += " (and " + std::to_string(loop.moreSenders) + " more events in loops with these)";
    // A record of a system prefab is reported at the scene, with the prefab named.
    report.Add(CheckSeverity::Error, file, first.file == file ? first.node : first.file + ": " + first.node,
               first.field, std::move(message));
  }
}

void ContentChecker::ReportCallLoops(const std::string& file, FileCensus& census, CheckReport& report) {
  // Behaviours are vertices; a call from one's list to a method that runs another's lists is an edge.
  std::vector<const engine::Behaviour*> vertices;
  auto vertexOf = [&](const engine::Behaviour* b) {
    auto it = std::find(vertices.begin(), vertices.end(), b);
    if (it != vertices.end()) return static_cast<size_t>(it - vertices.begin());
    vertices.push_back(b);
    return vertices.size() - 1;
  };
  Graph edges;
  std::vector<std::vector<size_t>> edgeCalls;  // per vertex, the call behind each of its edges
  for (size_t i = 0; i < census.calls.size(); ++i) {
    const size_t from = vertexOf(census.calls[i].from);
    const size_t to = vertexOf(census.calls[i].target);
    edges.resize(vertices.size());
    edgeCalls.resize(vertices.size());
    edges[from].push_back(to);
    edgeCalls[from].push_back(i);
  }
  for (const GraphCycle& cycle : FindCycles(edges)) {
    // The call that leads from each vertex of the path to the next.
    std::vector<const FileCensus::CallUse*> calls;
    for (size_t k = 0; k < cycle.path.size(); ++k) {
      const size_t v = cycle.path[k];
      const size_t next = cycle.path[(k + 1) % cycle.path.size()];
      for (size_t e = 0; e < edges[v].size(); ++e)
        if (edges[v][e] == next) {
          calls.push_back(&census.calls[edgeCalls[v][e]]);
          break;
        }
    }
    std::string text;
    for (const FileCensus::CallUse* call : calls) text += CallLabel(*call->target, call->method) + " -> ";
    text += CallLabel(*calls.front()->target, calls.front()->method);
    report.Add(CheckSeverity::Error, file, calls.front()->node, calls.front()->field,
               "authored calls run each other in a loop: " + text);
  }
  census.calls.clear();
}

void ContentChecker::ReportEvents(CheckReport& report) const {
  // One line per file, direction and id (ids compare ignoring case), at its first place.
  struct Group {
    const EventRecordUse* first = nullptr;
    size_t count = 0;
  };
  std::map<std::string, Group> groups;
  std::vector<std::string> order;
  for (const auto& [key, place] : m_eventPlaces) {
    if (place.matched) continue;
    const std::string groupKey =
        place.use.file + '\n' + (place.use.sender ? "s" : "r") + '\n' + Lower(place.use.eventId);
    Group& group = groups[groupKey];
    if (!group.first) {
      group.first = &place.use;
      order.push_back(groupKey);
    }
    ++group.count;
  }
  for (const std::string& groupKey : order) {
    const Group& group = groups.at(groupKey);
    const EventRecordUse& use = *group.first;
    std::string message = use.sender ? "event " + use.eventId + " is sent but no filter receives it"
                                     : "event " + use.eventId + " is received but nothing sends it";
    if (!use.sender && StartsWith(Lower(use.eventId), "ev_"))
      message += " (unless a component sends it from code)";
    if (group.count > 1) message += " (and " + std::to_string(group.count - 1) + " more places)";
    report.Add(CheckSeverity::Warning, use.file, use.node, use.field, std::move(message));
  }
}

}  // namespace quenfold
