#pragma once
// A headless application whose engine carries one localization system, over scratch content: the
// language tables and scenes each test writes. Scenes are built from a list of labelled texts.

#include <string>
#include <utility>
#include <vector>

#include "core/core_test_app.h"
#include "core/vantrel_engine.h"
#include "engine/node.h"
#include "engine/ui_elements.h"
#include "locale/locale_types.h"
#include "locale/localization_manager.h"

namespace localetest {

class LocaleTestApp : public coretest::TestApp {
 public:
  LocaleTestApp() { vantrel::RegisterLocaleTypes(engine::TypeRegistry::Global()); }

  // The engine prefab with a localization system configured for `languages` ("{ "m_code": "en" }"
  // entries are written from the ids) and, when given, a default language.
  void Engine(const std::vector<std::string>& languages, const std::string& defaultLanguage = "") {
    std::string list;
    for (const std::string& id : languages)
      list += (list.empty() ? "" : ", ") + ("{ \"m_code\": \"" + id + "\" }");
    std::string fields = "\"m_languages\": [" + list + "]";
    if (!defaultLanguage.empty()) fields += ", \"m_defaultLanguage\": \"" + defaultLanguage + "\"";
    Content("prefabs/systems/locale.json",
            R"({ "root": { "name": "Locale", "behaviours": [ { "type": "LocalizationManager", )" + fields +
                R"( } ] } })");
    Content("prefabs/engine.json",
            R"({ "root": { "name": "VantrelEngine", "behaviours": [ { "type": "VantrelEngine",
                 "m_systemTemplates": ["prefabs/systems/locale"] } ] } })");
  }

  void Table(const std::string& langId, const std::string& text) {
    Content("locale/locale_" + langId + ".json", text);
  }

  // A scene with the engine, a scene starter, one node "Locale0", "Locale1"... per entry of
  // `managerRoots`, each carrying a LocaleSceneManager that localizes the subtree at that path (the
  // starter drives them in that order), and a root "Canvas" holding `canvasChildren` (JSON node
  // objects, comma separated).
  void Scene(const std::string& name, const std::vector<std::string>& managerRoots,
             const std::string& canvasChildren) {
    std::string refs;
    std::string managers;
    for (size_t i = 0; i < managerRoots.size(); ++i) {
      const std::string node = "Locale" + std::to_string(i);
      refs += (i ? ", \"@" : "\"@") + node + "\"";
      managers += ", { \"name\": \"" + node +
                  "\", \"behaviours\": [ { \"type\": \"LocaleSceneManager\", \"m_root\": \"@" +
                  managerRoots[i] + "\" } ] }";
    }
    Content("scenes/" + name + ".json", R"({ "nodes": [
      { "prefab": "prefabs/engine" },
      { "name": "SceneStarter", "behaviours": [ { "type": "SceneStarter", "m_sceneControllerObjs": [)" +
                                            refs + R"(] } ] })" + managers + R"(,
      { "name": "Canvas", "children": [ )" + canvasChildren +
                                            R"( ] }
    ] })");
  }

  vantrel::LocalizationManager* Manager() {
    vantrel::VantrelEngine* engine = vantrel::VantrelEngine::Instance();
    return engine ? engine->GetSystem<vantrel::LocalizationManager>() : nullptr;
  }

  // The Text on the node at `path` (from the scene roots).
  engine::Text* TextAt(const std::string& path) {
    engine::Node* node = app().world().FindPath(path);
    return node ? node->GetBehaviour<engine::Text>() : nullptr;
  }
};

// A JSON node named `name` with a Text and a LocaleText showing `textId`.
inline std::string TextNode(const std::string& name, const std::string& textId,
                            const std::string& extra = "") {
  return R"({ "name": ")" + name + R"(", )" + extra +
         R"("behaviours": [ { "type": "Text", "text": "authored" },
            { "type": "LocaleText", "m_text": "@Canvas/)" +
         name + R"(", "m_textId": ")" + textId + R"(" } ] })";
}

}  // namespace localetest
