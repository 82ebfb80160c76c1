#pragma once
// The scene checker's logic: loads every scene and prefab of a content folder the way the game does
// (nothing is awoken, so no behaviour runs) and walks what was built.
//
// Errors: whatever the scene loader refuses (unknown types or fields, wrong value types, unresolved
// references), sprites and sound clips without a resource, asset paths in authored texts that name
// nothing ("sprites/...", "audio/...", "prefabs/..."), text ids missing from the default language table,
// ids one language table has and another lacks, broken tables, authored calls naming a method their
// target does not declare, build-order entries without a scene file, events of a scene whose
// reactions answer each other in a loop (event_loops.h), and authored calls that run each other in a
// loop (a button pressing itself, or two pressing each other). At run time such loops are stopped at
// the nesting cap with a warning; here they are errors, to be fixed in the content.
// Given text metrics, also every text that does not sit well in its box in some language
// (text_fit.h).
//
// Warnings, per scene: event ids a Match filter waits for that nothing in the scene sends, and event ids
// sent that no filter in the scene can match. Components also send events from code, and the system
// prefabs the engine object instantiates at run time (named by "prefabs/..." texts) take part too, so
// the census is only as complete as what the content says; that is why these are warnings.
//
// The behaviour types must be registered in engine::TypeRegistry::Global() first (the scene loader
// builds from it).

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "achievement_check.h"
#include "check_report.h"
#include "event_record_use.h"
#include "text_fit.h"

namespace engine {
class Behaviour;
class Node;
class Resources;
class TextMetrics;
}  // namespace engine

namespace quenfold {

class ContentChecker {
 public:
  explicit ContentChecker(const engine::Resources& resources);

  // Lays every text out with `metrics` too, in every language, and reports those that do not fit
  // (text_fit.h); without metrics (the default) texts are not laid out.
  void SetTextMetrics(engine::TextMetrics* metrics) { m_textMetrics = metrics; }

  // Checks the build order, the language tables, every prefab under prefabs/ and every scene under
  // scenes/, in that order.
  CheckReport Run();

  // The event census of one scene ("scenes/bath" or "bath"): its own event records and those of the
  // prefabs it names, as Run pairs them, for the event graph (event_graph.h). Every prefab is loaded
  // first; what is wrong with the files goes to `report`. None when the scene does not build.
  std::optional<std::vector<EventRecordUse>> SceneEvents(std::string_view scene, CheckReport& report);

 private:
  // What one loaded file contributes to the event census of the scenes it ends up in.
  struct FileCensus {
    std::vector<EventRecordUse> events;
    std::set<std::string> templates;  // prefab resource paths named by its authored texts
    // Authored calls to methods that run their target's own call lists (a button's Press). Point into
    // the built tree: used, then cleared, before the tree goes.
    struct CallUse {
      const engine::Behaviour* from;  // whose call list holds the call
      const engine::Behaviour* target;
      std::string method;
      std::string node;
      std::string field;
    };
    std::vector<CallUse> calls;
  };

  void CheckBuildOrder(CheckReport& report);
  // Checks every prefab under prefabs/ and keeps its census; returns how many there are.
  size_t CheckPrefabs(CheckReport& report);
  // Builds and walks a scene; returns its event census (none when it does not build).
  std::optional<std::vector<EventRecordUse>> CheckScene(const std::string& path, CheckReport& report);
  void ReadLanguageTables(CheckReport& report);
  void CheckPrefab(const std::string& path, CheckReport& report);
  // Walks a built tree: assets, text ids, authored calls, and its event records and templates.
  void WalkNode(engine::Node& node, const std::string& file, FileCensus& census, CheckReport& report);
  void CheckBehaviour(engine::Behaviour& behaviour, const std::string& file, const std::string& nodePath,
                      FileCensus& census, CheckReport& report);
  void CheckAssetPath(const std::string& value, const std::string& file, const std::string& node,
                      const std::string& field, CheckReport& report) const;
  // Adds the events of `prefabPath` and, recursively, of the templates it names.
  void CollectTemplateEvents(const std::string& prefabPath, std::set<std::string>& seen,
                             std::vector<EventRecordUse>& out) const;
  void MatchSceneEvents(const std::vector<EventRecordUse>& events);
  // Errors for events that answer each other in a loop, and for authored calls that do.
  static void ReportEventLoops(const std::string& file, const std::vector<EventRecordUse>& events,
                               CheckReport& report);
  static void ReportCallLoops(const std::string& file, FileCensus& census, CheckReport& report);
  void ReportEvents(CheckReport& report) const;

  std::string Label(std::string_view path) const;

  const engine::Resources& m_resources;
  engine::TextMetrics* m_textMetrics = nullptr;
  std::unique_ptr<TextFitCheck> m_textFit;  // for the run, when there are metrics
  // Language tables by resource path ("locale/locale_en"): their text ids.
  std::map<std::string, std::set<std::string>> m_tables;
  bool m_hasDefaultTable = false;
  // Events of each prefab as loaded on its own, by resource path.
  std::map<std::string, FileCensus> m_prefabCensus;
  // Every event record of every scene (its own or its templates'), by place, and whether some scene
  // it takes part in pairs it with a counterpart.
  struct EventPlace {
    EventRecordUse use;
    bool matched = false;
  };
  std::map<std::string, EventPlace> m_eventPlaces;
  size_t m_behaviourCount = 0;       // behaviours walked: each event record knows its own by this number
  AchievementCensus m_achievements;  // task rows and gifts against the tasks and gift objects of scenes
};

}  // namespace quenfold
