#include "core/vantrel_engine.h"

#include "core/application_quit_ev.h"
#include "core/game_persisters.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scene_loader.h"
#include "engine/world.h"

namespace vantrel {

namespace {
// The engine instance of the process (see Instance()).
VantrelEngine* g_instance = nullptr;
}  // namespace

VantrelEngine* VantrelEngine::Instance() {
  return g_instance;
}

VantrelEngine::~VantrelEngine() {
  if (g_instance == this) g_instance = nullptr;
}

void VantrelEngine::Reflect(engine::Fields& f) {
  f.Field("m_systemTemplates", m_systemTemplates);
}

void VantrelEngine::Awake() {
  if (g_instance) {
    // A later scene carried its own engine: the first one keeps running untouched. Only the node is
    // removed; it is not kept alive, since keep-alive applies to the node's whole root.
    m_isDuplicate = true;
    node()->Destroy();
    return;
  }
  g_instance = this;

  engine::App* app = this->app();
  if (!app) {
    engine::Log::Error("VantrelEngine on " + node()->Path() + " runs without an application: no systems");
  } else {
    InitSystems();
    for (ISystem* s : m_systems) s->StartSystem(*this);
    m_sceneLoaded = app->scenes().sceneLoaded().Connect([this](int index) { OnSceneLoaded(index); });
    m_runEnded = app->runEnded().Connect([this] { OnApplicationEnd(); });
    m_suspended =
        app->suspended().Connect([this] { SaveEverything("the game is left in the background: saving"); });
  }

  if (node()->parent())
    engine::Log::Warning("VantrelEngine on " + node()->Path() +
                         " is not on a root node: its whole root is kept across scene loads");
  node()->SetKeepAlive();
}

void VantrelEngine::InitSystems() {
  engine::App& app = *this->app();
  engine::World& world = *this->world();
  engine::SceneLoader loader(world, app.resources());
  for (const std::string& path : m_systemTemplates) {
    engine::Node* systemNode = loader.BuildPrefab(path, node());
    if (!systemNode) {  // the loader has logged why
      engine::Log::Error("system template " + path + " cannot be built: skipped");
      continue;
    }
    world.AwakeTree(systemNode);
    ISystem* system = systemNode->GetBehaviour<ISystem>();
    if (!system) {
      engine::Log::Error("system template " + path + " has no system behaviour on " + systemNode->Path() +
                         ": skipped");
      continue;
    }
    // Initialised before it joins the list, so a lookup from its own InitSystem sees only the
    // systems created before it.
    system->InitSystem();
    m_systems.push_back(system);
  }
}

void VantrelEngine::Update(float dt) {
  if (m_isDuplicate) return;
  for (ISystem* s : m_systems) s->UpdateSystem(dt);
}

void VantrelEngine::OnSceneLoaded(int buildIndex) {
  for (ISystem* s : m_systems) s->OnChangeScene(buildIndex);
}

void VantrelEngine::OnApplicationEnd() {
  SaveEverything("the game ends: saving every persister");
}

void VantrelEngine::SaveEverything(const char* why) {
  // The scene's controllers first put the state they keep on their objects into the records, so the
  // files written next hold everything since the last scene change.
  m_globalMessenger.BroadcastMessage(ApplicationQuitEv{});
  if (GamePersisters* persisters = GetSystem<GamePersisters>()) {
    engine::Log::Info(why);
    persisters->SaveAll();
  }
}

void VantrelEngine::OnDestroy() {
  m_sceneLoaded.Disconnect();
  m_runEnded.Disconnect();
  m_suspended.Disconnect();
}

}  // namespace vantrel
